/*
 * Checks the engine core: component life cycle, coroutine sequences, delayed destruction, pointer
 * input, scene loading, transforms and random streams. The fixture loads an empty scene; its tests
 * build objects in it, call Step once per frame and compare a log or a list of frame numbers with
 * the exact order expected. Some expectations are absolute frame numbers, so they rely on the
 * count being 0 in a new session and on sixty frames to the second. Time is global, so a test that
 * changes its scale has to restore it.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <utility>

#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "TestSupport.h"

namespace {

using eng::GameObject;
using eng::Session;

// Records its life cycle and runs a sequence on request.
class Probe : public eng::Component {
public:
    // May stay null, in which case Say drops the entry. That matters because AddComponent on an
    // active object runs Awake and OnEnable before a test can set this.
    std::vector<std::string>* log = nullptr;
    void Say(const std::string& s) {
        if (log) log->push_back(s);
    }

protected:
    void Awake() override { Say("awake"); }
    void OnEnable() override { Say("enable"); }
    void Start() override { Say("start"); }
    void Update() override { Say("update"); }
    void OnDisable() override { Say("disable"); }
};

struct SessionFixture : ::testing::Test {
    Session session;
    eng::Scene* scene = nullptr;
    void SetUp() override {
        // The scene's builder does nothing, so the objects in a test are the ones it creates.
        // LoadScene returns the scene at once, unlike the background load tested below.
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        scene = session.LoadScene(0);
    }
};

TEST_F(SessionFixture, LifeCycleFollowsActiveAndEnabled) {
    std::vector<std::string> log;
    GameObject* obj = scene->CreateRoot("Obj");
    auto* p = obj->AddComponent<Probe>();
    p->log = &log;  // Awake and OnEnable ran at once, before the log was attached
    session.Step();
    session.Step();
    obj->SetActive(false);
    session.Step();  // no update while inactive
    obj->SetActive(true);
    p->SetEnabled(false);
    // The first step gives start and an update, the second another update. Switching the object
    // off and on adds disable and enable but no second start, and disabling the component adds the
    // last disable.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "disable", "enable", "disable"}));
}

// Only Start of its own: the frame loop stops calling it once it started.
class StartOnly : public eng::Component {
public:
    // Start writes here without a null check, so it has to be set before the first step in which
    // the component runs.
    std::vector<std::string>* log = nullptr;
    std::string name;

protected:
    void Start() override { log->push_back(name + " start"); }
};

TEST_F(SessionFixture, AComponentWithoutUpdateStartsOnceWheneverItFirstRuns) {
    std::vector<std::string> log;
    GameObject* a = scene->CreateRoot("A");
    GameObject* b = scene->CreateRoot("B");
    auto* early = a->AddComponent<StartOnly>();
    early->log = &log;
    early->name = "early";
    auto* late = b->AddComponent<StartOnly>();
    late->log = &log;
    late->name = "late";
    // Disabled before any step, so its Start has to wait until it is enabled further down.
    late->SetEnabled(false);
    // Shares its object with late, to show that a component which drops out of the frame loop does
    // not take its neighbour with it.
    auto* p = b->AddComponent<Probe>();
    p->log = &log;
    session.Step();
    session.Step();
    // Off and on again neither starts it twice nor stops its neighbour's updates.
    a->SetActive(false);
    a->SetActive(true);
    late->SetEnabled(true);
    session.Step();
    // Many objects gone make the session compact its list of components.
    std::vector<std::string> scratch;
    std::vector<GameObject*> gone;
    for (int i = 0; i < 200; ++i) {
        gone.push_back(scene->CreateRoot("Gone"));
        auto* c = gone.back()->AddComponent<StartOnly>();
        // A log of its own keeps these 200 starts out of the order checked below and still lets
        // them be counted: one each, with none repeated after the clean-up.
        c->log = &scratch;
    }
    session.Step();
    for (GameObject* o : gone) o->Destroy();
    session.Step();
    session.Step();
    EXPECT_EQ(scratch.size(), 200u);
    // Six steps give six updates. The late start falls in the third step, ahead of that step's
    // update.
    EXPECT_EQ(log, (std::vector<std::string>{"early start", "start", "update", "update", "late start", "update",
                                             "update", "update", "update"}));
}

TEST_F(SessionFixture, InactiveObjectsWakeOnFirstActivation) {
    std::vector<std::string> log;
    GameObject* parent = scene->CreateRoot("Parent");
    parent->SetActive(false);
    auto* p = parent->AddChild("Child")->AddComponent<Probe>();
    // The log can be attached in time here because a component added under an inactive parent has
    // not woken yet.
    p->log = &log;
    session.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    // Both calls happen inside SetActive, with no step in between. Start is missing because it
    // waits for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable"}));
}

// Notes the frame number at the start and after each wait. The coroutine keeps the pointer and not
// a copy of the list, so the caller's vector has to live as long as the sequence runs.
eng::Sequence Waiter(std::vector<int64_t>* marks, float scaled, float real) {
    marks->push_back(eng::Time::frameCount);
    co_await eng::Wait(scaled);
    marks->push_back(eng::Time::frameCount);
    co_await eng::WaitReal(real);
    marks->push_back(eng::Time::frameCount);
    co_await eng::NextFrame();
    marks->push_back(eng::Time::frameCount);
}

TEST_F(SessionFixture, SequencesRunAtOnceThenWaitScaledAndRealTime) {
    std::vector<int64_t> marks;
    auto* c = scene->CreateRoot("Obj")->AddComponent<Probe>();
    std::vector<std::string> log;
    c->log = &log;
    c->StartSequence(Waiter(&marks, 0.5f, 0.25f));
    ASSERT_EQ(marks.size(), 1u);  // ran up to its first wait at once
    for (int i = 0; i < 60; ++i) session.Step();
    // Half a second is 30 frames, the quarter second 15 more, and NextFrame adds one: 0, 30, 45,
    // 46.
    EXPECT_EQ(marks, (std::vector<int64_t>{0, 30, 45, 46}));
}

TEST_F(SessionFixture, RealTimeWaitsIgnoreTheTimeScale) {
    std::vector<int64_t> marks;
    auto* c = scene->CreateRoot("Obj")->AddComponent<Probe>();
    std::vector<std::string> log;
    c->log = &log;
    eng::Time::timeScale = 0;
    c->StartSequence(Waiter(&marks, 0.0f, 0.5f));
    // Frame 1 ends the zero wait, 30 more frames make up the half second, and NextFrame gives 32.
    for (int i = 0; i < 40; ++i) session.Step();
    // Wait(0) still needs a frame; the real-time half second passes though time stands still.
    EXPECT_EQ(marks, (std::vector<int64_t>{0, 1, 31, 32}));
    // The scale is global, and scaled waits in later tests would not end if it stayed at 0.
    eng::Time::timeScale = 1;
}

TEST_F(SessionFixture, DeactivatingTheOwnerStopsItsSequences) {
    std::vector<int64_t> marks;
    GameObject* obj = scene->CreateRoot("Obj");
    auto* c = obj->AddComponent<Probe>();
    std::vector<std::string> log;
    c->log = &log;
    c->StartSequence(Waiter(&marks, 0.1f, 0.1f));
    obj->SetActive(false);
    // Thirty frames are half a second, well past the two waits of a tenth, so a sequence still
    // alive would have added marks.
    for (int i = 0; i < 30; ++i) session.Step();
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_EQ(session.scheduler().Count(), 0u);
    // An id of 0 means that no sequence was started.
    EXPECT_EQ(c->StartSequence(Waiter(&marks, 0, 0)), 0u);  // nothing runs on an inactive object
}

// Notes in a log when the coroutine frame that holds it is destroyed.
struct FrameGuard {
    std::vector<std::string>* log;
    std::string name;
    // Runs when the coroutine ends, and also when its frame is destroyed while it is still
    // waiting. The second case is how the stopping test below sees a child go.
    ~FrameGuard() { log->push_back(name + " destroyed at " + std::to_string(eng::Time::frameCount)); }
};

// The name is taken by value so that the coroutine frame owns it. A reference to the temporary
// made from a literal would dangle after the first wait.
eng::Sequence Child(std::vector<std::string>* log, std::string name, float seconds) {
    FrameGuard guard{log, name};
    log->push_back(name + " starts at " + std::to_string(eng::Time::frameCount));
    // With 0 seconds no wait is reached, so the child runs from start to end in one go.
    if (seconds > 0) co_await eng::Wait(seconds);
    log->push_back(name + " ends at " + std::to_string(eng::Time::frameCount));
}

eng::Sequence Parent(std::vector<std::string>* log) {
    FrameGuard guard{log, "parent"};
    co_await Child(log, "quick", 0);  // ends without waiting: the parent does not stop
    log->push_back("parent goes on at " + std::to_string(eng::Time::frameCount));
    co_await Child(log, "slow", 0.5f);
    log->push_back("parent resumes at " + std::to_string(eng::Time::frameCount));
    co_await eng::NextFrame();
    log->push_back("parent ends at " + std::to_string(eng::Time::frameCount));
}

// A third level shows that resuming passes up more than one step: the parent ends in frame 31, and
// this one goes on in that same frame.
eng::Sequence GrandParent(std::vector<std::string>* log) {
    co_await Parent(log);
    log->push_back("grandparent resumes at " + std::to_string(eng::Time::frameCount));
}

TEST_F(SessionFixture, AParentSequenceResumesInTheFrameItsChildEnds) {
    std::vector<std::string> log;
    auto* c = scene->CreateRoot("Obj")->AddComponent<Probe>();
    c->StartSequence(GrandParent(&log));
    for (int i = 0; i < 40; ++i) session.Step();
    // The half-second wait moves the log from frame 0 to 30, and the parent's NextFrame to 31.
    // Each child's frame is destroyed before its parent goes on.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "quick starts at 0", "quick ends at 0", "quick destroyed at 0", "parent goes on at 0",
                       "slow starts at 0", "slow ends at 30", "slow destroyed at 30", "parent resumes at 30",
                       "parent ends at 31", "parent destroyed at 31", "grandparent resumes at 31"}));
    EXPECT_EQ(session.scheduler().Count(), 0u);
}

TEST_F(SessionFixture, StoppingAParentDestroysItsChildBeforeTheChildRunsAgain) {
    enum class How { StopById, DeactivateOwner, DestroyOwner, EndSession };
    for (How how : {How::StopById, How::DeactivateOwner, How::DestroyOwner, How::EndSession}) {
        SCOPED_TRACE(static_cast<int>(how));
        std::vector<std::string> log;
        GameObject* obj = scene->CreateRoot("Obj");
        auto* c = obj->AddComponent<Probe>();
        // Frame numbers run on from one round to the next, so the expected ones are counted from
        // here.
        const int64_t start = eng::Time::frameCount;
        const uint64_t id = c->StartSequence(Parent(&log));
        // Ten frames leave the slow child in the middle of its 30-frame wait when the stop comes.
        for (int i = 0; i < 10; ++i) session.Step();
        switch (how) {
            case How::StopById: c->StopSequence(id); break;
            case How::DeactivateOwner: obj->SetActive(false); break;
            case How::DestroyOwner: obj->Destroy(); break;
            case How::EndSession: session.scheduler().Clear(); break;
        }
        for (int i = 0; i < 40; ++i) session.Step();
        // Clear destroys the coroutine frames on the spot, at start + 10. The other three ways
        // take effect during the next step, one frame later.
        const std::string stop = std::to_string(start + 10 + (how == How::EndSession ? 0 : 1));
        const std::string begun = std::to_string(start);
        EXPECT_EQ(log, (std::vector<std::string>{"quick starts at " + begun, "quick ends at " + begun,
                                                 "quick destroyed at " + begun, "parent goes on at " + begun,
                                                 "slow starts at " + begun, "parent destroyed at " + stop,
                                                 "slow destroyed at " + stop}));  // with its parent's frame
        EXPECT_EQ(session.scheduler().Count(), 0u);
        // The object has to be gone before the next round, and the step after this carries out the
        // removal. In the DestroyOwner round it has already been destroyed.
        if (how != How::DestroyOwner) obj->Destroy();
        session.Step();
    }
}

TEST_F(SessionFixture, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* root = scene->CreateRoot("Root");
    GameObject* child = root->AddChild("Child");
    child->Destroy();
    // Destroy only marks the child; the parent's list stays as it is until the frame ends.
    EXPECT_EQ(root->children().size(), 1u);
    session.Step();
    EXPECT_TRUE(root->children().empty());
}

TEST_F(SessionFixture, TopMostTargetTakesTheTapAndBlockersSwallowIt) {
    int back = 0, front = 0;
    GameObject* root = scene->CreateRoot("Root");
    // Each button is added as the last child of the same root, so a later one lies over an earlier
    // one. The click handler holds a pointer to a counter that belongs to the test.
    auto makeButton = [&](const char* id, int* counter) {
        GameObject* o = root->AddChild(id);
        o->SetSize({100, 100});
        auto* b = o->AddComponent<eng::Button>();
        b->id = id;
        b->onClick = [counter] { ++*counter; };
        return o;
    };
    makeButton("back", &back);
    GameObject* frontObj = makeButton("front", &front);
    auto tap = [&] {
        // Press and release are queued together and handled by a single step. The point is the
        // middle of the 360 by 640 screen, where objects with no position of their own lie.
        session.input().QueuePointer({eng::PointerEvent::Kind::Down, {180, 320}});
        session.input().QueuePointer({eng::PointerEvent::Kind::Up, {180, 320}});
        session.Step();
    };
    tap();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    frontObj->SetActive(false);
    tap();
    EXPECT_EQ(back, 1);
    // A dimming layer on top catches the tap even though it is invisible.
    GameObject* dim = scene->CreateRoot("Dim");
    dim->SetSize({360, 640});
    auto* img = dim->AddComponent<eng::Image>();
    img->SetColor({0, 0, 0, 0});
    img->raycastTarget = true;
    tap();
    // The layer has no button, so the tap ends there and does not fall through to the one below.
    EXPECT_EQ(back, 1);
    EXPECT_EQ(session.HitTest({180, 320}), dim);
}

TEST_F(SessionFixture, ReleasingOutsideThePressedButtonIsNoClick) {
    int clicks = 0;
    GameObject* o = scene->CreateRoot("B");
    o->SetSize({50, 50});
    auto* b = o->AddComponent<eng::Button>();
    b->onClick = [&] { ++clicks; };
    session.input().QueuePointer({eng::PointerEvent::Kind::Down, {180, 320}});
    // The release is far outside the 50 by 50 button, which lies around the middle of the screen.
    session.input().QueuePointer({eng::PointerEvent::Kind::Up, {10, 10}});
    session.Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SessionFixture, ScenesLoadInTheBackgroundAndReportOnALaterFrame) {
    session.RegisterScene(1, "Other", [](eng::Scene& s) { s.CreateRoot("X"); });
    session.sceneLoadFrames = 3;
    // Stays at -1 until the callback runs, which tells "not reported yet" apart from any real
    // frame.
    int loadedAt = -1;
    session.AddSceneLoaded([&](eng::Scene* s, eng::LoadSceneMode m) {
        EXPECT_EQ(s->index, 1);
        EXPECT_EQ(m, eng::LoadSceneMode::Additive);
        loadedAt = static_cast<int>(eng::Time::frameCount);
    });
    session.LoadSceneAsync(1, eng::LoadSceneMode::Additive);
    session.Step();
    session.Step();
    // With three load frames the scene is still missing after two steps and exists after the
    // third, but its callback comes only in the fourth.
    EXPECT_EQ(session.GetScene(1), nullptr);
    session.Step();
    EXPECT_NE(session.GetScene(1), nullptr);
    EXPECT_EQ(loadedAt, -1);
    session.Step();
    EXPECT_EQ(loadedAt, 4);
    EXPECT_NE(session.GetScene(0), nullptr);  // additive: the first scene stays
}

TEST(TransformTest, WorldPositionsFollowParentsScaleAndRotation) {
    Session session;
    session.RegisterScene(0, "T", [](eng::Scene&) {});
    eng::Scene* scene = session.LoadScene(0);
    GameObject* p = scene->CreateRoot("P");
    p->SetLocalPosition({10, 20, 0});
    p->SetLocalScale({2, 2, 1});
    GameObject* c = p->AddChild("C");
    c->SetLocalPosition({5, 0, 0});
    // The parent's scale doubles the child's offset of 5, and 10 + 2 * 5 is 20; the height is the
    // parent's own.
    EXPECT_FLOAT_EQ(c->position().x, 20);
    EXPECT_FLOAT_EQ(c->position().y, 20);
    p->SetLocalRotation(90);
    // A quarter turn swings the scaled offset from (10, 0) to (0, 10), so the child lands at (10,
    // 30). The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(c->position().x, 10, 1e-4);
    EXPECT_NEAR(c->position().y, 30, 1e-4);
    // Takes a world position, so the child's local offset has to be worked back through the
    // parent's rotation and scale.
    c->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-4);
    EXPECT_NEAR(c->position().y, 0, 1e-4);
}

// Both streams: every value of an integer range comes up, the upper end never does.
template <class Stream>
void CheckIntegerRanges() {
    Stream::Seed(42);
    // The last two ranges touch the ends of int, where careless arithmetic on the bounds would
    // overflow.
    const std::pair<int, int> ranges[] = {{2, 6}, {0, 2}, {-3, 1}, {INT32_MIN, INT32_MIN + 3}, {INT32_MAX - 3, INT32_MAX}};
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        // One counter for each possible value, so 2..6 gets four. Widening to 64 bits first keeps
        // the subtraction from overflowing however far apart the bounds are.
        std::vector<int> seen(static_cast<size_t>(static_cast<int64_t>(hi) - lo), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = Stream::Range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LT(v, hi);
            // The two checks above stop the test on a value out of range, so the index stays
            // inside the list.
            ++seen[static_cast<size_t>(static_cast<int64_t>(v) - lo)];
        }
        EXPECT_GT(seen.front(), 0) << "the lower end never came up";
        EXPECT_GT(seen.back(), 0) << "the last value never came up";
        // Each value must reach more than half its fair share: with four values that is 2000 / 4 /
        // 2, so more than 250 times.
        for (int n : seen) EXPECT_GT(n, 2000 / static_cast<int>(seen.size()) / 2);
    }
}

TEST(RandomTest, RangesKeepTheirEnds) {
    CheckIntegerRanges<eng::Random>();
    CheckIntegerRanges<eng::LookRandom>();
    eng::Random::Seed(42);
    for (int i = 0; i < 5000; ++i) {
        float f = eng::Random::Range(0.6f, 1.7f);
        ASSERT_GE(f, 0.6f);
        // Unlike the integer ranges, a float range may return its upper end.
        ASSERT_LE(f, 1.7f);
    }
    // An empty range and a reversed one both give the lower bound.
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
    EXPECT_EQ(eng::Random::Range(5, 4), 5);
    eng::Random::Seed(7);
    float a = eng::Random::value();
    eng::Random::Seed(7);
    EXPECT_EQ(a, eng::Random::value());
}

// A run's seed deals the rules what seeding the rules' stream with it deals; the looks and the
// sound get streams of their own; fresh seeds from the system differ.
TEST(RandomTest, ARunSeedStartsEveryStream) {
    eng::RunSeed::Use(1234);
    EXPECT_EQ(eng::RunSeed::current(), 1234u);
    // Drawing from both streams before reseeding lets the checks below tell whether either can be
    // replayed.
    const float rules = eng::Random::value(), looks = eng::LookRandom::value();
    eng::Random::Seed(1234);
    EXPECT_EQ(eng::Random::value(), rules);
    EXPECT_NE(looks, rules);
    EXPECT_NE(eng::RunSeed::For(1), eng::RunSeed::For(2));
    // Seeding eng::Random alone left the looks stream one value further on; Use has to rewind that
    // one too.
    eng::RunSeed::Use(1234);
    EXPECT_EQ(eng::LookRandom::value(), looks);

    const uint64_t a = eng::RunSeed::FromEntropy(), b = eng::RunSeed::FromEntropy();
    EXPECT_NE(a, b);
    // A double holds every whole number below 2 to the 53rd exactly, so such a seed loses nothing
    // when it is stored as one.
    EXPECT_LT(a, uint64_t{1} << 53);
    EXPECT_LT(b, uint64_t{1} << 53);
}

}  // namespace
