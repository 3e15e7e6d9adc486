/*
 * Checks the start of a run and the fixed parts of the dungeon scene on a real session stepped
 * frame by frame. Scene 0 is the loading screen and leads on to scene 1, the game; tests that need
 * no launch start in scene 1 directly. Objects are reached through static instances, so a session
 * has to exist, and mostly to have stepped, before they are read. Player data and the clock are
 * static too and outlive a session. Timings are counted in frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/combat/InGameMenu.h"
#include "game/core/Calculations.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/flow/Loading.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/economy/ShopSlot.h"
#include "game/scenes/GameSession.h"
#include "game/ui/LegalNotice.h"
#include "game/ui/DungeonsListItem.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SelectDungeon.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using testing_support::StepUntil;
using testing_support::TempDir;

// The scene number picks where the session starts: 0 goes through the loading screen, 1 opens the
// game itself.
korvun::GameSessionOptions Options(const TempDir& dir, int scene) { return testing_support::GameOptions(dir, 1, scene); }

// Used as a StepUntil condition from the first frame of a launch, when the main menu may not exist
// yet, so the instance is tested before its root is followed.
bool MenuShown() { return korvun::MainMenu::instance && korvun::MainMenu::instance->root->activeInHierarchy(); }
// Follows the game manager without a null check, so call it once the game scene is up.
korvun::LegalNotice* Legal() { return korvun::GameManager::instance->LegalNoticeWindow; }

TEST(PlayerRecordTest, AFreshInstallLoadsTheDefaults) {
    TempDir dir;
    korvun::GameSession game(Options(dir, 0));
    // The record is read after the menu has appeared; reading it sooner could see what an earlier
    // test left in the static.
    ASSERT_GE(StepUntil(game.session(), MenuShown), 0);
    const korvun::PlayerStats& p = Globals::playerStats;
    EXPECT_EQ(p.selectedChar, 1);
    EXPECT_EQ(p.unlockedCharacter, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(p.gold, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(p.level, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(p.HP, (std::vector<int32_t>{45, 40, 35, 30}));
    EXPECT_EQ(p.strength, (std::vector<int32_t>{3, 3, 3, 3}));
    EXPECT_EQ(p.initiative, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_TRUE(p.sounds);
    EXPECT_TRUE(p.music);
    EXPECT_FALSE(p.LegalNoticeShown);
    EXPECT_EQ(p.finishedDungeon.size(), 5u);
    // A new record before loading keeps the declared zeros.
    korvun::PlayerStats fresh;
    EXPECT_EQ(fresh.level, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(fresh.lastTreasureGeneration.Ticks(), 0);
}

TEST(PlayerRecordTest, GoldWatchAdIsQuantityPlusBonusOfTheFirstOffer) {
    TempDir dir;
    korvun::GameSession game(Options(dir, 1));
    // The sum comes from the offer at index 0, so changing that slot is enough: 100 + 20 gives
    // 120.
    korvun::ShopSlot* slot = korvun::ObjectLinks::instance->goldOffers.at(0);
    slot->itemQuantity = 100;
    slot->bonus = 20;
    EXPECT_EQ(Globals::goldWatchAd(), 120);
}

TEST(PlayerRecordTest, GameTextsAndPickedKeys) {
    EXPECT_EQ(korvun::GameTexts::GetText(0), "Finished");
    Globals::Reset();
    EXPECT_TRUE(Globals::PickedKeys.empty());
    // Emptying the list must leave room reserved for at least ten keys.
    EXPECT_GE(Globals::PickedKeys.capacity(), 10u);
}

// The grid as the game scene builds it: 3 x 3 sectors of 8 x 6 tiles.
struct GridTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    korvun::AreaManager* am = nullptr;
    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(Options(dir, 1));
        game->Step();
        // Read after the first step, once the scene's objects are in place.
        am = korvun::AreaManager::instance;
    }
    // Local positions, so distances between tiles do not depend on how far the content has been
    // scrolled.
    eng::Vec3 At(int r, int c) { return am->FindLocation(r, c)->gameObject()->localPosition(); }
};

TEST_F(GridTest, BuildsEveryTileOverlayAndSector) {
    // 3 bands of 8 rows make 24 and 3 sectors of 6 columns make 18, so there are 24 * 18 = 432
    // tiles with one overlay apiece. Nine sectors in a chain need 8 bridges.
    EXPECT_EQ(am->TotalRows(), 24);
    EXPECT_EQ(am->TotalCollumns(), 18);
    EXPECT_EQ(am->locationItemsList.size(), 432u);
    EXPECT_EQ(am->dungeonRoot->children().size(), 432u);
    ASSERT_EQ(Globals::Sectors.size(), 9u);
    EXPECT_EQ(Globals::TileWidth, 150.0f);
    EXPECT_EQ(Globals::GapBetweenRows, 50.0f);
    EXPECT_EQ(am->BridgeRoot->children().size(), 8u);
}

TEST_F(GridTest, SectorNumbersAndStarts) {
    struct Case {
        int row, column, sector;
    };
    // The number is row / 8 * 3 + column / 6 in whole numbers: (8, 0) gives 3 and (23, 17) gives 2
    // * 3 + 2 = 8. It is checked both as calculated and as stored in the tile, since the two must
    // agree.
    for (Case c : {Case{0, 0, 0}, Case{0, 6, 1}, Case{0, 17, 2}, Case{8, 0, 3}, Case{23, 17, 8}}) {
        EXPECT_EQ(korvun::Calculations::GetSector(c.row, c.column), c.sector) << c.row << "," << c.column;
        EXPECT_EQ(am->FindLocation(c.row, c.column)->Sector, c.sector);
    }
    const korvun::Sector* s1 = Globals::Sectors[1];
    EXPECT_EQ(s1->StartingRow, 0);
    EXPECT_EQ(s1->StartingCollumn, 6);
    EXPECT_EQ(Globals::Sectors[4]->StartingRow, 8);
    EXPECT_EQ(s1->BridgeToTheLeft, Globals::Sectors[0]->BridgeToTheRight);
    EXPECT_EQ(s1->BridgeToTheRight, Globals::Sectors[2]->BridgeToTheLeft);
    EXPECT_EQ(Globals::Sectors[0]->BridgeToTheLeft, nullptr);
    EXPECT_EQ(Globals::Sectors[8]->BridgeToTheRight, nullptr);
    // Bridges join consecutive numbers, also across the end of a band.
    EXPECT_EQ(Globals::Sectors[2]->BridgeToTheRight, Globals::Sectors[3]->BridgeToTheLeft);
    // Sector 4 is the middle one, so its first tile is row 8, column 6. The start getters follow
    // whatever sector is set here.
    Globals::ActualSector = Globals::Sectors[4];
    EXPECT_EQ(Globals::ActualStartingRow(), 8);
    EXPECT_EQ(Globals::ActualStartingColumn(), 6);
}

TEST_F(GridTest, WallsOnlyAtSectorEdgesWithMirroredPictures) {
    // Tile (0, 5) is the bottom right corner of sector 0: column 5 is the last of its six, and row
    // 0 is the lowest because y grows with the row.
    const korvun::Location* t05 = am->FindLocation(0, 5);
    ASSERT_NE(t05->wallRight, nullptr);
    ASSERT_NE(t05->wallBottom, nullptr);
    EXPECT_EQ(t05->wallLeft, nullptr);
    EXPECT_LT(t05->wallRight->rt->localScale().x, 0);
    EXPECT_LT(t05->wallBottom->rt->localScale().y, 0);
    EXPECT_FLOAT_EQ(t05->wallBottom->rt->localRotation(), 90);
    const korvun::Location* t00 = am->FindLocation(0, 0);
    ASSERT_NE(t00->wallLeft, nullptr);
    ASSERT_NE(t00->wallBottom, nullptr);
    EXPECT_GT(t00->wallBottom->rt->localScale().y, 0);
    EXPECT_GT(t00->wallLeft->rt->localScale().x, 0);
    // Row 7 is the top of the band, yet column 3 gets no upper wall.
    const korvun::Location* t73 = am->FindLocation(7, 3);
    EXPECT_EQ(t73->wallLeft, nullptr);
    EXPECT_EQ(t73->wallRight, nullptr);
    EXPECT_EQ(t73->wallBottom, nullptr);
    EXPECT_EQ(t73->wallUp, nullptr);
    EXPECT_NE(am->FindLocation(8, 2)->wallBottom, nullptr);  // bottom row of the second band
    // Left wall half a tile plus half a wall to the left of its tile.
    EXPECT_FLOAT_EQ(t00->wallLeft->gameObject()->localPosition().x, At(0, 0).x - 75 - 10);
    // 85 is half a tile, 75, plus half a wall, 10.
    EXPECT_FLOAT_EQ(t05->wallBottom->gameObject()->localPosition().y, At(0, 5).y - 85);
}

TEST_F(GridTest, PitchAndGapsBetweenSectors) {
    EXPECT_FLOAT_EQ(At(0, 6).x - At(0, 5).x, 150 + 50);
    EXPECT_FLOAT_EQ(At(0, 5).x - At(0, 4).x, 150);
    EXPECT_FLOAT_EQ(At(8, 0).y - At(7, 0).y, 150 + 50);
    EXPECT_FLOAT_EQ(At(7, 0).y - At(6, 0).y, 150);
    // Row 23 sits at y = 0 and lower rows go negative, so row 0 ends at -(23 * 150 + 2 * 50) =
    // -3550.
    EXPECT_FLOAT_EQ(At(23, 0).y, 0);  // laid from the top row down
}

TEST_F(GridTest, SectorPositionsCentreEachSector) {
    struct Case {
        int sector;
        float x, y;
    };
    // W = 150, AW = 900, AH = 1200, gaps 50.
    for (Case c : {Case{0, -375, 525}, Case{1, -1325, 525}, Case{2, -2275, 525}, Case{3, -375, -725},
                   Case{8, -2275, -1975}}) {
        eng::Vec2 p = korvun::Calculations::GetSectorPosition(c.sector);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.sector;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.sector;
    }
    // On screen the sector's middle lands on the view's centre.
    Globals::ActualSector = Globals::Sectors[1];
    am->RefreshSectorPosition(Globals::ActualSector);
    // Sector 1 covers rows 0 to 7 and columns 6 to 11, so its middle is at row 3.5, column 8.5. No
    // tile lies there; the average of (3, 8) and (4, 9) does.
    eng::Vec3 a = am->FindLocation(3, 8)->gameObject()->position();
    eng::Vec3 b = am->FindLocation(4, 9)->gameObject()->position();
    eng::Vec3 view = am->ContentRT->parent()->parent()->parent()->position();
    EXPECT_NEAR((a.x + b.x) * 0.5f, view.x, 0.01);
    EXPECT_NEAR((a.y + b.y) * 0.5f, view.y, 0.01);
}

TEST_F(GridTest, HiddenOneSecondAfterBuildingAndNoScrollBetweenPivots) {
    EXPECT_TRUE(am->dungeonRoot->activeSelf());
    // The grid was built in the step made by SetUp, so the count starts after it: still visible
    // after 59 more frames, hidden after the 60th.
    for (int i = 0; i < 59; ++i) game->Step();
    EXPECT_TRUE(am->dungeonRoot->activeSelf());
    game->Step();
    for (eng::GameObject* root : {am->dungeonRoot, am->locationItemsRoot, am->WallsRoot, am->BridgeRoot, am->KeysRoot})
        EXPECT_FALSE(root->activeSelf());
    Globals::ActualSector = Globals::Sectors[0];
    am->RefreshSectorPosition(Globals::ActualSector);
    eng::Vec3 before = am->ContentRT->position();
    am->VerticalScroll(am->FindLocation(3, 2));
    // A scroll runs over later frames while this component is enabled, so an unchanged position
    // alone would not show that none had been started.
    EXPECT_FALSE(am->verticalMoveToLocation->enabled());
    EXPECT_EQ(am->ContentRT->position(), before);
}

TEST_F(GridTest, OverlaysAreHandedOutUntilNoneIsFree) {
    for (korvun::LocationItems* items : am->locationItemsList) items->SetAssigned(true);
    EXPECT_EQ(am->GetLocationItem(), nullptr);
    // With a single free overlay the search has to pass over the five taken ones before it; after
    // the reset it is back at the first in the list.
    am->locationItemsList[5]->SetAssigned(false);
    EXPECT_EQ(am->GetLocationItem(), am->locationItemsList[5]);
    am->ResetLocationitems();
    EXPECT_EQ(am->GetLocationItem(), am->locationItemsList[0]);
}

// Fades on the game scene's all-screen fader.
struct FaderTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    korvun::Fader* fader = nullptr;
    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(Options(dir, 1));
        game->Step();
        fader = korvun::GameManager::instance->gameFader;
    }
};

TEST_F(FaderTest, CallbackRunsOneFrameAfterFullDarkness) {
    int calls = 0;
    int64_t darkAt = -1, calledAt = -1;
    fader->Go(true, 1.0f, 0.5f, [&] {
        ++calls;
        calledAt = eng::Time::frameCount;
    });
    // Starting a fade sets the alpha at once, before any frame has run.
    EXPECT_FLOAT_EQ(fader->alpha, 0);
    // The fade takes 30 frames and the callback one more; the remaining steps would reveal a
    // second call.
    for (int i = 0; i < 40; ++i) {
        game->Step();
        // Keeps the first fully dark frame, since the picture stays dark afterwards and later
        // frames would overwrite it.
        if (darkAt < 0 && fader->fader->color().a >= 1.0f) darkAt = eng::Time::frameCount;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, darkAt + 1);
    EXPECT_EQ(calledAt - (darkAt - 30), 31);  // 0.5 s is 30 frames
    EXPECT_TRUE(fader->gameObject()->activeSelf());  // stays up, dark
}

TEST_F(FaderTest, ASecondGoReplacesTheFirstAndZeroDurationEndsAtOnce) {
    int first = 0, second = 0;
    fader->Go(true, 1.0f, 0.5f, [&] { ++first; });
    game->Step();
    fader->Go(false, 1.0f, 0.0f, [&] { ++second; });
    game->Step();
    EXPECT_TRUE(fader->finished);
    EXPECT_FLOAT_EQ(fader->alpha, 0);
    game->Step();
    // Longer than the 30 frames the first fade would have needed, so its callback would show up
    // here if the second call had not dropped it.
    for (int i = 0; i < 60; ++i) game->Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(fader->gameObject()->activeSelf());  // cleared faders get out of the way
}

TEST_F(FaderTest, BlockInputCatchesTouchesWhileInvisible) {
    // Swaps the fixture's fader for the one that covers the whole screen, which is what input
    // blocking relies on.
    fader = korvun::GameManager::instance->allScreenFader;
    for (int i = 0; i < 70; ++i) game->Step();  // the start-up fade has cleared
    EXPECT_FALSE(fader->gameObject()->activeSelf());
    fader->BlockInput();
    // The hit test has to return the fader although nothing of it can be seen; unblocking gives
    // the same point back to whatever lies below.
    EXPECT_EQ(game->session().HitTest({180, 320}), fader->gameObject());
    fader->UnblockInput();
    EXPECT_NE(game->session().HitTest({180, 320}), fader->gameObject());
}

// The launch through the loading screen, with scene 1 loading fast or slowly.
int FramesFromLoadToFadeIn(int loadFrames) {
    TempDir dir;
    korvun::GameSession game(Options(dir, 0));
    eng::Session& s = game.session();
    // Set before the first step, so that it is in force when the loading screen asks for scene 1.
    s.sceneLoadFrames = loadFrames;
    korvun::Loading* loading = s.GetScene(0)->roots()[0]->GetComponent<korvun::Loading>();
    // The load is asked for once the loading fader has finished clearing.
    int cleared = StepUntil(s, [&] { return Globals::usedLoadingScreen && !loading->faderStart->enabled(); });
    EXPECT_GE(cleared, 0);
    const int64_t requestFrame = eng::Time::frameCount + 1;
    // The same fader first clears and later darkens the screen, so being enabled is not enough: an
    // end alpha of 1 marks the second fade.
    int fadeIn = StepUntil(s, [&] { return loading->faderStart->enabled() && loading->faderStart->endAlpha == 1.0f; });
    EXPECT_TRUE(loading->sceneLoaded);
    // A wait that timed out adds 100000, which puts the result far outside the tolerance of either
    // caller.
    return static_cast<int>(eng::Time::frameCount - requestFrame) + (fadeIn < 0 ? 100000 : 0);
}

TEST(LoadingTest, StaysTwoSecondsWhenTheSceneLoadsFast) { EXPECT_NEAR(FramesFromLoadToFadeIn(1), 120, 1); }

// The two seconds are a minimum and not an extra: a load of 200 frames ends the wait at about 200,
// not 320.
TEST(LoadingTest, StaysUntilASlowLoadHasFinished) { EXPECT_NEAR(FramesFromLoadToFadeIn(200), 200, 2); }

TEST(LoadingTest, PlayedIntroStartsLoadingAtOnce) {
    TempDir dir;
    {
        // The store is flushed and closed before the session opens the same directory, so the
        // launch finds the value on disk.
        eng::KeyValueStore store(dir.path());
        store.SetInt("IntroPlayed", 1);
        store.Flush();
    }
    korvun::GameSession game(Options(dir, 0));
    game.Step();
    EXPECT_TRUE(Globals::usedLoadingScreen);
}

TEST(LaunchTest, LegalNoticeHalfASecondOfRealTimeAfterInit) {
    TempDir dir;
    korvun::GameSession game(Options(dir, 0));
    eng::Session& s = game.session();
    ASSERT_GE(StepUntil(s, MenuShown), 0);
    // Init has run this frame; time standing still does not hold the notice back.
    eng::Time::timeScale = 0;
    int frames = StepUntil(s, [] { return Legal()->shown(); });
    // The time scale is static and would stand still for later tests too, so it is put back before
    // the checks.
    eng::Time::timeScale = 1;
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(s.GetScene(0), nullptr);  // the loading scene is gone
    EXPECT_EQ(korvun::GameManager::instance->immortals(), nullptr);  // the loading scene made the survivors
}

TEST(LaunchTest, StartedDirectlyTheGameLoadsTheRecordAndMakesTheSurvivors) {
    TempDir dir;
    {
        eng::KeyValueStore store(dir.path());
        store.SetInt("LegalNoticeShown", 1);
        // Keys count heroes from 1 and the vector from 0, so HP2 arrives in HP[1].
        store.SetInt("HP2", 77);
        store.Flush();
    }
    korvun::GameSession game(Options(dir, 1));
    game.Step();
    EXPECT_FALSE(Globals::usedLoadingScreen);
    EXPECT_EQ(Globals::playerStats.HP[1], 77);
    ASSERT_NE(korvun::GameManager::instance->immortals(), nullptr);
    EXPECT_EQ(korvun::GameManager::instance->immortals()->scene()->index, -1);  // survives scene loads
    // Twice the 30 frames after which the notice would otherwise appear.
    for (int i = 0; i < 60; ++i) game.Step();
    EXPECT_FALSE(Legal()->shown());  // accepted before: no notice
}

TEST(LaunchTest, AcceptingTheNoticeIsSavedAndRejectingQuits) {
    TempDir dir;
    {
        korvun::GameSession game(Options(dir, 1));
        eng::Session& s = game.session();
        ASSERT_GE(StepUntil(s, [] { return Legal()->shown(); }), 0);
        Legal()->Reject();
        // Rejecting just raises a request to quit; the session keeps running, so the same notice
        // can still be accepted below.
        EXPECT_TRUE(s.quitRequested());
        EXPECT_FALSE(Globals::playerStats.LegalNoticeShown);
        Legal()->Accept();
        EXPECT_FALSE(Legal()->shown());
    }
    // Opened after the inner block has destroyed the session, so the value comes from what was
    // saved and not from memory.
    eng::KeyValueStore store(dir.path());
    EXPECT_EQ(store.GetInt("LegalNoticeShown"), 1);
}

TEST(LaunchTest, BackKeyQuitsOnlyInTheMainMenu) {
    TempDir dir;
    korvun::GameSession game(Options(dir, 1));
    eng::Session& s = game.session();
    ASSERT_GE(StepUntil(s, [] { return Legal()->shown(); }), 0);
    Legal()->Accept();
    korvun::SelectDungeon::instance->Show();
    korvun::SelectDungeon::instance->dungeonsList.at(0)->GoPlay();
    // Pressed right after the dungeon was chosen, while the change of screens is still under way;
    // the next press comes with the dungeon's own menu up.
    s.input().QueueBack();
    s.Step();
    EXPECT_FALSE(s.quitRequested());
    ASSERT_GE(StepUntil(s, [] { return korvun::InGameMenu::instance->root->activeInHierarchy(); }), 0);
    s.input().QueueBack();
    s.Step();
    EXPECT_FALSE(s.quitRequested());
    korvun::GameManager::instance->FinishGame();
    // Leaving a dungeon takes some frames, and the key quits once the main menu is active again.
    ASSERT_GE(StepUntil(s, MenuShown), 0);
    s.input().QueueBack();
    s.Step();
    EXPECT_TRUE(s.quitRequested());
}

}  // namespace
