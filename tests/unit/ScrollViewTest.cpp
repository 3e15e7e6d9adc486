#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/Session.h"

namespace {

using eng::GameObject;
using eng::PointerEvent;

// A view 200 high at canvas y 100..300 over content 600 high, with a button every 100 units:
// row n's centre starts at canvas y 150 + 100 n.
struct ScrollViewTest : ::testing::Test {
    eng::Session session;
    eng::Scene* scene = nullptr;
    eng::ScrollView* view = nullptr;
    GameObject* content = nullptr;
    std::vector<eng::Button*> rows;
    std::vector<int> clicks = std::vector<int>(6, 0);

    void SetUp() override {
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        scene = session.LoadScene(0);
        GameObject* area = scene->CreateRoot("View");
        area->SetPosition(eng::CanvasToWorld({180, 200}));
        area->SetSize({200, 200});
        area->clipChildren = true;
        area->AddComponent<eng::Image>()->raycastTarget = true;  // presses between the rows still drag
        content = area->AddChild("Content");
        content->SetSize({200, 0});
        for (int n = 0; n < 6; ++n) {
            GameObject* o = content->AddChild("Row" + std::to_string(n));
            o->SetPosition(eng::CanvasToWorld({180, 150.0f + 100.0f * static_cast<float>(n)}));
            o->SetSize({180, 80});
            auto* b = o->AddComponent<eng::Button>();
            b->id = "row." + std::to_string(n);
            b->onClick = [this, n] { ++clicks[static_cast<size_t>(n)]; };
            rows.push_back(b);
        }
        view = area->AddComponent<eng::ScrollView>();
        view->SetContent(content);
        view->SetContentHeight(600);
        session.Step();
    }
    void Drag(float fromY, float toY, int holdFrames) {
        session.input().QueuePointer({PointerEvent::Kind::Down, {180, fromY}});
        session.input().QueuePointer({PointerEvent::Kind::Move, {180, toY}});
        session.Step();
        for (int i = 0; i < holdFrames; ++i) session.Step();
        session.input().QueuePointer({PointerEvent::Kind::Up, {180, toY}});
        session.Step();
    }
    void Tap(float y) {
        session.input().QueuePointer({PointerEvent::Kind::Down, {180, y}});
        session.input().QueuePointer({PointerEvent::Kind::Up, {180, y}});
        session.Step();
    }
    bool TakesTapAtCentre(const std::string& id) const {
        for (const auto& e : session.TouchTargets())
            if (e.target->id == id) return e.takesTapAtCentre;
        return false;
    }
};

TEST_F(ScrollViewTest, TheFingerMovesTheContentWithinItsEndsAndADragTapsNothing) {
    struct Case {
        float from, to, offset;
    };
    // Up by 120 shows 120 further down (pressed between two rows); down by 50 goes back 50; far
    // past either end stops there.
    for (const Case c : {Case{200, 80, 120}, {150, 200, 70}, {280, -900, 400}, {120, 900, 0}}) {
        SCOPED_TRACE(c.to);
        Drag(c.from, c.to, 5);
        EXPECT_FLOAT_EQ(view->offset(), c.offset);
        EXPECT_FLOAT_EQ(content->localPosition().y, c.offset);
    }
    for (int n : clicks) EXPECT_EQ(n, 0);
    // A press that stays put is the row's tap.
    Tap(150);
    EXPECT_EQ(clicks[0], 1);
}

TEST_F(ScrollViewTest, AFlickCarriesOnAndSlowsDownButAHeldFingerStopsTheList) {
    Drag(280, 220, 0);
    const float released = view->offset();
    EXPECT_TRUE(view->moving());
    for (int i = 0; i < 240 && view->moving(); ++i) session.Step();
    EXPECT_FALSE(view->moving());
    EXPECT_GT(view->offset(), released + 20);
    EXPECT_LE(view->offset(), view->maxOffset());

    view->ScrollTo(0);
    Drag(280, 220, 5);
    EXPECT_FALSE(view->moving());
    EXPECT_FLOAT_EQ(view->offset(), 60);
}

TEST_F(ScrollViewTest, ARowOutsideTheViewTakesNoTapUntilItIsScrolledIntoView) {
    // Row 3's centre (y 450) lies below the view: a tap there reaches nothing in the view.
    EXPECT_FALSE(TakesTapAtCentre("row.3"));
    Tap(450);
    EXPECT_EQ(clicks[3], 0);
    EXPECT_FALSE(view->FullyVisible(rows[3]->gameObject()->CanvasRect()));

    view->ScrollIntoView(rows[3]->gameObject()->CanvasRect());
    // Just enough: its bottom edge on the view's.
    EXPECT_FLOAT_EQ(view->offset(), 190);
    EXPECT_TRUE(view->FullyVisible(rows[3]->gameObject()->CanvasRect()));
    EXPECT_TRUE(TakesTapAtCentre("row.3"));
    EXPECT_FALSE(TakesTapAtCentre("row.0"));  // scrolled out above
    Tap(450 - 190);
    EXPECT_EQ(clicks[3], 1);
    // Back up to a row above: its top edge on the view's; a row in view changes nothing.
    view->ScrollIntoView(rows[1]->gameObject()->CanvasRect());
    EXPECT_FLOAT_EQ(view->offset(), 110);
    view->ScrollIntoView(rows[1]->gameObject()->CanvasRect());
    EXPECT_FLOAT_EQ(view->offset(), 110);
}

TEST_F(ScrollViewTest, ShorterContentDoesNotScrollAndShrinkingItKeepsTheOffsetInside) {
    view->ScrollTo(300);
    view->SetContentHeight(350);
    EXPECT_FLOAT_EQ(view->offset(), 150);
    view->SetContentHeight(120);
    EXPECT_FLOAT_EQ(view->maxOffset(), 0);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    Drag(280, 100, 5);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    view->SetContentHeight(-5);  // a bad height is none
    EXPECT_FLOAT_EQ(view->contentHeight(), 0);
}

}  // namespace

namespace {

// A row of five 60-wide buttons in a view 200 wide: the finger moving left shows the later ones.
TEST(HorizontalScrollViewTest, ARowScrollsSidewaysAndBringsALaterEntryIntoView) {
    eng::Session session;
    session.RegisterScene(0, "Test", [](eng::Scene&) {});
    eng::Scene* scene = session.LoadScene(0);
    GameObject* area = scene->CreateRoot("Row");
    area->SetPosition(eng::CanvasToWorld({180, 320}));
    area->SetSize({200, 60});
    area->clipChildren = true;
    area->AddComponent<eng::Image>()->raycastTarget = true;
    GameObject* content = area->AddChild("Content");
    std::vector<GameObject*> entries;
    for (int n = 0; n < 5; ++n) {
        GameObject* o = content->AddChild("Entry" + std::to_string(n));
        o->SetPosition(eng::CanvasToWorld({110.0f + 70.0f * static_cast<float>(n), 320}));
        o->SetSize({60, 60});
        o->AddComponent<eng::Button>()->id = "entry." + std::to_string(n);
        entries.push_back(o);
    }
    auto* view = area->AddComponent<eng::ScrollView>();
    view->horizontal = true;
    view->SetContent(content);
    view->SetContentHeight(5 * 60 + 4 * 10);
    session.Step();
    EXPECT_FLOAT_EQ(view->maxOffset(), 140);
    session.input().QueuePointer({PointerEvent::Kind::Down, {250, 320}});
    session.input().QueuePointer({PointerEvent::Kind::Move, {200, 330}});
    session.Step();
    for (int i = 0; i < 5; ++i) session.Step();
    session.input().QueuePointer({PointerEvent::Kind::Up, {200, 330}});
    session.Step();
    EXPECT_FLOAT_EQ(view->offset(), 50);
    EXPECT_FLOAT_EQ(content->localPosition().x, -50);
    EXPECT_FLOAT_EQ(content->localPosition().y, 0);
    view->ScrollIntoView(entries[4]->CanvasRect());
    EXPECT_FLOAT_EQ(view->offset(), 140);
    EXPECT_TRUE(view->FullyVisible(entries[4]->CanvasRect()));
}

}  // namespace
