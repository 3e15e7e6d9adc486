/*
 * Runs the whole game scene against a temporary save directory and checks when tutorial hints
 * appear, where their bubble sits, and what is recorded about them. A request names a hint, a
 * delay and an object to point at; the test then steps the session past the delay and reads the
 * overlay, the player's hint states and the store on disk. Once a hint is up, its own button
 * appears after a further tap delay and passes the press on to the object beneath. Player stats
 * and time scale are globals, so tests that change them mid-run set them back themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/Tutorial.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::Location;
using korvun::Tutorial;
using testing_support::StepUntil;
using testing_support::TempDir;

// The game scene started directly, waiting in the main menu.
struct TutorialTest : ::testing::Test {
    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the directory must outlive the session using it.
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    // Not owned. It points into the running game, so each launch has to fetch it again.
    Tutorial* tutorial = nullptr;

    void SetUp() override { Launch(); }
    // Also serves as a restart: the directory stays the same, so a second call loads whatever the
    // previous run saved.
    void Launch() {
        // The old game must be gone before the new one is built. Assignment alone would construct
        // the second while the first still lives, and both use the same static instance pointers.
        game.reset();
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        ASSERT_GE(StepUntil(game->session(), [] { return korvun::MainMenu::instance->root->activeInHierarchy(); }), 0);
        tutorial = Tutorial::instance;
        ASSERT_NE(tutorial, nullptr);
    }
    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    const std::vector<uint8_t>& States() const { return Globals::playerStats.TutorialStates; }
    eng::GameObject* PlayButton() const { return korvun::MainMenu::instance->root->FindChild("menu.play"); }
    // An object to point at, at a world position.
    eng::GameObject* Pivot(eng::Vec3 at) {
        // The object goes into scene 1 of the running session, so this can be called only after a
        // launch.
        eng::GameObject* o = game->session().GetScene(1)->CreateRoot("TestPivot");
        o->SetSize({40, 40});
        o->SetPosition(at);
        return o;
    }
    // Hints count from 1 and the list from 0, so hint 3 is entry 2. A number outside the list
    // makes at() throw instead of reading past the end.
    eng::Button* Button(int hint) const { return tutorial->TutorialButtons.at(static_cast<size_t>(hint - 1)); }
    // A tap through the input path; returns what took it.
    eng::GameObject* TapAt(eng::Vec2 c) {
        eng::Session& s = game->session();
        // The target is looked up before the step, because the tap itself may hide the overlay and
        // change what lies on top at that point.
        eng::GameObject* hit = s.HitTest(c);
        s.input().QueuePointer({eng::PointerEvent::Kind::Down, c});
        s.input().QueuePointer({eng::PointerEvent::Kind::Up, c});
        game->Step();
        return hit;
    }
    // What the store holds on disk, read by a second store on the same directory.
    std::string StoredStates() const { return eng::KeyValueStore(dir.path()).GetString("TutorialStates"); }
    // Tiles need an active root to serve as pivots, since a hint whose object is inactive when its
    // wait ends is not shown.
    void ShowGrid() {
        korvun::AreaManager* am = korvun::AreaManager::instance;
        am->dungeonRoot->SetActive(true);
    }
};

TEST_F(TutorialTest, AHintIsRecordedAndSavedTheMomentItShowsAndNeverShowsAgain) {
    ASSERT_EQ(States().size(), static_cast<size_t>(Tutorial::kHints));
    tutorial->EvaluateAndShow(1, 0.5f, PlayButton());
    Run(0.6f);
    EXPECT_TRUE(tutorial->showing());
    EXPECT_EQ(tutorial->TutorialText->text(), eng::Localisation::Get("tutorial_01"));
    EXPECT_EQ(States()[0], 1);
    // The 1 is the third character although hint 1 is the first entry, so the stored text is not
    // one character per hint.
    EXPECT_EQ(StoredStates(), "001000000000000000000000000000000000");  // flushed at once

    // The player leaves without tapping; the next launch loads the record and shows nothing.
    Launch();
    EXPECT_EQ(States()[0], 1);
    tutorial->EvaluateAndShow(1, 0.5f, PlayButton());
    Run(1.0f);
    EXPECT_FALSE(tutorial->showing());
    EXPECT_FALSE(tutorial->root->activeSelf());
}

TEST_F(TutorialTest, HintsTwoAndFourShowNothingAndAreNeverRecorded) {
    ShowGrid();
    eng::GameObject* tile = korvun::AreaManager::instance->FindLocation(2, 2)->gameObject();
    // Each hint is asked for twice, so a first request that left some trace behind would show up
    // in the second round.
    for (int hint : {2, 4, 2, 4}) {
        tutorial->EvaluateAndShow(hint, 0.1f, tile);
        Run(0.3f);
        EXPECT_FALSE(tutorial->showing()) << hint;
        for (int n = 1; n <= Tutorial::kHints; ++n) EXPECT_FALSE(Button(n)->gameObject()->activeSelf()) << n;
    }
    EXPECT_EQ(States(), std::vector<uint8_t>(Tutorial::kHints, 0));
    // A hint 4 arriving while hint 3 waits leaves both unrecorded: hint 3 comes again next floor.
    tutorial->EvaluateAndShow(3, 0.5f, tile);
    Run(0.2f);
    tutorial->EvaluateAndShow(4, 0.1f, tile);
    // By now 0.8 s have passed since hint 3 was requested and 0.6 s since hint 4, so both delays
    // (0.5 and 0.1) are over and nothing is merely still pending.
    Run(0.6f);
    EXPECT_FALSE(tutorial->showing());
    EXPECT_EQ(States(), std::vector<uint8_t>(Tutorial::kHints, 0));
    EXPECT_EQ(StoredStates(), "");
}

// There is one current request, not a queue: the later call replaces the hint and its pivot, while
// the earlier wait still decides the moment of showing.
TEST_F(TutorialTest, ARequestDuringAnotherWaitIsShownAndMarkedWhenTheFirstWaitEnds) {
    ShowGrid();
    eng::GameObject* a = korvun::AreaManager::instance->FindLocation(1, 3)->gameObject();
    eng::GameObject* b = korvun::AreaManager::instance->FindLocation(2, 4)->gameObject();
    tutorial->EvaluateAndShow(3, 0.5f, a);
    Run(0.3f);
    tutorial->EvaluateAndShow(9, 0.5f, b);
    // 0.3 + 0.25 = 0.55 s is past the first wait's end at 0.5 s, but short of 0.8 s, where the
    // second would end.
    Run(0.25f);  // the first wait has ended, the second has not
    ASSERT_TRUE(tutorial->showing());
    EXPECT_EQ(tutorial->TutorialIndex, 9);
    EXPECT_EQ(tutorial->PivotObject, b);
    EXPECT_EQ(tutorial->TutorialText->text(), eng::Localisation::Get("tutorial_09"));
    EXPECT_EQ(States()[8], 1);
    // The replaced hint 3 stays unrecorded, so it can still be shown later.
    EXPECT_EQ(States()[2], 0);
    EXPECT_FLOAT_EQ(tutorial->TutorialFader->position().x, b->position().x);
}

TEST_F(TutorialTest, TheBubbleGoesAboveOrBelowThePivotAsEachHintSays) {
    ShowGrid();
    korvun::AreaManager* am = korvun::AreaManager::instance;
    const float unit = tutorial->cam.unit;
    struct Case {
        int hint;
        int row;  // -1: a plain object, not a tile
        // True when the bubble hangs below the pivot and its upper pointer is the visible one.
        bool flipped;
        // In camera units, added before the shift; its sign does not follow the side, as hint 1
        // hangs below with +0.28.
        float offset;
    };
    // The two hint 10 cases differ only in their row and pin the turning point: on row 5 the
    // bubble goes below the tile, on row 4 above it.
    for (Case c : {Case{10, 5, true, -0.2f}, Case{10, 4, false, 0.2f}, Case{11, 7, true, -0.2f}, Case{9, 0, false, 0.2f},
                   Case{1, -1, true, 0.28f}, Case{3, -1, false, 0.1f}, Case{5, -1, true, 0.1f}, Case{12, -1, true, 0.1f},
                   Case{6, -1, true, 0.1f}, Case{8, -1, true, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << "hint " << c.hint << " row " << c.row);
        tutorial->Hide();
        // A recorded hint never shows again, so without this reset the second hint 10 case would
        // fail.
        Globals::playerStats.TutorialStates.assign(Tutorial::kHints, 0);
        eng::GameObject* pivot = c.row >= 0 ? am->FindLocation(c.row, 2)->gameObject() : Pivot({10, -40, 0});
        tutorial->EvaluateAndShow(c.hint, 0, pivot);
        Run(0.05f);
        ASSERT_TRUE(tutorial->showing());
        const eng::Vec3 p = pivot->position();
        // For hint 10 on row 5 the bubble is expected at (-0.2 - YShift) units from the pivot, on
        // row 4 at (0.2 + YShift).
        const float shift = c.flipped ? -tutorial->YShift : tutorial->YShift;
        EXPECT_NEAR(tutorial->Dialog->position().y, p.y + (c.offset + shift) * unit, 1e-3f);
        EXPECT_EQ(tutorial->DialogPointerUpper->activeSelf(), c.flipped);
        EXPECT_EQ(tutorial->DialogPointerBottom->activeSelf(), !c.flipped);
        EXPECT_NEAR(tutorial->DialogPointerUpper->position().x, p.x, 1e-3f);
        EXPECT_NEAR(tutorial->DialogPointerBottom->position().x, p.x, 1e-3f);
        EXPECT_EQ(tutorial->Buttons->position(), p);
        EXPECT_EQ(tutorial->TutorialFader->position(), p);
    }
}

TEST_F(TutorialTest, TheBubbleKeepsItsDistanceFromTheScreenEdges) {
    // Half the canvas is made 3.5 units wide, so the cases can be written in round units. The
    // bubble's centre is held within 2.25, which is 1.25 short of either edge.
    tutorial->cam.unit = eng::kCanvasWidth * 0.5f / 3.5f;  // the screen's left edge at -3.5
    const float unit = tutorial->cam.unit;
    struct Case {
        float pivotX, bubbleX;
    };
    for (Case c : {Case{-2.9f, -2.25f}, Case{2.9f, 2.25f}, Case{-2.25f, -2.25f}, Case{-1.0f, -1.0f}, Case{0, 0},
                   Case{3.4f, 2.25f}}) {
        SCOPED_TRACE(c.pivotX);
        tutorial->Hide();
        Globals::playerStats.TutorialStates.assign(Tutorial::kHints, 0);
        tutorial->EvaluateAndShow(1, 0, Pivot({c.pivotX * unit, 0, 0}));
        Run(0.05f);
        ASSERT_TRUE(tutorial->showing());
        EXPECT_NEAR(tutorial->Dialog->position().x / unit, c.bubbleX, 1e-4f);
        // The pointer is not held back with the bubble: for a pivot at 3.4 the bubble stops at
        // 2.25 while the pointer stays at 3.4, still marking the object.
        EXPECT_NEAR(tutorial->DialogPointerBottom->position().x / unit, c.pivotX, 1e-4f);
    }
}

TEST_F(TutorialTest, DelaysCountRealTimeAndTheButtonWaitsItsTapDelay) {
    eng::GameObject* play = PlayButton();
    eng::Time::timeScale = 0;  // a paused game still shows its hints
    tutorial->EvaluateAndShow(1, 0.5f, play);
    // The overlay is active from the request on, before the hint itself is showing.
    EXPECT_TRUE(tutorial->root->activeSelf());
    Run(0.45f);
    EXPECT_FALSE(tutorial->showing());
    Run(0.1f);
    EXPECT_TRUE(tutorial->showing());
    EXPECT_FALSE(Button(1)->gameObject()->activeSelf());
    EXPECT_TRUE(tutorial->InteractableImg->enabled());
    // Meanwhile the overlay takes taps: the play button underneath is not pressed.
    EXPECT_NE(TapAt(play->CanvasRect().Center()), play);
    EXPECT_EQ(Globals::actualDungeon, 0);
    // About 0.55 s had passed when the hint was seen, so this reaches roughly TapDelay + 0.45 s,
    // just before the button is due at TapDelay + 0.5 s. The next 0.1 s crosses that point.
    Run(tutorial->TapDelay - 0.1f);
    EXPECT_FALSE(Button(1)->gameObject()->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(Button(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Button(1)->interactable);
    EXPECT_FALSE(tutorial->InteractableImg->enabled());
    for (int n = 2; n <= Tutorial::kHints; ++n) EXPECT_FALSE(Button(n)->gameObject()->activeSelf()) << n;
    // The scale is static and would carry over into later tests. The checks above are all EXPECT,
    // so a failed one does not skip this line.
    eng::Time::timeScale = 1;
}

TEST_F(TutorialTest, HintOnesButtonPressesThePlayButton) {
    eng::GameObject* play = PlayButton();
    tutorial->EvaluateAndShow(1, 0.5f, play);
    Run(0.5f + tutorial->TapDelay + 0.1f);
    // The hint's button lies over its pivot, so a tap at the play button's centre lands on the
    // hint's button instead.
    EXPECT_EQ(TapAt(play->CanvasRect().Center()), Button(1)->gameObject());
    EXPECT_FALSE(tutorial->showing());
    // Pressing play opens the dungeon list.
    ASSERT_TRUE(korvun::SelectDungeon::instance && korvun::SelectDungeon::instance->menuWindow);
    EXPECT_TRUE(korvun::SelectDungeon::instance->menuWindow->isOpen());
}

TEST_F(TutorialTest, TheFloorsFirstHintPointsAboveTheEntranceAndItsButtonRevealsThatTile) {
    Globals::playerStats.LegalNoticeShown = true;
    Run(1.1f);  // the grid hides itself after its first second
    auto& areas = korvun::MainMenu::instance->menuAreas;
    korvun::GameManager::instance->StartGame(1, &areas.at(0).area->LocationDefinitions.at(0));
    ASSERT_GE(StepUntil(game->session(), [this] { return tutorial->showing(); }, 600), 0);
    ASSERT_EQ(tutorial->TutorialIndex, 3);
    const Location* entrance = Globals::EntranceLocation;
    ASSERT_NE(entrance, nullptr);
    Location* next = tutorial->PivotObject->GetComponent<Location>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->row, entrance->row + 1);
    EXPECT_EQ(next->column, entrance->column);
    // Checked before the tap so that the later change to shown can only come from pressing the
    // hint's button.
    EXPECT_EQ(next->state, Location::State::enabled);
    EXPECT_FALSE(tutorial->DialogPointerUpper->activeSelf());  // the bubble sits above the tile

    Run(tutorial->TapDelay + 0.1f);
    EXPECT_EQ(TapAt(next->gameObject()->CanvasRect().Center()), Button(3)->gameObject());
    EXPECT_FALSE(tutorial->showing());
    EXPECT_EQ(next->state, Location::State::shown);
    EXPECT_EQ(States()[2], 1);
}

TEST_F(TutorialTest, RequestsForUnknownHintsOrWithoutAnObjectShowNothing) {
    // These are the numbers just outside the valid range 1 to kHints, on both sides, given with a
    // valid object so that only the number can be the reason for refusal.
    for (int hint : {0, -1, Tutorial::kHints + 1}) tutorial->EvaluateAndShow(hint, 0, PlayButton());
    tutorial->EvaluateAndShow(5, 0, nullptr);
    Run(0.2f);
    EXPECT_FALSE(tutorial->showing());
    EXPECT_EQ(States(), std::vector<uint8_t>(Tutorial::kHints, 0));
    // A pivot that left the screen during the wait is not pointed at; the hint stays unseen.
    eng::GameObject* gone = Pivot({0, 0, 0});
    tutorial->EvaluateAndShow(1, 0.3f, gone);
    // Deactivated only after the request was made, so a check at the call alone would not catch
    // it: the pivot has to be looked at again when the wait ends.
    gone->SetActive(false);
    Run(0.5f);
    EXPECT_FALSE(tutorial->showing());
    EXPECT_EQ(States()[0], 0);
}

}  // namespace
