/*
 * Runs the game's tweens, shakes, floating motions and particle effects frame by frame in a bare
 * scene and checks where they end, when they end and how often they call back. A test builds an
 * object, attaches components, starts them through calls such as Go or Play, and then advances the
 * session with Steps or StepUntil. Expected durations in seconds are turned into frame counts at
 * 60 frames per second, with a small tolerance for rounding. The time scale is a static rather
 * than part of the fixture, so a test that changes it has to set it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/RenderDevice.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/anim/EffectSwitchLights.h"
#include "game/anim/FadeMove.h"
#include "game/anim/FadeScaleMove.h"
#include "game/anim/Move.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/anim/ProgressWheelRotate.h"
#include "game/anim/RectTransformFloat.h"
#include "game/anim/Shake.h"
#include "game/anim/TransformShake.h"
#include "game/anim/TweenColor.h"
#include "game/anim/TweenStep.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/ui/MenuMoveTo.h"
#include "TestSupport.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;
using namespace korvun;

// Tolerance for interpolated positions and alphas. Values that have to be restored exactly, such
// as a shaken object's start, are compared with EXPECT_EQ instead.
constexpr float kEps = 1e-4f;
const Color kBlack{0, 0, 0, 1};
// Alpha differs from kBlack as well as red, so a tween between the two has to blend both channels.
const Color kRed{1, 0, 0, 0.5f};

// GoogleTest builds a new fixture for every test, so objects made in one test do not reach the
// next. The scene has to be registered under id 0 before LoadScene(0) can return it, and scene
// stays null until SetUp has run.
struct TweenTest : ::testing::Test {
    eng::Session session;
    eng::Scene* scene = nullptr;
    void SetUp() override {
        session.RegisterScene(0, "T", [](eng::Scene&) {});
        scene = session.LoadScene(0);
    }
    GameObject* Root(const char* name) { return scene->CreateRoot(name); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) session.Step();
    }
    // Frames until the predicate holds, or -1.
    int StepUntil(const std::function<bool()>& pred, int limit = 2000) {
        // Callers that check the returned count also catch a timeout, because -1 lies outside the
        // ranges they expect. Callers that ignore it rely on the checks that follow.
        return testing_support::StepUntil(session, pred, limit);
    }
};

// Compares axis by axis and does not abort, so one failing axis still lets the others and the rest
// of the test report.
void ExpectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A one-shot burst that lives `life` seconds.
eng::ParticleSystem* Burst(GameObject* o, int count, float life) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->burstCount = count;
    // With no continuous rate the burst is the sole source of particles, which lets tests expect
    // an exact count.
    ps->rateOverTime = 0;
    // Shorter than the lifetimes used with this helper, so the end of the effect is set by its
    // particles and not by the emission period.
    ps->duration = 0.1f;
    // Both values of the pair are equal, so all particles of a burst expire together and the end
    // can be predicted to within a frame or two.
    ps->startLifetime = {life, life};
    return ps;
}

// --- The shared clock: its end, and no duration -------------------------------------------

TEST(TweenStepTest, PassesTheEndOnlyBeyondOneAndAtOnceWithoutDuration) {
    struct Case {
        float t, duration, dt;
        bool ended;
        float after;  // t afterwards; NAN: just past 1
    };
    // The clock adds dt / duration to t and reports the end once t is above 1. From 0.8 with
    // duration 1 and dt 0.25 it reaches 1.05 and has ended; from 0.75 it lands on exactly 1, since
    // both numbers are exact in binary, and runs for one more step.
    const Case cases[] = {
        {0, 1, 0.25f, false, 0.25f},
        {0.75f, 1, 0.25f, false, 1},  // reaching 1 is not passing it
        {0.8f, 1, 0.25f, true, 1.05f},
        {0, 0.5f, 0, false, 0},       // time stands still
        {0, 0, 1.0f / 60, true, NAN},
        {0, 0, 0, true, NAN},         // no duration ends even while time stands still
        {0.3f, -1, 1.0f / 60, true, NAN},
        {3, 0, 0, true, 3},           // already past: stays where it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t " << c.t << " duration " << c.duration << " dt " << c.dt);
        float t = c.t;
        EXPECT_EQ(TweenStep(t, c.duration, c.dt), c.ended);
        // NAN is a marker here and never compares equal to anything, itself included, so it has to
        // be detected with isnan.
        if (std::isnan(c.after)) {
            // Strictly above 1 and yet within 1e-6 is possible because the next float after 1 is
            // only about 1.2e-7 away. The clock must count as past its end without visibly
            // overshooting.
            EXPECT_GT(t, 1);
            EXPECT_NEAR(t, 1, 1e-6);
        } else {
            EXPECT_FLOAT_EQ(t, c.after);
        }
        // TweenPast sees t alone, so it has to agree with what TweenStep just returned for the
        // same t.
        EXPECT_EQ(TweenPast(t), c.ended);
    }
    // Zero and negative durations both count as instant, while a very short positive one still
    // runs as a normal tween.
    EXPECT_TRUE(TweenInstant(0));
    EXPECT_TRUE(TweenInstant(-0.1f));
    EXPECT_FALSE(TweenInstant(0.01f));
}

TEST_F(TweenTest, TweensThatLoseTheirDurationWhileRunningSnapToTheirEnd) {
    // The clock divides by the duration; with none left (and time standing still) a tween
    // must still end on its end state instead of running on with a broken progress.
    eng::Time::timeScale = 0;
    GameObject* grid = Root("Grid");
    auto* v = grid->AddComponent<VerticalMoveToLocation>();
    v->rt = grid;
    v->Go(nullptr, 120);
    // Cleared only after Go, because a zero duration set beforehand would finish the tween inside
    // Go and never exercise the running update.
    v->duration = 0;
    GameObject* panel = Root("Panel");
    auto* m = panel->AddComponent<MenuMoveTo>();
    m->onScreenPos = {0, 0};
    m->offScreenPos = {0, -640};
    m->duration = 0.3f;
    m->Go(true);
    m->duration = 0;
    // The small limit makes a tween that never finishes show up as -1 instead of stepping for the
    // default 2000 frames.
    const int frames = StepUntil([&] { return !v->enabled() && !m->enabled(); }, 10);
    // Set back before the checks, since the static value would otherwise stay at 0 for the tests
    // that run after this one in the same process.
    eng::Time::timeScale = 1;
    EXPECT_GE(frames, 0);
    // The target is read from the component, so this checks that the tween arrived and not how Go
    // worked out the destination.
    EXPECT_NEAR(grid->position().y, v->destPos.y, kEps);
    ExpectNear(panel->localPosition(), {0, 0, 0});
}

// --- Every tween with no time to run ends inside Go, callback included ---------------------

TEST_F(TweenTest, DurationZeroReachesTheEndStateWithinGo) {
    // No frame is stepped anywhere in this test. Whatever the lambdas observe must therefore have
    // been done by Go itself before it returned.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> run;
    };
    const std::vector<Case> cases = {
        {"FadeMove forwards",
         [](GameObject* o) {
             auto* f = o->AddComponent<FadeMove>();
             auto* img = o->AddComponent<eng::Image>();
             // A linear curve returns the progress unchanged, so the forward end at progress 1 is
             // x = 1 and the backward end at progress 0 is x = 0.
             f->moveCurveX = eng::Curve::Linear();
             f->duration = 0;
             f->controlGO = o;
             f->fadedImages = {img};
             f->Go(true);
             ExpectNear(o->localPosition(), {1, 0, 0});
             EXPECT_FLOAT_EQ(img->color().a, 0);  // fadeCurve(1 - 1)
             // controlGO is the object itself, so finishing forwards hides the very object that
             // carries the tween.
             EXPECT_FALSE(o->activeSelf());
             EXPECT_FALSE(f->enabled());
         }},
        {"FadeMove backwards",
         [](GameObject* o) {
             auto* f = o->AddComponent<FadeMove>();
             auto* txt = o->AddComponent<eng::Text>();
             f->moveCurveX = eng::Curve::Linear();
             f->duration = 0;
             f->controlGO = o;
             f->fadedTexts = {txt};
             // Backwards plays towards progress 0: position at the origin, alpha fadeCurve(1 - 0)
             // = 1, and the element left visible.
             f->Go(false);
             ExpectNear(o->localPosition(), {0, 0, 0});
             EXPECT_FLOAT_EQ(txt->color().a, 1);
             EXPECT_TRUE(o->activeSelf());
             EXPECT_FALSE(f->enabled());
         }},
        {"FadeScaleMove",
         [](GameObject* o) {
             int calls = 0;
             auto* f = o->AddComponent<FadeScaleMove>();
             auto* img = o->AddComponent<eng::Image>();
             f->duration = 0;
             f->fadedImages = {img};
             // The counter is a local captured by reference, which works because the callback has
             // to fire before Go returns. The check on the next line would read 0 if it were put
             // off to a later frame.
             f->Go(true, {40, 20, 0}, false, [&] { ++calls; });
             EXPECT_EQ(calls, 1);
             ExpectNear(o->localPosition(), {40, 20, 0});
             EXPECT_FLOAT_EQ(o->localScale().x, 1);
             EXPECT_FLOAT_EQ(img->color().a, 1);
             EXPECT_FALSE(f->enabled());
         }},
        {"TweenColor there and back",
         [](GameObject* o) {
             int calls = 0;
             auto* tc = o->AddComponent<TweenColor>();
             auto* img = o->AddComponent<eng::Image>();
             tc->duration = 0;
             tc->startColor = kBlack;
             tc->endColor = kRed;
             tc->coloredImages = {img};
             // True asks for both legs, start to end and back, so the final colour is the start
             // colour again. The callback counts once for the whole trip, not once per leg.
             tc->Go(true, [&] { ++calls; });
             EXPECT_EQ(calls, 1);
             EXPECT_EQ(img->color(), kBlack);
             EXPECT_FALSE(tc->enabled());
         }},
        {"Move up",
         [](GameObject* o) {
             auto* m = o->AddComponent<Move>();
             // Move changes height alone. The odd x and z values show that they are kept while y
             // goes from 1 to 3.36.
             o->SetLocalPosition({7, 1, 2});
             m->Go(true, 0);
             ExpectNear(o->localPosition(), {7, 3.36f, 2});
             EXPECT_FALSE(m->enabled());
         }},
        {"Shake",
         [](GameObject* o) {
             // Shake is given no target here; it acts on the child of its own object. The child
             // gets a position away from the origin, so being reset to zero would be noticed.
             GameObject* sprite = o->AddChild("Sprite");
             sprite->SetLocalPosition({3, 4, 0});
             auto* s = o->AddComponent<Shake>();
             s->time = 0;
             s->Go();
             ExpectNear(sprite->localPosition(), {3, 4, 0});
             EXPECT_FALSE(s->enabled());
         }},
        {"MoveTowardsObject without speed",
         [](GameObject* o) {
             int got = -1;
             GameObject* icon = o->AddChild("Icon");
             auto* m = o->AddComponent<MoveTowardsObject>();
             m->movedTransform = icon;
             GameObject* dest = o->scene()->CreateRoot("Dest");
             dest->SetLocalPosition({30, -40, 0});
             // The last argument is the speed. At 0 there is no travel time to compute, so the
             // icon must land on the destination, hand the value 7 to the callback and, having no
             // particles to wait for, hide at once.
             m->Go({"emoji:x"}, o, dest, 7, [&](int v) { got = v; }, false, false, 0);
             EXPECT_EQ(got, 7);
             ExpectNear(o->position(), {30, -40, 0});
             EXPECT_FALSE(o->activeSelf());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(Root(c.name));
    }
}

// --- Callbacks ------------------------------------------------------------------------------

TEST_F(TweenTest, CallbacksFireOnceOnTheFrameTheTweenEnds) {
    struct Case {
        const char* name;
        float seconds;  // how long the tween should take
        // Gets a pointer to the counter because the callback fires many frames after start has
        // returned, so the counter has to live in the loop below. The returned component is
        // checked for having switched itself off.
        std::function<eng::Component*(GameObject*, int*)> start;
    };
    const std::vector<Case> cases = {
        {"FadeScaleMove", 0.3f,
         [](GameObject* o, int* calls) {
             auto* f = o->AddComponent<FadeScaleMove>();
             // Uses the component's default duration, which the table expects to be 0.3 s or about
             // 18 frames.
             f->Go(true, {10, 0, 0}, false, [calls] { ++*calls; });
             return f;
         }},
        {"TweenColor both legs", 0.2f,
         [](GameObject* o, int* calls) {
             auto* tc = o->AddComponent<TweenColor>();
             tc->duration = 0.1f;
             tc->Go(true, [calls] { ++*calls; });
             return tc;
         }},
        {"MoveTowardsObject", 0.5f,
         [](GameObject* o, int* calls) {
             auto* m = o->AddComponent<MoveTowardsObject>();
             GameObject* dest = o->scene()->CreateRoot("Dest");
             dest->SetLocalPosition({60, 0, 0});
             // The distance is 60 units at 120 units per second, hence 0.5 s. A wrong value adds
             // 100 instead of 1, so the final check for exactly one call also proves the value was
             // passed through.
             m->Go({"emoji:x"}, o, dest, 3, [calls](int v) { *calls += v == 3 ? 1 : 100; }, true, false, 120);
             return m;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        eng::Component* comp = c.start(Root(c.name), &calls);
        // A tween with time left to run must not call back from inside Go.
        EXPECT_EQ(calls, 0);
        int frames = StepUntil([&] { return calls > 0; });
        EXPECT_NEAR(frames, c.seconds * 60, 2.5);  // a frame of rounding per leg
        EXPECT_FALSE(comp->enabled());
        // A further second of frames would expose a callback that repeats after the tween has
        // ended.
        Steps(60);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TweenTest, CallbackMayStartTheNextTweenOnTheSameComponent) {
    GameObject* o = Root("Banner");
    auto* f = o->AddComponent<FadeScaleMove>();
    int shown = 0, hidden = 0;
    // The callback calls Go on the component that is just finishing. The tween has to be done with
    // its own end state and stored callback before calling out; anything it wrote afterwards would
    // overwrite the second run, and hidden would stay 0 or the banner would miss x = 50.
    f->Go(true, {0, 0, 0}, false, [&] {
        ++shown;
        f->Go(false, {50, 0, 0}, true, [&] { ++hidden; });
    });
    StepUntil([&] { return hidden > 0; });
    Steps(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    ExpectNear(o->localPosition(), {50, 0, 0});
}

// --- Time base ------------------------------------------------------------------------------

TEST_F(TweenTest, TweensAndEffectDelaysCountScaledTimeWhileSpinsCountFrames) {
    GameObject* label = Root("Label");
    auto* fade = label->AddComponent<FadeMove>();
    fade->moveCurveY = eng::Curve::Linear();
    fade->Go(true);
    auto* wheel = Root("Wheel")->AddComponent<ProgressWheelRotate>();
    GameObject* fx = Root("Fx");
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    // playOnAwake was set after the component was added to an active object, so the object is
    // switched off and on again to make the flag take effect.
    fx->SetActive(false);
    fx->SetActive(true);  // plays on its own, as an editor effect would
    fx->AddComponent<ParticleController>()->ps = ps;
    ASSERT_TRUE(ps->isPlaying());

    eng::Time::timeScale = 0;
    Steps(120);  // two seconds of real time with the game's time stopped
    EXPECT_FLOAT_EQ(fade->t, 0);
    EXPECT_TRUE(fade->enabled());
    // The wheel turns one degree per frame whatever the time scale, so 120 frames give 120 degrees
    // although game time stood still.
    EXPECT_NEAR(wheel->gameObject()->localRotation(), 120, kEps);
    EXPECT_TRUE(ps->isPlaying());  // the one-second silencer waits for game time

    eng::Time::timeScale = 1;
    Steps(30);
    EXPECT_FALSE(fade->enabled());  // 0.3 s of game time have passed
    EXPECT_TRUE(ps->isPlaying());
    // Together with the 30 frames before, this makes 61 frames, just over one second of game time.
    // The controller must silence an effect it did not start itself at that point, and not
    // earlier.
    Steps(31);
    EXPECT_FALSE(ps->isPlaying());
}

// --- Restarting -----------------------------------------------------------------------------

TEST_F(TweenTest, SecondGoRestartsFromWhereTheElementIsAndOnlyTheLastCallbackFires) {
    GameObject* chest = Root("Chest");
    auto* f = chest->AddComponent<FadeScaleMove>();
    int first = 0, second = 0;
    f->Go(true, {100, 0, 0}, false, [&] { ++first; });
    // Nine frames are half of the 18 that 0.3 s takes. The wide range below leaves room for an
    // easing curve.
    Steps(9);
    const Vec3 midway = chest->localPosition();
    EXPECT_GT(midway.x, 20);
    EXPECT_LT(midway.x, 80);
    f->Go(true, {0, 50, 0}, false, [&] { ++second; });
    // Checked before any further step: restarting must not make the element jump to either end of
    // the old tween.
    ExpectNear(chest->localPosition(), midway);
    int frames = StepUntil([&] { return second > 0; });
    EXPECT_NEAR(frames, 18, 1.5);  // the full duration again
    Steps(30);
    // Replacing a running tween drops its callback. Firing it as well would report an end that was
    // never reached.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ExpectNear(chest->localPosition(), {0, 50, 0});

    first = second = 0;
    GameObject* overlay = Root("Overlay");
    auto* img = overlay->AddComponent<eng::Image>();
    auto* tc = overlay->AddComponent<TweenColor>();
    tc->duration = 0.2f;
    tc->startColor = kBlack;
    tc->endColor = kRed;
    tc->coloredImages = {img};
    tc->Go(true, [&] { ++first; });
    Steps(5);
    // The one-way run begins at the end colour, so it interrupts the first leg by jumping to kRed
    // at once and then fades to kBlack.
    tc->Go(false, [&] { ++second; });
    EXPECT_EQ(img->color(), kRed);
    Steps(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(img->color(), kBlack);
}

// --- Shakes ---------------------------------------------------------------------------------

TEST_F(TweenTest, ShakesJitterAndReturnExactlyToTheirStartEvenWhenRestarted) {
    // Setup and start are separate functions because go is called twice per case, the second time
    // in the middle of the shake.
    struct Case {
        const char* name;
        std::function<GameObject*(GameObject*)> make;  // returns the shaken object
        std::function<void(GameObject*)> go;
    };
    const std::vector<Case> cases = {
        {"Shake",
         [](GameObject* o) {
             GameObject* sprite = o->AddChild("Sprite");
             auto* s = o->AddComponent<Shake>();
             s->strength = 2;
             s->time = 0.5f;
             return sprite;
         },
         [](GameObject* o) { o->GetComponent<Shake>()->Go(); }},
        {"TransformShake",
         [](GameObject* o) {
             GameObject* cam = o->AddChild("Camera");
             auto* s = o->AddComponent<TransformShake>();
             s->shakeObject = cam;
             s->strength = 40;  // halves every frame, so start large
             s->time = 0.5f;
             return cam;
         },
         [](GameObject* o) { o->GetComponent<TransformShake>()->Go(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Root(c.name);
        GameObject* shaken = c.make(root);
        // A start away from the origin, together with the 30 degree turn below, tells a real
        // restore from a reset to zero.
        const Vec3 start{12, -7, 0};
        shaken->SetLocalPosition(start);
        shaken->SetLocalRotation(30);
        c.go(root);
        Steps(3);
        EXPECT_NE(shaken->localPosition(), start);
        // The second Go arrives while the object is displaced. If it took the current position as
        // its start, the object would come to rest at the jittered place instead of at {12, -7,
        // 0}.
        c.go(root);  // a second hit while shaking
        // 40 frames are about 0.67 s, enough for the 0.5 s shake to run out even counted from the
        // restart.
        Steps(40);
        EXPECT_EQ(shaken->localPosition(), start);
        EXPECT_EQ(shaken->localRotation(), 30);
        // The shake is the only component added to the root, so the front entry is the one under
        // test for either type.
        EXPECT_FALSE(root->components().front()->enabled());
    }
}

TEST_F(TweenTest, ShakeJitterStaysWithinItsStrength) {
    GameObject* o = Root("Monster");
    GameObject* sprite = o->AddChild("Sprite");
    auto* s = o->AddComponent<Shake>();
    s->strength = 0.05f;
    s->Go();
    float maxTurn = 0;
    for (int i = 0; i < 60; ++i) {
        session.Step();
        EXPECT_LE(std::fabs(sprite->localPosition().x), 0.05f + kEps);
        EXPECT_LE(std::fabs(sprite->localPosition().y), 0.05f + kEps);
        maxTurn = std::max(maxTurn, std::fabs(sprite->localRotation()));
    }
    // A quaternion z of +-0.05 turns by up to about 5.7 degrees.
    EXPECT_GT(maxTurn, 1.0f);
    // The sine of half the angle is 0.05, and 2 * asin(0.05) is about 5.73 degrees, so 5.8 leaves
    // a little slack. The lower bound above rules out a shake that does not turn the sprite at
    // all.
    EXPECT_LE(maxTurn, 5.8f);
}

// --- Flying icons ---------------------------------------------------------------------------

TEST_F(TweenTest, FlyingIconFinishesOnItsTargetAndHidesWhenItsParticlesEnd) {
    GameObject* source = Root("Tile");
    source->SetLocalPosition({-100, 0, 0});
    GameObject* counterParent = Root("Bar");
    counterParent->SetLocalPosition({40, 60, 0});
    // The scale makes local and world positions differ: 40 + 2 * 5 = 50 and 60 + 2 * 10 = 80. An
    // icon aimed at the counter's local position would end at (5, 10).
    counterParent->SetLocalScale({2, 2, 1});
    GameObject* counter = counterParent->AddChild("Gold");
    counter->SetLocalPosition({5, 10, 0});  // world (50, 80)

    GameObject* iconRoot = Root("PickIcon");
    GameObject* icon = iconRoot->AddChild("Icon");
    auto* img = icon->AddComponent<eng::Image>();
    GameObject* trail = iconRoot->AddChild("Trail");
    // The particles live 2 s while the flight takes about 1.4 s, so some are still alive on
    // arrival. The trail hangs beside the icon and not under it, so hiding the icon leaves the
    // trail active.
    eng::ParticleSystem* ps = Burst(trail, 5, 2.0f);
    auto* fly = iconRoot->AddComponent<MoveTowardsObject>();
    fly->movedTransform = icon;
    fly->sprite = img;
    fly->effectPS = ps;
    session.Step();
    EXPECT_FALSE(iconRoot->activeSelf());  // a pool icon hides itself on its first frame

    int got = 0;
    float lastDistance = 1e9f;
    bool straight = true;
    fly->Go({"emoji:coin"}, source, counter, 25, [&](int v) { got = v; }, true, true, 120);
    EXPECT_EQ(img->sprite().name, "emoji:coin");
    EXPECT_TRUE(iconRoot->activeSelf());
    EXPECT_TRUE(ps->isPlaying());
    int frames = StepUntil([&] {
        Vec3 p = iconRoot->position();
        // The path runs 150 across and 80 up, a length of 170. The cross product of that path with
        // the icon's offset from the start is 170 times its distance from the line, so the limit
        // 1e-2 * 170 below allows a hundredth of a unit of drift.
        float d = std::hypot(50 - p.x, 80 - p.y);
        // On the segment from (-100, 0) to (50, 80), always closer.
        if (std::fabs((p.x + 100) * 80 - p.y * 150) > 1e-2f * 170 || d > lastDistance + kEps) straight = false;
        lastDistance = d;
        return got != 0;
    });
    EXPECT_TRUE(straight);
    EXPECT_NEAR(frames, 170.0 / 120.0 * 60, 1.5);  // 170 units at 120 units per second
    EXPECT_EQ(got, 25);
    ExpectNear(iconRoot->position(), counter->position(), 1e-3f);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(iconRoot->activeSelf());  // the sparkles still fly

    // The root stays active until the effect has finished, since deactivating it on arrival would
    // cut the trail off.
    StepUntil([&] { return !iconRoot->activeSelf(); });
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(fly->enabled());
    EXPECT_EQ(got, 25);
}

// --- Behaviours named per component ---------------------------------------------------------

TEST_F(TweenTest, FadeMoveForwardsHidesItsElementBackwardsLeavesItVisible) {
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "forwards" : "backwards");
        GameObject* o = Root("HitLabel");
        auto* txt = o->AddComponent<eng::Text>();
        auto* f = o->AddComponent<FadeMove>();
        f->moveCurveY = eng::Curve::Linear();
        f->controlGO = o;
        f->fadedTexts = {txt};
        // Hidden beforehand so that Go has to bring the element back in both directions; an
        // inactive object would otherwise never show the fade.
        o->SetActive(false);
        f->Go(show);
        EXPECT_TRUE(o->activeSelf());
        StepUntil([&] { return !f->enabled(); });
        // Forwards ends faded out and hidden, backwards ends opaque and visible, so the final
        // state is the opposite of the argument.
        EXPECT_EQ(o->activeSelf(), !show);
        EXPECT_NEAR(o->localPosition().y, show ? 1.0f : 0.0f, kEps);
        EXPECT_NEAR(txt->color().a, show ? 0.0f : 1.0f, kEps);
    }
}

TEST_F(TweenTest, FadeScaleMoveHidingReturnsToItsStartUnlessToldToMoveOn) {
    struct Case {
        bool moveOn;
        Vec3 end;
    };
    // The banner enters from x = -50 to 0. Hiding then either ignores the given target and goes
    // back to -50, or moves on to 50 when the last argument is true.
    for (const Case& c : {Case{false, {-50, 0, 0}}, Case{true, {50, 0, 0}}}) {
        SCOPED_TRACE(c.moveOn ? "move on" : "return");
        GameObject* o = Root("Banner");
        auto* img = o->AddComponent<eng::Image>();
        auto* f = o->AddComponent<FadeScaleMove>();
        f->controlGO = o;
        f->fadedImages = {img};
        o->SetLocalPosition({-50, 0, 0});
        f->Go(true, {0, 0, 0}, false);
        StepUntil([&] { return !f->enabled(); });
        ExpectNear(o->localPosition(), {0, 0, 0});
        EXPECT_FLOAT_EQ(img->color().a, 1);
        // Returning to -50 requires the component to remember where the earlier show began,
        // because this call passes only {50, 0, 0}.
        f->Go(false, {50, 0, 0}, c.moveOn);
        StepUntil([&] { return !f->enabled(); });
        ExpectNear(o->localPosition(), c.end);
        EXPECT_FLOAT_EQ(o->localScale().x, 0);
        EXPECT_FALSE(o->activeSelf());
    }
}

TEST_F(TweenTest, TweenColorOneWayRunsOnlyTheReturnLeg) {
    struct Case {
        bool both;
        int legs;
    };
    for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.both ? "both" : "one way");
        GameObject* o = Root("LowHealth");
        auto* img = o->AddComponent<eng::Image>();
        auto* tc = o->AddComponent<TweenColor>();
        tc->duration = 0.25f;
        tc->startColor = kBlack;
        tc->endColor = kRed;
        tc->coloredImages = {img};
        int done = 0;
        tc->Go(c.both, [&] { ++done; });
        // Read before any frame is stepped: both legs begin at the start colour, the one-way run
        // directly at the end colour.
        EXPECT_EQ(img->color(), c.both ? kBlack : kRed);
        // The one-way run is already red when it starts, so only the two-leg run has to be seen
        // reaching it. That guards against a first leg that turns round before full red.
        bool reachedRed = !c.both;
        int frames = StepUntil([&] {
            if (img->color().r > 1 - kEps) reachedRed = true;
            return done > 0;
        });
        // A leg of 0.25 s is 15 frames, so both legs take 30 and one way takes 15, with tolerances
        // of 2.5 and 1.5 frames.
        EXPECT_NEAR(frames, 15 * c.legs, c.legs + 0.5);  // a frame of rounding per leg
        EXPECT_TRUE(reachedRed);
        EXPECT_EQ(img->color(), kBlack);
    }
}

TEST_F(TweenTest, MoveGoesUpAndBackToWhereTheShowBegan) {
    GameObject* o = Root("Panel");
    o->SetLocalPosition({5, -2, 1});
    auto* m = o->AddComponent<Move>();
    m->Go(true, 0.5f);
    // 15 frames are half of the 0.5 s move, so the height must lie strictly between -2 and 3.36.
    Steps(15);
    EXPECT_GT(o->localPosition().y, -2);
    EXPECT_LT(o->localPosition().y, 3.36f);
    StepUntil([&] { return !m->enabled(); });
    ExpectNear(o->localPosition(), {5, 3.36f, 1});
    // No target is passed for the way down, so Move has to have stored the height of -2 when it
    // went up.
    m->Go(false, 0.5f);
    StepUntil([&] { return !m->enabled(); });
    ExpectNear(o->localPosition(), {5, -2, 1});
}

TEST_F(TweenTest, FloatingTreasureRestsBobsInALoopAndWobblesBetweenPauses) {
    GameObject* o = Root("Treasure");
    auto* f = o->AddComponent<RectTransformFloat>();
    // Rises from 0 to 1 at half time and falls back to 0. Equal ends let the loop repeat without a
    // jump.
    f->motionCurveY = eng::Curve{{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}};
    f->rotationCurve = eng::Curve{{{0, 0, 0, 0}, {0.5f, 10, 0, 0}, {1, 0, 0, 0}}};
    f->durationFloat = 1;
    // Moved and turned out of place first, so that Resett has something to undo before it puts the
    // treasure at its resting height of 0.15.
    o->SetLocalPosition({9, 9, 0});
    o->SetLocalRotation(45);
    f->Resett();
    ExpectNear(o->localPosition(), {0, 0.15f, 0});
    EXPECT_EQ(o->localRotation(), 0);
    EXPECT_FALSE(f->enabled());

    f->PlayEffect(false);
    float low = 1e9f, high = -1e9f;
    // 150 frames cover two and a half loops of one second. The curve is added to the resting
    // height, which gives a range from 0.15 to 1.15.
    for (int i = 0; i < 150; ++i) {
        session.Step();
        low = std::min(low, o->localPosition().y);
        high = std::max(high, o->localPosition().y);
        // The progress may pass 1 by at most one frame's worth before it wraps; without wrapping
        // it would climb to about 2.5 here.
        EXPECT_LE(f->t, 1 + 1.0f / 60);
    }
    EXPECT_NEAR(low, 0.15f, 0.01f);
    EXPECT_NEAR(high, 1.15f, 0.01f);

    f->PlayEffect(true);
    // Copied because coolDown itself counts down to zero while the pause runs, and the full length
    // is needed for the frame count below.
    const float pause = f->coolDown;
    EXPECT_GE(pause, 0.5f);
    EXPECT_LE(pause, 1.5f);
    int frames = StepUntil([&] { return f->coolDown <= 0; });
    EXPECT_NEAR(frames, pause * 60, 1.5);
    EXPECT_EQ(o->localRotation(), 0);
    float peak = 0;
    // Follows one whole wobble from the end of the first pause to the start of the next, recording
    // the largest angle on the way.
    frames = StepUntil([&] {
        peak = std::max(peak, o->localRotation());
        return f->coolDown > 0;  // the next pause began
    });
    EXPECT_NEAR(peak, 10, 0.5f);
    EXPECT_NEAR(frames, f->durationRot * 60, 3);
    EXPECT_EQ(o->localRotation(), 0);
    // Later pauses last at least 1.5 s, whereas the first one lies between 0.5 and 1.5 s so that
    // the first wobble comes sooner.
    EXPECT_GE(f->coolDown, 1.5f);
    EXPECT_TRUE(f->enabled());
}

TEST_F(TweenTest, RunningLightStepsAndWrapsInBothDirections) {
    struct Case {
        int step;
        std::vector<int> lit;  // the lit panel after each interval
    };
    // The light starts from index 0 and wraps over three panels: step -1 gives 2, 1, 0, 2 and step
    // 1 gives 1, 2, 0, 1.
    for (const Case& c : {Case{-1, {2, 1, 0, 2}}, Case{1, {1, 2, 0, 1}}}) {
        SCOPED_TRACE(c.step);
        GameObject* o = Root("Lights");
        std::vector<eng::Image*> panels;
        for (int i = 0; i < 3; ++i) panels.push_back(o->AddChild("P")->AddComponent<eng::Image>());
        auto* fx = o->AddComponent<EffectSwitchLights>();
        fx->LightPanels = panels;
        fx->Step = c.step;
        fx->SpeedInterval = 0.25f;
        // The first frame sets all panels to the dim colour; none is lit until an interval has
        // passed.
        session.Step();
        for (eng::Image* p : panels) EXPECT_EQ(p->color(), fx->ColorSemilit);
        for (int expected : c.lit) {
            // An interval of 0.25 s is 15 frames. A limit of 20 allows for rounding but is too
            // short for two intervals, so a skipped panel fails the checks below.
            StepUntil([&] { return panels[expected]->color() == fx->ColorLit; }, 20);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(panels[i]->color(), i == expected ? fx->ColorLit : fx->ColorSemilit) << i;
        }
    }
}

// --- Particles ------------------------------------------------------------------------------

// Counts what a particle system draws.
class CountingDevice : public eng::RenderDevice {
public:
    int pictures = 0, rects = 0;
    // Starts at a value no real alpha has, so a system that drew nothing cannot pass the alpha
    // check by accident.
    float lastAlpha = -1;
    eng::Rect lastRect;
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void SetClip(const eng::Rect*) override {}
    void FillRect(const eng::Rect& r, Color c) override {
        ++rects;
        lastRect = r;
        lastAlpha = c.a;
    }
    void DrawPicture(const std::string&, const eng::Rect& r, Color c, float, bool, bool, float) override {
        ++pictures;
        lastRect = r;
        lastAlpha = c.a;
    }
    eng::Vec2 MeasureText(std::string_view, float, bool) override { return {}; }
    void DrawText(std::string_view, float, bool, eng::Vec2, Color, bool) override {}
    // One pixel per unit keeps the recorded rectangles in scene units, so tests can compare them
    // with object positions unscaled.
    float PixelsPerUnit() const override { return 1; }
};

TEST_F(TweenTest, ParticleBurstLivesItsLifetimeThenTheSystemStopsAndStaysQuiet) {
    GameObject* o = Root("Sparks");
    o->SetLocalPosition({20, 30, 0});
    eng::ParticleSystem* ps = Burst(o, 12, 0.5f);
    ps->picture = "fx:spark";
    ps->gravity = {0, -200};
    ps->colorOverLifetimeEnd = {1, 1, 1, 0};
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);

    CountingDevice device;
    // Drawn before any frame is stepped, so the particles have age zero: the fade towards alpha 0
    // has not begun and the alpha passed in arrives as 1 * 0.5. One picture per particle is
    // expected.
    ps->Draw(device, 0.5f);
    EXPECT_EQ(device.pictures, 12);
    EXPECT_NEAR(device.lastAlpha, 0.5f, kEps);  // the group's alpha, at birth
    // Uses the centre of the rectangle, x plus half the width, so the check does not depend on the
    // size of the particle.
    EXPECT_NEAR(device.lastRect.x + device.lastRect.w * 0.5f, 180 + 20, kEps);  // born at the object

    int frames = 0;
    // The frame limit ends the loop if the system never stops, and the count check below then
    // fails.
    while (ps->isPlaying() && frames < 100) {
        const uint64_t before = session.visualRevision();
        session.Step();
        ++frames;
        EXPECT_GT(session.visualRevision(), before);  // redrawn every frame while alive
    }
    EXPECT_NEAR(frames, 30, 1.5);
    EXPECT_EQ(ps->particleCount(), 0);
    // One extra step lets the change from the last particles' disappearance go through before the
    // idle revision is recorded.
    session.Step();
    const uint64_t revision = session.visualRevision();
    Steps(30);
    EXPECT_EQ(session.visualRevision(), revision);  // idle: no redraws asked for
}

TEST_F(TweenTest, LoopingParticlesEmitUntilStoppedThenFadeOut) {
    GameObject* o = Root("Glow");
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 30;
    ps->burstCount = 2;
    ps->startLifetime = {0.4f, 0.4f};
    ps->Play();
    // Three seconds are six cycles of 0.5 s, long enough for births and deaths to balance. The
    // expected count is then 0.4 * 30 + 2 = 14, give or take 3.
    Steps(180);
    EXPECT_TRUE(ps->isPlaying());
    // 30 per second plus 2 per half-second cycle, each living 0.4 s.
    EXPECT_NEAR(ps->particleCount(), 0.4 * 30 + 2, 3);
    // A plain Stop ends emission and reports not playing, yet leaves living particles to run out
    // their 0.4 s; the 25 frames below are just longer than that. Stop(true) removes them
    // immediately.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    Steps(25);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    o->SetActive(false);
    ps->Play();  // an inactive effect does not play
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(TweenTest, ParticleControllerMovesAPlayingEffectWithoutRestartingIt) {
    GameObject* o = Root("Confetti");
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->duration = 5;
    auto* pc = o->AddComponent<ParticleController>();
    pc->ps = ps;
    session.Step();
    EXPECT_FALSE(pc->enabled());  // no checking until played

    pc->PlayPS({10, 20, 0});
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(pc->enabled());
    Steps(90);  // past the start-up silencer: an asked-for effect keeps playing
    EXPECT_TRUE(ps->isPlaying());
    // Remembered so that the second PlayPS can be shown to move the running effect without setting
    // its time back to 0.
    const float elapsed = ps->time();
    pc->PlayPS({-30, 5, 0});
    ExpectNear(o->position(), {-30, 5, 0});
    EXPECT_FLOAT_EQ(ps->time(), elapsed);

    pc->StopPS();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(pc->enabled());
}

TEST_F(TweenTest, ParticleControllerStopsCheckingWhenItsEffectEnds) {
    GameObject* o = Root("Heal");
    eng::ParticleSystem* ps = Burst(o, 4, 0.25f);
    auto* pc = o->AddComponent<ParticleController>();
    pc->ps = ps;
    session.Step();
    pc->PlayPS({0, 0, 0});
    int frames = StepUntil([&] { return !pc->enabled(); });
    // The particles live 0.25 s, which is 15 frames, and one more is allowed for the controller to
    // switch itself off.
    EXPECT_NEAR(frames, 16, 1.5);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(TweenTest, ParticlePoolPlaysAFreeEffectAndNothingWhenAllAreBusy) {
    auto* manager = Root("Particles")->AddComponent<ParticlesManager>();
    EXPECT_EQ(ParticlesManager::instance, manager);
    std::vector<ParticleController*> pool;
    for (int i = 0; i < 2; ++i) {
        GameObject* o = Root("Death");
        auto* ps = Burst(o, 3, 1.0f);
        auto* pc = o->AddComponent<ParticleController>();
        pc->ps = ps;
        pool.push_back(pc);
    }
    manager->monsterDeathPS = pool;
    // Lets the controllers get through their first frame, after which they are idle until played.
    session.Step();

    // Two requests in a row must take two different effects, in pool order, which works only if
    // the first counts as busy as soon as it is played.
    manager->PlayParticle(manager->monsterDeathPS, {10, 0, 0});
    manager->PlayParticle(manager->monsterDeathPS, {20, 0, 0});
    ExpectNear(pool[0]->gameObject()->position(), {10, 0, 0});
    ExpectNear(pool[1]->gameObject()->position(), {20, 0, 0});
    Steps(10);
    EXPECT_EQ(manager->FindPS(pool), nullptr);
    // Stored so that the third request can be shown to change nothing: with both effects busy it
    // is dropped, and neither is moved or restarted.
    const float t0 = pool[0]->ps->time(), t1 = pool[1]->ps->time();
    manager->PlayParticle(manager->monsterDeathPS, {30, 0, 0});
    ExpectNear(pool[0]->gameObject()->position(), {10, 0, 0});
    ExpectNear(pool[1]->gameObject()->position(), {20, 0, 0});
    EXPECT_EQ(pool[0]->ps->time(), t0);
    EXPECT_EQ(pool[1]->ps->time(), t1);

    manager->PlayParticle({}, {0, 0, 0});  // an empty pool: nothing
    // Stopping an effect makes it available again at once, without waiting for a frame, and FindPS
    // passes over the first one, which is still busy.
    pool[1]->StopPS();
    EXPECT_EQ(manager->FindPS(pool), pool[1]);
}

}  // namespace
