/*
 * Drives the hero panel of the main menu inside a running game session. A test writes gold, gems,
 * locks or worn items straight into the player's stats, calls Refresh so that the panel redraws,
 * and checks its buttons and texts. It then calls the panel's actions and checks what they changed
 * in the stats and the save. Hints need an extra stretch of game time after the refresh before
 * they can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/ItemDetail.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Tutorial.h"
#include "TestSupport.h"

namespace {

using korvun::CharacterInfo;
using korvun::Currency;
using korvun::Globals;
using korvun::Tutorial;
using testing_support::StepUntil;

// The game scene waiting in the main menu with the hero panel shown, every hint seen.
struct CharacterInfoTest : ::testing::Test {
    // Declared before the game so that it is destroyed after it: the session is set up on this
    // directory and must be gone first.
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    // Borrowed from the running game, so it is valid only while `game` lives.
    CharacterInfo* info = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        // A negative result means the menu never came up. A failed ASSERT here also keeps the test
        // body from running, so the tests can use `info` unchecked.
        ASSERT_GE(StepUntil(game->session(), [] { return korvun::MainMenu::instance->root->activeInHierarchy(); }), 0);
        info = CharacterInfo::instance;
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->shown);
        korvun::PlayerStats& ps = Globals::playerStats;
        // With every hint marked as seen, none can pop up by itself; a test reopens the ones it
        // wants with Unseen.
        ps.TutorialStates.assign(Tutorial::kHints, 1);
        // Gold has one purse per hero, while hero prices in gems are paid from gems[0] whichever
        // hero is selected.
        ps.gold.assign(4, 0);
        ps.gems.assign(ps.gems.size(), 0);
        // A hint may already have come up while the menu was loading, before the states were
        // overwritten.
        Tutorial::instance->Hide();
    }
    void Run(float seconds) { testing_support::StepSeconds(*game, seconds); }
    // Hint n not seen yet.
    void Unseen(int hint) { Globals::playerStats.TutorialStates[static_cast<size_t>(hint - 1)] = 0; }
    // Heroes count from 1 and the menu areas from 0, so hero 3 has the area at position 2.
    korvun::Area* AreaOf(int hero) { return korvun::MainMenu::instance->menuAreas[static_cast<size_t>(hero - 1)].area; }
};

TEST_F(CharacterInfoTest, AHeroLevelIsOfferedAtExactlyItsPriceAndTakesIt) {
    korvun::PlayerStats& ps = Globals::playerStats;
    const int32_t level = ps.level[0];
    const int32_t price = CharacterInfo::Price();
    // Without a price above zero, the purse of price - 1 below would be negative and the test
    // would mean nothing.
    ASSERT_GT(price, 0);
    ps.gold[0] = price - 1;
    // Writing to the stats does not redraw the panel, so the button, warning and reason are only
    // current after this call.
    info->Refresh();
    EXPECT_FALSE(CharacterInfo::CanUpgrade());
    EXPECT_FALSE(info->upgradeButton->interactable);
    EXPECT_FALSE(info->UpgradeWarning->activeSelf());
    EXPECT_EQ(info->reasonText->text(), "1 more gold needed");
    // A refused upgrade must leave both the level and the gold as they were, even when called past
    // the disabled button.
    EXPECT_FALSE(info->Upgrade());
    EXPECT_EQ(ps.level[0], level);
    EXPECT_EQ(ps.gold[0], price - 1);

    ps.gold[0] = price;
    info->Refresh();
    EXPECT_TRUE(info->upgradeButton->interactable);
    EXPECT_TRUE(info->UpgradeWarning->activeSelf());
    EXPECT_FALSE(info->reasonText->gameObject()->activeSelf());
    EXPECT_EQ(info->priceText->text(), std::to_string(price));
    // No Refresh follows, so the new level in the text also shows that Upgrade redraws the panel
    // itself.
    EXPECT_TRUE(info->Upgrade());
    EXPECT_EQ(ps.level[0], level + 1);
    EXPECT_EQ(ps.gold[0], 0);
    EXPECT_GT(CharacterInfo::Price(), price);
    EXPECT_NE(info->levelText->text().find(std::to_string(level + 1)), std::string::npos) << info->levelText->text();
}

TEST_F(CharacterInfoTest, HeroesOutsideOneToFourAreNotSelectedAndSwitchingWrapsAround) {
    // A refused number leaves the selection where it was, at hero 1, which is also where the
    // switching below starts.
    for (int bad : {0, -1, 5}) {
        EXPECT_FALSE(info->ChangeCgaracter(bad)) << bad;
        EXPECT_EQ(Globals::playerStats.selectedChar, 1);
    }
    info->NextHero(-1);
    EXPECT_EQ(Globals::playerStats.selectedChar, 4);
    // The menu area has to follow the selection, here from hero 1 backwards to hero 4.
    EXPECT_EQ(Globals::actualMenuArea->index, 4);
    info->NextHero(1);
    EXPECT_EQ(Globals::playerStats.selectedChar, 1);
    info->NextHero(1);
    EXPECT_EQ(Globals::playerStats.selectedChar, 2);
}

TEST_F(CharacterInfoTest, TheShippedPricesComeFromTheAreasAndHeroOneHasNone) {
    const struct {
        int hero;
        Currency currency;
        int32_t amount;
    } cases[] = {{1, Currency::none, 0}, {2, Currency::gems, 40}, {3, Currency::gems, 80}, {4, Currency::gems, 120}};
    for (const auto& c : cases) {
        const korvun::HeroPrice p = CharacterInfo::UnlockPrice(c.hero);
        EXPECT_EQ(p.currency, c.currency) << c.hero;
        EXPECT_EQ(p.amount, c.amount) << c.hero;
    }
    // Heroes 2, 3 and 4 are freed by hero 1's dungeons 2, 4 and 6.
    for (int hero = 2; hero <= 4; ++hero) {
        // Filled in by UnlockedBy with the hero whose dungeon does the freeing, while the dungeon
        // itself is the return value.
        int32_t owner = 0;
        const korvun::LocationDef* def = CharacterInfo::UnlockedBy(hero, &owner);
        ASSERT_NE(def, nullptr) << hero;
        EXPECT_EQ(owner, 1);
        EXPECT_EQ(def->index, 2 * hero - 2);
    }
}

TEST_F(CharacterInfoTest, UnlockingAHeroChecksAndTakesHisPrice) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ASSERT_TRUE(info->ChangeCgaracter(2));
    // The lock is set after the hero is selected, so only the Refresh below can bring the panel
    // into its locked state.
    ps.unlockedCharacter[1] = 0;
    // One gem short of the price of 40: the unlock button is shown but cannot be pressed, and
    // calling UnlockCharacter anyway takes nothing.
    ps.gems[0] = 39;
    info->Refresh();
    EXPECT_FALSE(info->goButton->interactable) << "a locked hero is not played";
    EXPECT_FALSE(info->upgradeButton->gameObject()->activeSelf());
    EXPECT_TRUE(info->lockedShade->activeSelf());
    EXPECT_TRUE(info->unlockButton->gameObject()->activeSelf());
    EXPECT_FALSE(info->unlockButton->interactable);
    EXPECT_NE(info->lockedText->text().find("Halls of the Weeping Saint"), std::string::npos) << info->lockedText->text();
    EXPECT_FALSE(info->PlayerMenuSlots[1].selectable());
    EXPECT_FALSE(info->UnlockCharacter());
    EXPECT_EQ(ps.unlockedCharacter[1], 0);
    EXPECT_EQ(ps.gems[0], 39);
    ps.gems[0] = 40;
    EXPECT_TRUE(info->UnlockCharacter());
    EXPECT_EQ(ps.unlockedCharacter[1], 1);
    // The unlock is also written to the save. The key counts heroes from 1, the list in the stats
    // from 0.
    EXPECT_EQ(korvun::LoadSave::GetInt("UnlockedCharacter2", 0), 1);
    EXPECT_EQ(ps.gems[0], 0);
    EXPECT_TRUE(info->goButton->interactable);
    EXPECT_FALSE(info->lockedShade->activeSelf());
    EXPECT_TRUE(info->PlayerMenuSlots[1].selectable());
    EXPECT_FALSE(info->UnlockCharacter()) << "unlocked twice";

    // A gold price is taken from the hero's gold, never added to it.
    ASSERT_TRUE(info->ChangeCgaracter(3));
    ps.unlockedCharacter[2] = 0;
    // The price is read from the area at the time of the call, so changing it here takes effect
    // without a Refresh.
    AreaOf(3)->unlockCurrency = Currency::gold;
    AreaOf(3)->unlockAmount = 100;
    ps.gold[2] = 99;
    EXPECT_FALSE(info->UnlockCharacter());
    // The gold comes out of hero 3's own purse: 150 - 100 leaves 50.
    ps.gold[2] = 150;
    EXPECT_TRUE(info->UnlockCharacter());
    EXPECT_EQ(ps.gold[2], 50);
    EXPECT_EQ(ps.unlockedCharacter[2], 1);

    // A hero without a price waits for his dungeon.
    ASSERT_TRUE(info->ChangeCgaracter(4));
    ps.unlockedCharacter[3] = 0;
    AreaOf(4)->unlockCurrency = Currency::none;
    AreaOf(4)->unlockAmount = 0;
    // Plenty of gems, to show that it is the missing price that refuses him and not a lack of
    // means.
    ps.gems[0] = 1000;
    info->Refresh();
    EXPECT_FALSE(info->unlockButton->gameObject()->activeSelf());
    EXPECT_FALSE(info->UnlockCharacter());
    EXPECT_EQ(ps.gems[0], 1000);
}

TEST_F(CharacterInfoTest, TheSlotsShowWhatTheHeroWearsAndTheFigureWearsItToo) {
    korvun::PlayerStats& ps = Globals::playerStats;
    const korvun::EquipmentManager* em = korvun::EquipmentManager::instance;
    ASSERT_NE(em, nullptr);
    info->Refresh();
    // Hero 1's starting kit: sword 17, armour 1, no helmet, no shield.
    EXPECT_EQ(info->weaponSlot.equipment->index, 17);
    EXPECT_EQ(info->armorSlot.equipment->index, 1);
    EXPECT_TRUE(info->helmetSlot.empty);
    EXPECT_FALSE(info->helmetSlot.interactable);
    EXPECT_EQ(info->character->layer(eng::CharacterBody::Layer::helmet).name, "");
    EXPECT_EQ(info->character->layer(eng::CharacterBody::Layer::weapon).name, em->equipment[16]->EquipmentTexture.name);

    // Another helmet and sword of his, worn: slot and figure follow.
    const korvun::Equipment* helmet = nullptr;
    const korvun::Equipment* sword = nullptr;
    // Takes the first helmet made for hero 1 but the last of his weapons other than 17, since only
    // the helmet line checks whether one was already found.
    for (const korvun::Equipment* e : em->equipment) {
        if (e->PlayerIndex != 1) continue;
        if (!helmet && e->equipmentType == korvun::Equipment::EquipmentType::helmet) helmet = e;
        if (e->equipmentType == korvun::Equipment::EquipmentType::weapon && e->index != 17) sword = e;
    }
    ASSERT_TRUE(helmet && sword);
    ps.equippedHelmet[0] = static_cast<uint8_t>(helmet->index);
    ps.equippedWeapon[0] = static_cast<uint8_t>(sword->index);
    info->Refresh();
    EXPECT_EQ(info->helmetSlot.equipment, helmet);
    EXPECT_EQ(info->weaponSlot.equipment, sword);
    EXPECT_EQ(info->character->layer(eng::CharacterBody::Layer::helmet).name, helmet->EquipmentTexture.name);
    EXPECT_EQ(info->character->layer(eng::CharacterBody::Layer::weapon).name, sword->EquipmentTexture.name);
    // The weapon's strength is shown apart, in green.
    EXPECT_NE(info->strengthText->text().find("<color=#0F0>" + std::to_string(CharacterInfo::WeaponBonus())),
              std::string::npos)
        << info->strengthText->text();

    // Tapping a slot opens that item's detail.
    info->weaponSlot.ShowItemDetail();
    EXPECT_TRUE(korvun::ItemDetail::instance->itemDetailShown);
    EXPECT_EQ(korvun::ItemDetail::instance->equipment, sword);
}

// Each hint of the panel: what sets it off, where it points, what its button does, and once only.
TEST_F(CharacterInfoTest, ThePanelsHintsPointAtTheirObjectShowOnceAndTheirButtonsAct) {
    using Setup = void (*)();
    const struct {
        const char* what;
        int hint;
        Setup setup;
        int pivot;  // 0-3 equipment slots, 4-7 artefact slots, 10 + n hero choice n
    } cases[] = {
        {"a new weapon", 5, [] { korvun::LoadSave::SetInt("NewWeaponFound1", 1); }, 0},
        {"hero 2 freed", 6, [] { korvun::LoadSave::SetInt("CharacterUnlocked", 2); }, 12},
        {"hero 3 freed", 7, [] { korvun::LoadSave::SetInt("CharacterUnlocked", 3); }, 13},
        {"hero 4 freed", 8, [] { korvun::LoadSave::SetInt("CharacterUnlocked", 4); }, 14},
        {"the first artefact", 12, [] { Globals::playerStats.artefacts[0] = 1; }, 4},
    };
    // Each pass first undoes the last one: no artefacts, hero 1 selected, both flags cleared. Only
    // then is its own hint reopened, so that no other hint can come up in its place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Globals::playerStats.artefacts.assign(Globals::playerStats.artefacts.size(), 0);
        info->ChangeCgaracter(1);
        korvun::LoadSave::SetInt("NewWeaponFound1", 0);
        korvun::LoadSave::SetInt("CharacterUnlocked", 0);
        Unseen(c.hint);
        c.setup();
        info->Refresh();
        // The hint is not checked right after Refresh but a second of game time later; the repeat
        // below waits just as long, so its absence there means something.
        Run(1);
        Tutorial* t = Tutorial::instance;
        ASSERT_TRUE(t->showing());
        EXPECT_EQ(t->TutorialIndex, c.hint);
        // Turns the pivot number into an object: 12 is menu slot 1, the choice of hero 2; 5 would
        // be artefact slot 1; 0 is the first equipment slot.
        eng::GameObject* pivot = c.pivot >= 10 ? info->PlayerMenuSlots[static_cast<size_t>(c.pivot - 11)].PlayerButton->gameObject()
                                 : c.pivot >= 4 ? info->artefactSlotObjects[static_cast<size_t>(c.pivot - 4)]
                                                : info->equipmentSlotObjects[static_cast<size_t>(c.pivot)];
        EXPECT_EQ(t->PivotObject, pivot);
        // Showing the hint already marks it as seen, before its button is tapped.
        EXPECT_EQ(Globals::playerStats.TutorialStates[static_cast<size_t>(c.hint - 1)], 1);
        // The default of -1 tells a flag set back to 0 from one that is not in the save.
        EXPECT_EQ(korvun::LoadSave::GetInt("CharacterUnlocked", -1), 0) << "the flag is spent";
        t->Hide();
        t->ButtonTapped(c.hint);
        // A hero's hint selects that hero; the others open the detail of the item or artefact,
        // which is closed again so that it does not stay open into the next case.
        if (c.pivot >= 10) {
            EXPECT_EQ(Globals::playerStats.selectedChar, c.pivot - 10);
        } else {
            korvun::ItemDetail* d = korvun::ItemDetail::instance;
            EXPECT_TRUE(c.pivot >= 4 ? d->artefactDetailShown : d->itemDetailShown);
            d->HideItemDetail();
        }
        // Once only.
        info->ChangeCgaracter(1);
        // The cause is set up again in full, so only the seen mark can hold the hint back.
        c.setup();
        info->Refresh();
        Run(1);
        EXPECT_FALSE(t->showing());
    }
}

TEST_F(CharacterInfoTest, AFreedHerosHintGoesBeforeTheFirstArtefactsWhichComesAtTheNextRefresh) {
    Unseen(6);
    Unseen(12);
    Globals::playerStats.artefacts[0] = 1;
    korvun::LoadSave::SetInt("CharacterUnlocked", 2);
    // Both hints are due here, but one refresh shows only one of them. Hint 12 is not queued: it
    // takes the second Refresh, after the first hint is hidden, to bring it up.
    info->Refresh();
    Run(1);
    EXPECT_EQ(Tutorial::instance->TutorialIndex, 6);
    Tutorial::instance->Hide();
    info->Refresh();
    Run(1);
    EXPECT_EQ(Tutorial::instance->TutorialIndex, 12);
    EXPECT_TRUE(Tutorial::instance->showing());
}

}  // namespace
