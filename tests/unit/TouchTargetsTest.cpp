#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Session.h"
#include "HitTestOracle.h"

namespace {

using eng::GameObject;

// A component that is a drag handler beside being a component, as the dungeon list's scroller.
class Dragger : public eng::Component, public eng::DragHandler {
public:
    void OnBeginDrag(eng::Vec2) override {}
    void OnDrag(eng::Vec2, eng::Vec2) override {}
};

// A screen made of the cases where the top-most target at a centre is easy to get wrong.
struct TouchTargetsFixture : ::testing::Test {
    eng::Session session;
    eng::Scene* scene = nullptr;

    void SetUp() override {
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        scene = session.LoadScene(0);
    }
    // An object at a canvas centre with that size.
    GameObject* At(GameObject* parent, const std::string& name, float cx, float cy, float w, float h) {
        GameObject* o = parent ? parent->AddChild(name) : scene->CreateRoot(name);
        o->SetPosition(eng::CanvasToWorld({cx, cy}));
        o->SetSize({w, h});
        return o;
    }
    eng::Button* ButtonAt(GameObject* parent, const std::string& id, float cx, float cy, float w = 40, float h = 40) {
        auto* b = At(parent, id, cx, cy, w, h)->AddComponent<eng::Button>();
        b->id = id;
        return b;
    }
    // The ids that take a tap at their centre, in draw order.
    std::vector<std::string> Taking() const {
        std::vector<std::string> ids;
        for (const auto& e : session.TouchTargets())
            if (e.takesTapAtCentre) ids.push_back(e.target->id);
        return ids;
    }
};

TEST_F(TouchTargetsFixture, OneWalkFindsWhatAHitTestAtEachCentreFinds) {
    ButtonAt(nullptr, "plain", 40, 40);
    // Two buttons overlapping: the later covers the centre of the earlier.
    ButtonAt(nullptr, "under", 100, 40, 60, 60);
    ButtonAt(nullptr, "over", 110, 40, 40, 40);
    // A later root with a lower sort order is drawn first, so it lies beneath.
    GameObject* low = At(nullptr, "low", 200, 40, 80, 80);
    low->sortOrder = -1;
    ButtonAt(low, "beneath", 200, 40);
    ButtonAt(nullptr, "above", 200, 40, 20, 20);
    // An invisible blocking picture covers one; a too faint one with an alpha threshold does not.
    ButtonAt(nullptr, "blocked", 300, 40);
    auto* dim = At(nullptr, "dim", 300, 40, 50, 50)->AddComponent<eng::Image>();
    dim->SetColor({0, 0, 0, 0});
    dim->raycastTarget = true;
    ButtonAt(nullptr, "underFaint", 40, 120);
    auto* faint = At(nullptr, "faint", 40, 120, 50, 50)->AddComponent<eng::Image>();
    faint->SetColor({0, 0, 0, 0.2f});
    faint->raycastTarget = true;
    faint->alphaHitTestMinimumThreshold = 0.5f;
    // A picture that is no raycast target does not block.
    ButtonAt(nullptr, "underPicture", 100, 120);
    At(nullptr, "picture", 100, 120, 50, 50)->AddComponent<eng::Image>();
    // A group that lets touches through: its own buttons take none, and do not cover others.
    ButtonAt(nullptr, "underGhosts", 200, 120);
    GameObject* ghosts = At(nullptr, "ghosts", 200, 120, 100, 100);
    ghosts->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    ButtonAt(ghosts, "ghost", 200, 120, 60, 60);
    ButtonAt(At(ghosts, "inner", 200, 120, 60, 60), "innerGhost", 200, 120, 50, 50);
    // A blocking group inside one that lets touches through blocks nothing either.
    GameObject* blockingInside = At(ghosts, "blockingInside", 220, 140, 40, 40);
    blockingInside->AddComponent<eng::CanvasGroup>();
    ButtonAt(blockingInside, "ghostInBlockingGroup", 220, 140, 30, 30);
    // A disabled group that lets touches through changes nothing.
    GameObject* off = At(nullptr, "offGroup", 300, 120, 60, 60);
    off->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    off->GetComponent<eng::CanvasGroup>()->SetEnabled(false);
    ButtonAt(off, "offGroupButton", 300, 120);
    // A clip that cuts a child's centre off, and one that keeps it.
    GameObject* clip = At(nullptr, "clip", 100, 220, 100, 40);
    clip->clipChildren = true;
    ButtonAt(clip, "clippedAway", 100, 260, 40, 60);
    ButtonAt(clip, "insideClip", 80, 220, 30, 30);
    GameObject* nested = At(clip, "nested", 120, 220, 40, 40);
    nested->clipChildren = true;
    ButtonAt(nested, "nestedClip", 130, 220, 30, 30);
    // Two targets on one object: a tap goes to the first only, and nowhere when it is disabled.
    GameObject* twin = At(nullptr, "twin", 200, 220, 40, 40);
    twin->AddComponent<eng::Button>()->id = "twinFirst";
    twin->AddComponent<eng::EventTrigger>()->id = "twinSecond";
    GameObject* twinOff = At(nullptr, "twinOff", 300, 220, 40, 40);
    auto* firstOff = twinOff->AddComponent<eng::Button>();
    firstOff->id = "twinOffFirst";
    firstOff->SetEnabled(false);
    twinOff->AddComponent<eng::EventTrigger>()->id = "twinOffSecond";
    // Nothing to touch, nothing listed: zero size, inactive, disabled, off the canvas and covered.
    ButtonAt(nullptr, "empty", 40, 320, 0, 40);
    ButtonAt(nullptr, "inactive", 100, 320)->gameObject()->SetActive(false);
    ButtonAt(nullptr, "disabled", 160, 320)->SetEnabled(false);
    ButtonAt(nullptr, "offCanvas", -100, 320);
    ButtonAt(nullptr, "offCanvasUnder", 500, 320);
    ButtonAt(nullptr, "offCanvasOver", 500, 320, 20, 20);
    // A button whose own child picture blocks its centre.
    eng::Button* parentButton = ButtonAt(nullptr, "coveredByChild", 300, 320, 60, 60);
    auto* cap = At(parentButton->gameObject(), "cap", 300, 320, 20, 20)->AddComponent<eng::Image>();
    cap->raycastTarget = true;
    // A wide text and a particle system: graphics, no raycast targets unless asked.
    ButtonAt(nullptr, "underText", 40, 420);
    auto* text = At(nullptr, "text", 40, 420, 60, 60)->AddComponent<eng::Text>();
    text->raycastTarget = true;
    ButtonAt(nullptr, "underParticles", 100, 420);
    At(nullptr, "particles", 100, 420, 60, 60)->AddComponent<eng::ParticleSystem>();
    // A full-screen catcher drawn first, under all: the buttons above it keep their taps.
    GameObject* back = At(nullptr, "background", 180, 320, 360, 640);
    back->sortOrder = -10;
    back->AddComponent<eng::EventTrigger>()->id = "background";
    At(nullptr, "dragArea", 180, 500, 100, 100)->AddComponent<Dragger>();
    session.Step();

    EXPECT_GT(testing_support::ExpectTouchTargetsMatchOracle(session), 10);
    testing_support::ExpectHitTestMatchesOracle(session, 3.0f);
    testing_support::ExpectKindFlagsMatchClasses(session);
    // The cases read as meant, so the oracle is not trivially agreeing on an empty screen.
    EXPECT_EQ(Taking(), (std::vector<std::string>{"background", "plain", "over", "above", "underFaint", "underPicture",
                                                  "underGhosts", "offGroupButton", "insideClip", "nestedClip",
                                                  "twinFirst", "offCanvas", "offCanvasOver",
                                                  "underParticles"}));
}

TEST_F(TouchTargetsFixture, ACoverThatMovesAwayHandsTheTapBack) {
    ButtonAt(nullptr, "button", 180, 320);
    GameObject* cover = At(nullptr, "cover", 180, 320, 100, 100);
    cover->AddComponent<eng::Image>()->raycastTarget = true;
    EXPECT_TRUE(Taking().empty());
    cover->SetPosition(eng::CanvasToWorld({180, 400}));
    EXPECT_EQ(Taking(), std::vector<std::string>{"button"});
    cover->SetActive(false);
    EXPECT_EQ(Taking(), std::vector<std::string>{"button"});
    testing_support::ExpectTouchTargetsMatchOracle(session);
}

TEST_F(TouchTargetsFixture, DragsReachTheHandlerAboveThePressedObject) {
    GameObject* area = At(nullptr, "area", 180, 320, 200, 200);
    auto* drag = area->AddComponent<Dragger>();
    int clicks = 0;
    eng::Button* b = ButtonAt(area, "b", 180, 320);
    b->onClick = [&] { ++clicks; };
    session.input().QueuePointer({eng::PointerEvent::Kind::Down, {180, 320}});
    session.input().QueuePointer({eng::PointerEvent::Kind::Move, {180, 360}});
    session.input().QueuePointer({eng::PointerEvent::Kind::Up, {180, 360}});
    session.Step();
    EXPECT_EQ(clicks, 0);  // a drag is no tap
    // The handler gone before the next press: a plain tap again, nothing calls the old one.
    drag->SetEnabled(false);
    session.input().QueuePointer({eng::PointerEvent::Kind::Down, {180, 320}});
    session.input().QueuePointer({eng::PointerEvent::Kind::Move, {180, 360}});
    session.input().QueuePointer({eng::PointerEvent::Kind::Up, {180, 320}});
    session.Step();
    EXPECT_EQ(clicks, 1);
}

// Records the colours of the rectangles a frame fills.
class FillRecorder : public eng::RenderDevice {
public:
    std::vector<float> reds;
    void BeginFrame(eng::Color) override { reds.clear(); }
    void EndFrame() override {}
    void SetClip(const eng::Rect*) override {}
    void FillRect(const eng::Rect&, eng::Color c) override { reds.push_back(c.r); }
    void DrawPicture(const std::string&, const eng::Rect&, eng::Color, float, bool, bool, float) override {}
    eng::Vec2 MeasureText(std::string_view, float, bool) override { return {}; }
    void DrawText(std::string_view, float, bool, eng::Vec2, eng::Color, bool) override {}
    float PixelsPerUnit() const override { return 1; }
};

// Two games one after the other in one process: each frame draws its own session's pictures,
// from the last opaque full-canvas fill on.
TEST(RendererTest, EachSessionDrawsOnlyItsOwnGraphics) {
    FillRecorder device;
    // Boxes below a full-canvas fill (opaque or not) and boxes above it.
    auto game = [&](std::vector<float> below, bool opaque, std::vector<float> above) {
        eng::Session session;
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        eng::Scene* scene = session.LoadScene(0);
        auto box = [&](float red, float alpha, eng::Vec2 size) {
            GameObject* o = scene->CreateRoot("box");
            o->SetSize(size);
            o->AddComponent<eng::Image>()->SetColor({red, 0, 0, alpha});
        };
        for (float r : below) box(r, 1, {40, 40});
        box(0.5f, opaque ? 1.0f : 0.5f, {eng::kCanvasWidth, eng::kCanvasHeight});
        for (float r : above) box(r, 1, {40, 40});
        eng::Renderer::Render(session, device);
        return device.reds;
    };
    EXPECT_EQ(game({0.1f}, false, {0.2f, 0.3f}), (std::vector<float>{0.1f, 0.5f, 0.2f, 0.3f}));
    EXPECT_EQ(game({0.1f, 0.2f}, true, {0.7f}), (std::vector<float>{0.5f, 0.7f}));
    EXPECT_EQ(game({}, false, {}), (std::vector<float>{0.5f}));
}

// A tall window shows 70 units more above and below the canvas.
class WindowRecorder : public eng::RenderDevice {
public:
    struct Fill {
        eng::Rect rect, clip;
    };
    std::vector<Fill> fills;
    eng::Rect clip;
    void BeginFrame(eng::Color) override { fills.clear(); }
    void EndFrame() override {}
    void SetClip(const eng::Rect* c) override { clip = c ? *c : WindowArea(); }
    void FillRect(const eng::Rect& r, eng::Color) override { fills.push_back({r, clip}); }
    void DrawPicture(const std::string&, const eng::Rect&, eng::Color, float, bool, bool, float) override {}
    eng::Vec2 MeasureText(std::string_view, float, bool) override { return {}; }
    void DrawText(std::string_view, float, bool, eng::Vec2, eng::Color, bool) override {}
    float PixelsPerUnit() const override { return 1; }
    eng::Rect WindowArea() const override { return {0, -70, eng::kCanvasWidth, eng::kCanvasHeight + 140}; }
};

// Backdrops and bars resting on the canvas edge reach the window's edges; what lies elsewhere,
// or a bar that has slid off its edge, keeps its rectangle and stays inside the canvas.
TEST(RendererTest, BarsAndBackdropsReachTheWindowEdgesOthersStayOnTheCanvas) {
    struct Case {
        const char* what;
        eng::Rect rect;
        bool bar;
        eng::Rect drawn, clip;
    };
    const eng::Rect canvas{0, 0, eng::kCanvasWidth, eng::kCanvasHeight};
    const eng::Rect window{0, -70, eng::kCanvasWidth, eng::kCanvasHeight + 140};
    const Case cases[] = {
        {"backdrop", canvas, false, window, window},
        {"top bar", {0, -2, 360, 94}, true, {0, -70, 360, 162}, window},
        {"bottom bar", {0, 574, 360, 66}, true, {0, 574, 360, 136}, window},
        {"bottom bar sliding off", {0, 620, 360, 66}, true, {0, 620, 360, 66}, canvas},
        {"bar in the middle", {0, 300, 360, 40}, true, {0, 300, 360, 40}, canvas},
        {"panel on the edge, not a bar", {0, 574, 360, 66}, false, {0, 574, 360, 66}, canvas},
    };
    WindowRecorder device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Session session;
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        eng::Scene* scene = session.LoadScene(0);
        GameObject* o = scene->CreateRoot("box");
        o->SetSize({c.rect.w, c.rect.h});
        o->SetLocalPosition(eng::CanvasToWorld(c.rect.Center()));
        auto* image = o->AddComponent<eng::Image>();
        image->SetColor({1, 0, 0, 0.5f});
        image->reachWindowEdges = c.bar;
        eng::Renderer::Render(session, device);
        ASSERT_EQ(device.fills.size(), 1u);
        const auto& f = device.fills[0];
        EXPECT_NEAR(f.rect.y, c.drawn.y, 0.01f);
        EXPECT_NEAR(f.rect.h, c.drawn.h, 0.01f);
        EXPECT_NEAR(f.rect.w, c.drawn.w, 0.01f);
        EXPECT_NEAR(f.clip.y, c.clip.y, 0.01f);
        EXPECT_NEAR(f.clip.h, c.clip.h, 0.01f);
    }
}

}  // namespace
