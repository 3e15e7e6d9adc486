/*
 * Measures frame by frame how a menu window comes and goes: when its dimming layer blocks taps,
 * when its close button works and when its panel is switched off. A fixture puts a window over a
 * screen with one button, and the tests call Show or Hide, step a known number of frames at 60 per
 * second and compare. The tests common to the four tweens run once per row of a table. The moving,
 * scaling and rolling components are then tested alone, against linear or constant curves where
 * exact values matter. A window needs its first frame before it is hidden and ready, which is why
 * the helper that makes one also steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Curve.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/anim/FadeScale.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/MenuWindowRollout.h"

namespace {

using eng::GameObject;
using korvun::MenuWindow;
using Tween = MenuWindow::TweenType;

constexpr float kRoll = 0.25f;        // seconds per roll-out phase in these tests
constexpr int kRollFrames = 15;       // one phase at 60 frames per second
constexpr eng::Vec2 kBehind{180, 600};  // outside the panel, on a button of the screen below

// A screen with one button, and a window over it built the way scenes build theirs.
struct WindowFixture : ::testing::Test {
    eng::Session session;
    // These objects belong to the session; the fixture only borrows them.
    eng::Scene* scene = nullptr;
    GameObject* windows = nullptr;
    GameObject* behindButton = nullptr;
    int behindTaps = 0;

    void SetUp() override {
        // Comes before any window is made, so the curves are already there when the window's
        // components are set up. The data are the game's own.
        eng::CurveLibrary::Load(KORVUN_SOURCE_DATA_DIR "/curves.json");
        session.RegisterScene(0, "T", [](eng::Scene&) {});
        scene = session.LoadScene(0);
        GameObject* screen = scene->CreateRoot("Screen");
        behindButton = korvun::ui::MakeButton(screen, "behind",
                                              {.centre = {kBehind.x, kBehind.y}, .size = {200, 50}, .style = "gold"},
                                              [this] { ++behindTaps; })
                           ->gameObject();
        windows = scene->CreateRoot("Windows");
        // Puts the windows above the screen, so that an active dimming layer wins the hit test
        // over the button below.
        windows->sortOrder = 10;
    }
    // The time scale is shared by the whole process, and a test that stopped time would leave the
    // next one standing still.
    void TearDown() override { eng::Time::timeScale = 1; }

    // Built and through its first frame, so hidden and ready.
    MenuWindow* Make(Tween tween, float onStartDisableDelay = 0) {
        MenuWindow* w = korvun::ui::MakeWindow(windows, "w", {.size = {300, 260}, .tween = tween});
        // Must be set before the step below, because the first frame decides whether the panel is
        // hidden at once or after a delay.
        w->OnStartDisableDelay = onStartDisableDelay;
        // Null for the tweens that do not roll.
        if (w->MenuWindowRollout) w->MenuWindowRollout->Duration = kRoll;
        session.Step();
        return w;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) session.Step();
    }
    // Frames stepped until pred holds, or -1.
    int FramesUntil(const std::function<bool()>& pred, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (pred()) return i;
            session.Step();
        }
        return -1;
    }
    void Tap(eng::Vec2 p) {
        session.input().QueuePointer({eng::PointerEvent::Kind::Down, p});
        session.input().QueuePointer({eng::PointerEvent::Kind::Up, p});
        session.Step();
    }
    static eng::Vec2 Centre(const GameObject* o) { return o->CanvasRect().Center(); }
    static float FaderAlpha(const MenuWindow* w) { return w->fader->GetComponent<eng::Image>()->color().a; }
};

// ---- The four tweens ----

struct TweenCase {
    Tween tween;
    const char* name;
    int closeUsableAfter;       // frames after Show(0)
    int dimGoneAfterHide;       // frames after Hide(0)
    bool panelUpRightAfterHide; // the panel still animates out after Hide(0)
};

// Only the roll-out makes the close button and the dimming layer wait, for its two phases of 15
// frames each, 30 in all. With move and fadeScale the layer goes at once while the panel is still
// on its way out.
const TweenCase kTweens[] = {
    {Tween::none, "none", 0, 0, false},
    {Tween::move, "move", 0, 0, true},
    {Tween::fadeScale, "fadeScale", 0, 0, true},
    {Tween::rollOut, "rollOut", 2 * kRollFrames, 2 * kRollFrames, false},
};

// gtest finds this overload by the argument's type and prints the name in failure messages instead
// of the raw bytes.
void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }

struct WindowTweenTest : WindowFixture, ::testing::WithParamInterface<TweenCase> {};

TEST_P(WindowTweenTest, TheDimmingLayerTakesEveryTapFromTheShowCallOn) {
    MenuWindow* w = Make(GetParam().tween);
    EXPECT_FALSE(w->fader->activeSelf());
    // A hidden window must not catch taps, so the button is hit first to show that the layer makes
    // the difference later.
    EXPECT_EQ(session.HitTest(kBehind), behindButton);
    w->Show(0.5f);
    EXPECT_TRUE(w->fader->activeSelf());
    EXPECT_EQ(FaderAlpha(w), 0.0f);  // still invisible during the delay, yet blocking
    EXPECT_EQ(session.HitTest(kBehind), w->fader);
    // One tap falls into the half-second delay and one comes after the window is fully up; neither
    // may reach the button.
    Tap(kBehind);
    Steps(120);
    Tap(kBehind);
    EXPECT_EQ(behindTaps, 0);
    EXPECT_NEAR(FaderAlpha(w), 0.7f, 1e-6);
}

TEST_P(WindowTweenTest, TheCloseButtonIsUsableOnlyOnceTheWindowHasAppeared) {
    const TweenCase& c = GetParam();
    MenuWindow* w = Make(c.tween);
    w->Show(0);
    // Counting starts right after Show, so a tween without a wait gives 0, and the roll-out 30 to
    // 32.
    const int frames = FramesUntil([w] { return w->closeButton->interactable; });
    EXPECT_GE(frames, c.closeUsableAfter);
    EXPECT_LE(frames, c.closeUsableAfter + 2);  // a frame of float rounding per phase
    if (c.tween == Tween::none) return;  // its panel is the screen's to show
    Steps(60);                           // every animation has ended
    ASSERT_TRUE(w->content->activeInHierarchy());
    Tap(Centre(w->closeButton->gameObject()));
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(w->closeButton->interactable);
}

TEST_P(WindowTweenTest, HideTakesTheDimmingLayerAwayWhenTheWindowHasGone) {
    const TweenCase& c = GetParam();
    MenuWindow* w = Make(c.tween);
    w->Show(0);
    // Sixty frames outlast the 30 of the roll-out, so Hide starts from a window that is fully
    // open.
    Steps(60);
    w->Hide(0);
    EXPECT_FALSE(w->closeButton->interactable);
    // Read before any step, to see whether the panel went within the call or is still animating.
    EXPECT_EQ(w->content->activeSelf(), c.panelUpRightAfterHide);
    const int frames = FramesUntil([w] { return !w->fader->activeSelf(); });
    EXPECT_GE(frames, c.dimGoneAfterHide);
    EXPECT_LE(frames, c.dimGoneAfterHide + 2);
    // Gives a panel that outlived its dimming layer the time to finish and switch itself off.
    Steps(60);
    EXPECT_FALSE(w->content->activeSelf());
    EXPECT_EQ(session.HitTest(kBehind), behindButton);
    if (w->MenuWindowRollout) {
        EXPECT_FALSE(w->MenuWindowRollout->gameObject()->activeSelf());
    }
}

// The function supplies the last part of each test name, as in
// Tweens/WindowTweenTest.HideTakesTheDimmingLayerAwayWhenTheWindowHasGone/rollOut.
INSTANTIATE_TEST_SUITE_P(Tweens, WindowTweenTest, ::testing::ValuesIn(kTweens),
                         [](const ::testing::TestParamInfo<TweenCase>& i) { return std::string(i.param.name); });

// ---- Delays ----

TEST_F(WindowFixture, ShowAndHideDelaysRunInRealTimeWhileGameTimeStands) {
    MenuWindow* w = Make(Tween::fadeScale);
    // With game time stopped, a delay counted in game time would never end.
    eng::Time::timeScale = 0;
    w->Show(1.5f);
    // One frame short of the delay: 1.5 s is 90 frames. Layer, panel and button must all change on
    // the very next one.
    Steps(89);
    EXPECT_TRUE(w->fader->activeSelf());
    EXPECT_EQ(FaderAlpha(w), 0.0f);
    EXPECT_FALSE(w->content->activeSelf());
    EXPECT_FALSE(w->closeButton->interactable);
    Steps(1);  // 1.5 s of real time
    EXPECT_NEAR(FaderAlpha(w), 0.7f, 1e-6);
    EXPECT_TRUE(w->content->activeSelf());
    EXPECT_TRUE(w->closeButton->interactable);

    w->Hide(0.5f);
    EXPECT_FALSE(w->closeButton->interactable);
    // Again one frame short, as 0.5 s is 30 frames.
    Steps(29);
    EXPECT_TRUE(w->fader->activeSelf());
    Steps(1);
    EXPECT_FALSE(w->fader->activeSelf());
}

TEST_F(WindowFixture, HidingBeforeAPendingShowEndsLeavesNoTraceOfIt) {
    MenuWindow* w = Make(Tween::fadeScale);
    w->Show(1.0f);
    Steps(10);
    // The show would have been due 50 frames from here. The 120 frames below go well past that
    // moment, so a show that was not cancelled would appear.
    w->Hide(0);
    EXPECT_FALSE(w->fader->activeSelf());
    Steps(120);
    EXPECT_FALSE(w->fader->activeSelf());
    EXPECT_FALSE(w->content->activeSelf());
    w->Show(0);
    EXPECT_NEAR(FaderAlpha(w), 0.7f, 1e-6);  // the alpha held back for the delay came back
}

// ---- Start-up ----

TEST_F(WindowFixture, APanelWithoutStartDelayIsHiddenOnTheFirstFrame) {
    // Built without Make, which would already have stepped past the state before the first frame.
    MenuWindow* w = korvun::ui::MakeWindow(windows, "w", {.size = {300, 260}, .tween = Tween::fadeScale});
    // Moved away on purpose, so that the return to onScreenPos can be seen.
    w->content->SetLocalPosition({40, 40, 0});
    EXPECT_TRUE(w->content->activeSelf());
    EXPECT_TRUE(w->fader->activeSelf());
    session.Step();
    EXPECT_FALSE(w->content->activeSelf());
    EXPECT_FALSE(w->fader->activeSelf());
    EXPECT_EQ(w->content->localPosition(), (eng::Vec3{0, 0, 0}));  // back at onScreenPos
}

TEST_F(WindowFixture, AStartDelayKeepsThePanelUpForItsDelayGiveOrTakeATenth) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Seeded before the window exists, so its delay is drawn from this seed. Five seeds try
        // five draws between 1.9 and 2.1 seconds, with a frame of tolerance at both ends.
        eng::LookRandom::Seed(seed);
        MenuWindow* w = Make(Tween::fadeScale, 2.0f);
        const int frames = FramesUntil([w] { return !w->content->activeSelf(); });
        const float seconds = static_cast<float>(frames) / 60.0f;  // counted from its first frame
        EXPECT_GE(seconds, 1.9f - 1.0f / 60);
        EXPECT_LE(seconds, 2.1f + 1.0f / 60);
        w->gameObject()->Destroy();
        session.Step();
    }
}

// Gameplay draws from Random and looks from LookRandom. If the delay used the gameplay stream, the
// first value after reseeding would no longer be the expected one.
TEST_F(WindowFixture, TheStartDelayIsALookAndLeavesTheRulesStreamAlone) {
    eng::Random::Seed(9);
    const float expected = eng::Random::value();
    eng::Random::Seed(9);
    Make(Tween::fadeScale, 2.0f);
    EXPECT_EQ(eng::Random::value(), expected);
}

TEST_F(WindowFixture, AStartDelayWaitsInGameTime) {
    MenuWindow* w = Make(Tween::fadeScale, 1.0f);
    eng::Time::timeScale = 0;
    // Two seconds of frames pass, twice the delay, and the panel stays because game time stands.
    Steps(120);
    EXPECT_TRUE(w->content->activeSelf());
    eng::Time::timeScale = 1;
    // The delay may be a tenth of a second longer than asked, so 1.1 s or 66 frames at most; 70
    // are enough.
    Steps(70);
    EXPECT_FALSE(w->content->activeSelf());
}

TEST_F(WindowFixture, ShowingDuringTheStartDelayIsNotUndoneByIt) {
    MenuWindow* w = Make(Tween::fadeScale, 1.0f);
    w->Show(0);
    // Goes past the longest possible start delay of 66 frames, so a pending hide would have struck
    // by now.
    Steps(120);
    EXPECT_TRUE(w->content->activeSelf());
    EXPECT_TRUE(w->fader->activeSelf());
    EXPECT_EQ(w->content->localScale().x, 1.0f);
}

// ---- MenuMoveTo ----

TEST_F(WindowFixture, MoveToWithoutDurationJumpsWithinTheCall) {
    GameObject* panel = windows->AddChild("Panel");
    auto* move = panel->AddComponent<korvun::MenuMoveTo>();
    move->offScreenPos = {0, -640};
    move->onScreenPos = {10, 20};
    move->duration = 0;
    // Starts switched off, so that Go itself has to activate the panel.
    panel->SetActive(false);
    move->Go(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->localPosition(), (eng::Vec3{10, 20, 0}));
    // The component disables itself once it has arrived, here within the call.
    EXPECT_FALSE(move->enabled());
    move->Go(false);
    EXPECT_EQ(panel->localPosition(), (eng::Vec3{0, -640, 0}));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(WindowFixture, MoveToFollowsItsCurvesBothWays) {
    GameObject* panel = windows->AddChild("Panel");
    auto* move = panel->AddComponent<korvun::MenuMoveTo>();
    // A constant 0 holds x at 5 for the whole way, so the final 100 can only come from the snap to
    // the end position.
    move->motionCurveX = eng::Curve::Constant(0);  // x stays at the off-screen value
    move->motionCurveY = eng::Curve::Linear();
    move->offScreenPos = {5, -600};
    move->onScreenPos = {100, 0};
    move->duration = 0.5f;
    move->Go(true);
    Steps(15);  // the fourteenth frame's progress went into the curves
    // Half a second is 30 frames, and the position lags one frame behind: after 15 steps y is -600
    // + 600 * 14 / 30 = -320.
    EXPECT_NEAR(panel->localPosition().y, -600 + 600 * 14 / 30.0f, 0.01f);
    EXPECT_EQ(panel->localPosition().x, 5.0f);
    // One frame more than the 15 that are left, which covers the lag.
    Steps(16);
    EXPECT_EQ(panel->localPosition(), (eng::Vec3{100, 0, 0}));  // snapped to the end
    EXPECT_FALSE(move->enabled());
    move->Go(false);
    Steps(15);
    // On the way back progress runs down from the end, so the same lag leaves 30 - 14 = 16 parts:
    // y is -280.
    EXPECT_NEAR(panel->localPosition().y, -600 + 600 * 16 / 30.0f, 0.01f);
    Steps(16);
    EXPECT_EQ(panel->localPosition(), (eng::Vec3{5, -600, 0}));
    EXPECT_FALSE(panel->activeSelf());
}

// ---- FadeScale ----

struct FadeScaleFixture : WindowFixture {
    GameObject* contents = nullptr;
    eng::Image* picture = nullptr;
    korvun::FadeScale* pop = nullptr;
    int calls = 0;
    void SetUp() override {
        WindowFixture::SetUp();
        GameObject* holder = windows->AddChild("Holder");
        pop = holder->AddComponent<korvun::FadeScale>();
        contents = holder->AddChild("Contents");
        picture = contents->AddComponent<eng::Image>();
        pop->contents = contents;
        pop->fadedImages = {picture};
        // Linear, so that scale and alpha follow directly from the number of frames.
        pop->scaleCurve = eng::Curve::Linear();
        pop->endAlpha = 0.8f;
    }
    korvun::FadeScale::FinishedFadeScale Count() {
        return [this] { ++calls; };
    }
};

// Go(true) and then Go(false) each finish before they return, with one callback per call. The
// alpha ends at 0.8 in both cases, because after hiding it is put back for the next show.
TEST_F(FadeScaleFixture, WithoutDurationTheEndStateAndTheCallbackComeWithinTheCall) {
    pop->duration = 0;
    struct Case {
        bool show;
        bool contentsActive;
        float scale;
    };
    int expectedCalls = 0;
    for (const Case& c : {Case{true, true, 1}, Case{false, false, 0}}) {
        pop->Go(c.show, Count());
        EXPECT_EQ(calls, ++expectedCalls);
        EXPECT_EQ(contents->activeSelf(), c.contentsActive);
        EXPECT_EQ(contents->localScale().x, c.scale);
        EXPECT_EQ(picture->color().a, 0.8f);  // endAlpha, also after hiding
        EXPECT_FALSE(pop->enabled());
    }
}

TEST_F(FadeScaleFixture, ShowingGrowsAndFadesInAndHidingEndsSwitchedOff) {
    pop->duration = 0.5f;
    contents->SetActive(false);
    pop->Go(true, Count());
    EXPECT_TRUE(contents->activeSelf());
    EXPECT_EQ(contents->localScale().x, 0.0f);
    EXPECT_EQ(picture->color().a, 0.0f);
    Steps(15);
    // Half of the 30 frames have passed, so the scale is 0.5 and the alpha half of 0.8. Unlike the
    // mover, this component does not lag a frame.
    EXPECT_NEAR(contents->localScale().x, 0.5f, 1e-4);
    EXPECT_NEAR(picture->color().a, 0.4f, 1e-4);
    EXPECT_EQ(calls, 0);
    // One frame beyond the end, to allow for rounding in the summed frame times.
    Steps(16);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(contents->localScale().x, 1.0f);

    pop->Go(false, Count());
    Steps(15);
    // While hiding, the contents stay active and shrink; they are switched off only at the end,
    // together with the callback.
    EXPECT_TRUE(contents->activeSelf());
    EXPECT_NEAR(picture->color().a, 0.4f, 1e-4);
    Steps(16);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(contents->activeSelf());
    EXPECT_EQ(picture->color().a, 0.8f);
}

// ---- MenuWindowRollout ----

TEST_F(WindowFixture, RollingOutWidensAStripThenGrowsItAndRollingInReversesBoth) {
    GameObject* bgr = windows->AddChild("Bgr");
    bgr->SetSize({300, 200});
    bgr->SetLocalPosition({7, 8, 0});
    auto* roll = bgr->AddComponent<korvun::MenuWindowRollout>();
    roll->StartingPos = {0, 50};
    roll->WindowHeight = 240;
    roll->Duration = kRoll;
    // Remembers the current position, to which the object returns after a hide, and switches the
    // object off.
    roll->Init();
    EXPECT_FALSE(bgr->activeSelf());
    int opened = 0, closed = 0;

    roll->Show([&] { ++opened; });
    EXPECT_TRUE(bgr->activeSelf());
    EXPECT_EQ(bgr->localPosition(), (eng::Vec3{0, 50, 0}));
    // The strip starts with its full width and no height. The width then comes in through the x
    // scale, and the height later through the size.
    EXPECT_EQ(bgr->size(), (eng::Vec2{300, 0}));
    // Phase 2 is the growing in height, so reaching it marks the end of the widening.
    const int widened = FramesUntil([&] { return roll->phase == 2; });
    EXPECT_NEAR(widened, kRollFrames, 1);
    EXPECT_EQ(bgr->localScale().x, 1.0f);
    EXPECT_EQ(bgr->size().y, 0.0f);
    Steps(kRollFrames / 2);
    EXPECT_GT(bgr->size().y, 0.0f);
    EXPECT_LT(bgr->size().y, 240.0f);
    const int grown = FramesUntil([&] { return opened == 1; });
    // The three stretches add up to the whole roll-out, about 15 + 7 + 8 = 30 frames. The final
    // height is WindowHeight, not the 200 that the object had before.
    EXPECT_NEAR(widened + kRollFrames / 2 + grown, 2 * kRollFrames, 2);
    EXPECT_EQ(bgr->size(), (eng::Vec2{300, 240}));
    EXPECT_FALSE(roll->enabled());

    roll->Hide([&] { ++closed; });
    // Phase 11 is the narrowing, which follows once the height is back at 0.
    const int lowered = FramesUntil([&] { return roll->phase == 11; });
    EXPECT_NEAR(lowered, kRollFrames, 1);
    EXPECT_EQ(bgr->size().y, 0.0f);
    EXPECT_EQ(bgr->localScale().x, 1.0f);
    Steps(kRollFrames / 2);
    EXPECT_GT(bgr->localScale().x, 0.0f);
    EXPECT_LT(bgr->localScale().x, 1.0f);
    EXPECT_EQ(bgr->localScale().y, 1.0f);
    ASSERT_GE(FramesUntil([&] { return closed == 1; }), 0);
    EXPECT_FALSE(bgr->activeSelf());
    EXPECT_EQ(bgr->localPosition(), (eng::Vec3{7, 8, 0}));  // back where Init found it
    // The callback of the finished show must not fire again during the hide.
    EXPECT_EQ(opened, 1);
}

}  // namespace
