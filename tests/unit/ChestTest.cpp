#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/input/Input.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "game/anim/FadeScaleMove.h"
#include "game/combat/InGameMenu.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/DailyReward.h"
#include "game/economy/Equipment.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::LoadSave;
using korvun::TreasureManager;
using testing_support::StepUntil;
using testing_support::TempDir;

int Sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// The game scene with the first hero on the last floor of dungeon 1, never finished, whose chest
// hands out a test weapon (index 3) that nobody wears yet.
struct ChestTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    TreasureManager* tm = nullptr;
    korvun::Equipment weapon;
    korvun::LocationDef* def = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 11));
        game->Step();
        Run(2);  // past the start-up fade, which takes every tap
        tm = TreasureManager::instance;
        auto& areas = korvun::MainMenu::instance->menuAreas;
        Globals::actualMenuArea = &areas.at(0);
        def = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
        Globals::ActualLocationDef = def;
        Globals::actualDungeon = 1;
        Globals::actualDungeonFloor = def->Floors();
        korvun::PlayerStats& ps = Globals::playerStats;
        ps.selectedChar = 1;
        ps.finishedDungeon.assign(5, 0);
        ps.doubleGold = false;
        ps.equipmentLevels.assign(3, 0);
        ps.equippedWeapon.assign(4, 0);
        weapon.index = 3;
        weapon.equipmentType = korvun::Equipment::EquipmentType::weapon;
        weapon.description = "Test_sword";
        weapon.EquipmentSprite = {"emoji:🗡️"};
        def->FoundEquipment = &weapon;
        // Out of the way, so that a dungeon left for the menu shows.
        korvun::MainMenu::instance->root->SetActive(false);
    }
    void TearDown() override { def->FoundEquipment = nullptr; }

    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    // A tap through the input path on the full-screen button, away from the chest.
    void Tap() {
        game->session().input().QueuePointer({eng::PointerEvent::Kind::Down, {180, 320}});
        game->session().input().QueuePointer({eng::PointerEvent::Kind::Up, {180, 320}});
        game->Step();
    }
    bool Ready() const { return tm->allScreenButton->interactable && tm->chestPickingButton->interactable; }
    // Taps once the chest takes taps again, and waits for the stage to settle.
    void TapWhenReady() {
        ASSERT_GE(StepUntil(game->session(), [&] { return Ready(); }), 0) << "stage " << tm->chestTapped;
        Tap();
    }
    korvun::Treasure* DungeonChest() const { return game->areas().treasures->Find("chest"); }
    void OpenDungeonChest() {
        korvun::Location* tile = korvun::AreaManager::instance->FindLocation(0, 0);
        tm->PickChest(tile, DungeonChest(), {});
        ASSERT_TRUE(tm->chestShown());
        ASSERT_GE(StepUntil(game->session(), [&] { return Ready(); }), 0);
    }
};

TEST_F(ChestTest, AnUnownedDungeonEquipmentIsPaidFirstThenGemsMaterialsGoldAndTheDungeonEnds) {
    korvun::PlayerStats& ps = Globals::playerStats;
    OpenDungeonChest();
    EXPECT_FALSE(tm->dailyReward);
    EXPECT_EQ(tm->chestTapped, -1);
    EXPECT_EQ(tm->EquipmentInChest, &weapon);

    const int gems = Sum(ps.gems), materials = Sum(ps.materials), gold = ps.gold[0];
    TapWhenReady();  // equipment
    EXPECT_EQ(ps.equipmentLevels[2], 1);
    EXPECT_EQ(ps.equippedWeapon[0], 3);  // the empty slot takes it
    EXPECT_EQ(LoadSave::GetInt("NewWeaponFound1", 0), 1);
    EXPECT_EQ(Sum(ps.gems), gems);
    // The found item's window comes over the chest, which waits under it.
    korvun::NewEquipmentFound* found = korvun::ObjectLinks::instance->newEquipmentFound;
    ASSERT_TRUE(found->shown);
    EXPECT_EQ(found->equipment, &weapon);
    EXPECT_EQ(found->messageText, korvun::NewEquipmentFound::NameOf(&weapon));
    // The banner under it names the item too, not a missing "_low" key.
    ASSERT_NE(tm->equipmentRewardText, nullptr);
    EXPECT_EQ(tm->equipmentRewardText->text(), eng::Localisation::Get("UI_new") + " " + korvun::NewEquipmentFound::NameOf(&weapon));
    TapWhenReady();
    EXPECT_EQ(tm->chestTapped, 0);
    EXPECT_EQ(Sum(ps.gems), gems);
    found->Hide();
    Run(0.6f);  // the window fades out
    TapWhenReady();  // gems: a first time pays 6 to 17
    EXPECT_GE(Sum(ps.gems) - gems, 6);
    EXPECT_LE(Sum(ps.gems) - gems, 17);
    EXPECT_EQ(Sum(ps.materials), materials);
    TapWhenReady();  // materials: 2 to 5
    EXPECT_GE(Sum(ps.materials) - materials, 2);
    EXPECT_LE(Sum(ps.materials) - materials, 5);
    EXPECT_EQ(ps.gold[0], gold);
    TapWhenReady();  // gold
    EXPECT_GT(ps.gold[0], gold);
    EXPECT_EQ(ps.finishedDungeon[0], 0);
    TapWhenReady();  // close
    EXPECT_EQ(ps.finishedDungeon[0], 1);
    EXPECT_EQ(tm->chestTapped, 4);

    // Everything paid is in the store.
    std::vector<int32_t> stored;
    auto anyIndex = [](int32_t) { return true; };
    LoadSave::LoadIndexedArray(static_cast<int32_t>(ps.gems.size()), anyIndex, stored, "Gems");
    EXPECT_EQ(stored, ps.gems);
    LoadSave::LoadIndexedArray(static_cast<int32_t>(ps.materials.size()), anyIndex, stored, "Materials");
    EXPECT_EQ(stored, ps.materials);
    LoadSave::LoadIndexedArray(3, anyIndex, stored, "EquipmentLevels");
    EXPECT_EQ(stored, (std::vector<int32_t>{0, 0, 1}));

    // The chest goes back to its tile, the screen closes and the dungeon is left for the menu.
    ASSERT_GE(StepUntil(game->session(), [&] { return !tm->chestShown(); }), 0);
    ASSERT_GE(StepUntil(game->session(), [] { return korvun::MainMenu::instance->root->activeSelf(); }, 600), 0);
}

TEST_F(ChestTest, OwnedEquipmentOrTheDailyChestStartAtTheGems) {
    struct Case {
        const char* name;
        bool daily;
        int level;
    } cases[] = {{"dungeon chest, equipment owned", false, 1}, {"daily chest, equipment unowned", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Globals::playerStats.equipmentLevels.assign(3, 0);
        Globals::playerStats.equipmentLevels[2] = c.level;
        if (c.daily) {
            tm->PickDailyRewardChest();
            ASSERT_GE(StepUntil(game->session(), [&] { return Ready(); }), 0);
        } else {
            OpenDungeonChest();
        }
        EXPECT_EQ(tm->dailyReward, c.daily);
        EXPECT_EQ(tm->chestTapped, 0);
        EXPECT_EQ(tm->EquipmentInChest, nullptr);
        const int gems = Sum(Globals::playerStats.gems);
        TapWhenReady();
        EXPECT_GT(Sum(Globals::playerStats.gems), gems);
        EXPECT_EQ(Globals::playerStats.equipmentLevels[2], c.level);
        EXPECT_EQ(LoadSave::GetInt("NewWeaponFound1", 0), 0);
        // Finish without closing: the next chest starts afresh.
        tm->chestPickingWindow->Hide(0);
        Run(0.5f);
    }
}

TEST_F(ChestTest, TheDailyChestNeverFinishesTheDungeonAndHandsBackToTheDailyReward) {
    korvun::DailyReward* daily = korvun::DailyReward::instance;
    ASSERT_NE(daily, nullptr);
    daily->LockUnlock(false);
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.lastTreasureGeneration = eng::Clock::Now();  // as taking the reward does
    EXPECT_FALSE(daily->locked());  // the lock starts only when the chest closes

    tm->PickDailyRewardChest();
    for (int i = 0; i < 4; ++i) TapWhenReady();
    EXPECT_EQ(ps.finishedDungeon[0], 0);
    EXPECT_FALSE(daily->locked());
    ASSERT_GE(StepUntil(game->session(), [&] { return !tm->chestShown(); }), 0);
    EXPECT_TRUE(daily->locked());
    EXPECT_EQ(ps.finishedDungeon[0], 0);
    EXPECT_EQ(ps.equipmentLevels[2], 0);
    // No fade out of a dungeon follows.
    Run(2);
    EXPECT_FALSE(korvun::MainMenu::instance->root->activeSelf());
}

TEST_F(ChestTest, TapsDuringAStageAndUpTo03SecondsAfterItsRewardArrivesAreIgnored) {
    Globals::playerStats.equipmentLevels[2] = 1;
    OpenDungeonChest();
    Tap();  // gems
    ASSERT_EQ(tm->chestTapped, 1);
    // While the reward rises out of the chest.
    Tap();
    EXPECT_EQ(tm->chestTapped, 1);
    ASSERT_GE(StepUntil(game->session(), [&] { return !tm->chestContent->enabled(); }), 0);
    // The reward has arrived; taps still do nothing for 0.3 s.
    Run(0.25f);
    Tap();
    EXPECT_EQ(tm->chestTapped, 1);
    Run(0.1f);
    Tap();
    EXPECT_EQ(tm->chestTapped, 2);
}

TEST_F(ChestTest, ChestGoldIsFourFiveOrSixTimesOneDraw) {
    // The daily chest of a hero who finished nothing pays randInt(2, 5) + 10 = 12..14 per draw.
    korvun::PlayerStats& ps = Globals::playerStats;
    for (int round = 0; round < 8; ++round) {
        tm->PickDailyRewardChest();
        for (int i = 0; i < 2; ++i) TapWhenReady();
        const int before = ps.gold[0];
        TapWhenReady();
        const int paid = ps.gold[0] - before;
        bool decomposes = false;
        for (int draw = 12; draw <= 14; ++draw)
            for (int k = 4; k <= 6; ++k) decomposes = decomposes || paid == draw * k;
        EXPECT_TRUE(decomposes) << paid;
        TapWhenReady();
        ASSERT_GE(StepUntil(game->session(), [&] { return !tm->chestShown(); }), 0);
        Run(0.2f);
    }
}

TEST_F(ChestTest, CountsLoadWithTheCatalogueLengthsAndAnEmptyCatalogueGivesNoCounts) {
    EXPECT_EQ(Globals::playerStats.gems.size(), 5u);
    EXPECT_EQ(Globals::playerStats.materials.size(), 8u);
    EXPECT_EQ(TreasureManager::FindHighestIndex({}), 0);
    const std::vector<korvun::Treasure*> gems = tm->gems;
    tm->gems.clear();
    tm->Init();
    EXPECT_TRUE(Globals::playerStats.gems.empty());
    tm->gems = gems;
    EXPECT_EQ(TreasureManager::FindTreasureByIndex(tm->gems, 4), game->areas().treasures->Find("gem4"));
    EXPECT_EQ(TreasureManager::FindTreasureByIndex(tm->gems, 9), nullptr);
}

}  // namespace

namespace {

// The hint sits clear of the bottom bar, and each reward card rises opaque over the open chest.
TEST_F(ChestTest, TheHintClearsTheBottomBarAndTheRisingCardHidesTheChest) {
    Globals::playerStats.equipmentLevels[2] = 1;
    OpenDungeonChest();
    ASSERT_TRUE(tm->hintText->gameObject()->activeInHierarchy());
    const eng::Rect hint = tm->hintText->gameObject()->CanvasRect();
    const eng::Rect bar = korvun::InGameMenu::instance->BottomBgr->gameObject()->CanvasRect();
    EXPECT_LE(hint.y + hint.h, bar.y);

    Tap();  // the first reward rises
    eng::GameObject* card = tm->chestContent->controlGO;
    auto* back = card->FindChild("Back")->GetComponent<eng::Image>();
    int rising = 0;
    for (; tm->chestContent->enabled() && rising < 120; ++rising) {
        EXPECT_GE(back->color().a, 1.0f) << "frame " << rising;
        game->Step();
    }
    EXPECT_GT(rising, 5);
    // Drawn after the chest: a child of the same anchor that comes later.
    const auto& siblings = card->parent()->children();
    size_t chestAt = 0, cardAt = 0;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == tm->chestRT) chestAt = i;
        if (siblings[i].get() == card) cardAt = i;
    }
    EXPECT_GT(cardAt, chestAt);
}

}  // namespace
