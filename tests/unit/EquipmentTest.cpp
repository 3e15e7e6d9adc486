/*
 * Checks what heroes own and wear, and the power it gives them, against a live game session on the
 * shipped catalogue. Tests act through EquipmentManager, which holds the catalogue and does the
 * sums, and read Globals::playerStats, which holds levels and worn slots. Item and hero numbers
 * count from 1, the vectors behind them from 0, and a worn 0 is an empty slot. Saved state goes
 * into the store before Init loads it; in tests that call Init, levels set by hand come after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/CharacterBody.h"
#include "engine/platform/KeyValueStore.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::Equipment;
using korvun::EquipmentManager;
using korvun::Globals;
using korvun::LoadSave;
using Type = Equipment::EquipmentType;
using Weapon = Equipment::WeaponTypes;
using testing_support::TempDir;

// The game scene on the shipped catalogue and a store of its own, the equipment loaded afresh.
struct EquipmentTest : ::testing::Test {
    // Declared before game: members are destroyed in reverse order, so the session ends while its
    // directory still exists.
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    EquipmentManager* em = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        game->Step();
        em = EquipmentManager::instance;
        Globals::playerStats.selectedChar = 1;
    }
    // One test fills this list with pointers to its own local records. Those are gone once the
    // test body returns, so the pointers must be dropped before the session is torn down.
    void TearDown() override { em->artefacts.clear(); }
    // Loads what the store holds now, as a start does.
    void Init() {
        LoadSave::Flush();
        em->Init();
    }
    // Takes the catalogue number, not the position: Item(17) reads element 16. With at(), a number
    // past the end throws, and so does 0, whose -1 becomes a huge size_t.
    Equipment* Item(int index) const { return em->equipment.at(static_cast<size_t>(index - 1)); }
    static void SetLevel(int index, int level) {
        Globals::playerStats.equipmentLevels.at(static_cast<size_t>(index - 1)) = level;
    }
};

TEST_F(EquipmentTest, TheShippedCatalogueKeepsEachHerosItemsTogetherAndTheDefaultsFitIt) {
    ASSERT_GE(em->equipment.size(), 90u);
    // The running owner may stay or rise by one, which proves the blocks contiguous as well as
    // ordered: heroes 1, 1, 2, 2 pass, while 1, 2, 1 fails at the last item because only 2 or 3
    // may follow a 2.
    int owner = 1;
    for (size_t p = 0; p < em->equipment.size(); ++p) {
        const Equipment* e = em->equipment[p];
        ASSERT_NE(e, nullptr) << p;
        EXPECT_EQ(e->index, static_cast<int>(p + 1));
        EXPECT_TRUE(e->PlayerIndex == owner || e->PlayerIndex == owner + 1) << e->id << ": heroes' blocks out of order";
        owner = e->PlayerIndex;
        EXPECT_TRUE(e->material && e->gem) << e->id;
        EXPECT_FALSE(e->EquipmentSprite.empty()) << e->id;
    }
    // Each default: its kind, its hero, the first class.
    struct Default {
        int index, hero;
        Type kind;
    };
    // These ten are the nonzero entries a fresh start is expected to wear in the next test. Heroes
    // without an entry for a kind, such as the fourth for armour, start with that slot empty.
    for (const Default d : {Default{17, 1, Type::weapon}, {41, 2, Type::weapon}, {64, 3, Type::weapon},
                            {85, 4, Type::weapon}, {1, 1, Type::armor}, {23, 2, Type::armor}, {47, 3, Type::armor},
                            {35, 2, Type::helmet}, {58, 3, Type::helmet}, {29, 2, Type::shield}}) {
        SCOPED_TRACE(d.index);
        EXPECT_EQ(Item(d.index)->equipmentType, d.kind);
        EXPECT_EQ(Item(d.index)->PlayerIndex, d.hero);
        EXPECT_EQ(Item(d.index)->Class, 1);
    }
    // Each hero's chests hand out his own items, and no two heroes find the same artefact.
    std::set<int> artefacts;
    for (size_t a = 0; a < korvun::MainMenu::instance->menuAreas.size(); ++a) {
        const korvun::Area* area = korvun::MainMenu::instance->menuAreas[a].area;
        // A hero may find the same artefact in several places, so his finds are first reduced to a
        // set. Only then does a failed insert into the shared set mean that another hero has it
        // too.
        std::set<int> own;
        for (const korvun::LocationDef& def : area->LocationDefinitions) {
            ASSERT_NE(def.FoundEquipment, nullptr) << def.name;
            EXPECT_EQ(def.FoundEquipment->PlayerIndex, static_cast<int>(a + 1)) << def.name;
            EXPECT_GE(def.foundArtefactIndex, 1);
            EXPECT_LE(def.foundArtefactIndex, 23);
            own.insert(def.foundArtefactIndex);
        }
        for (int i : own) EXPECT_TRUE(artefacts.insert(i).second) << "artefact " << i << " found by two heroes";
    }
}

TEST_F(EquipmentTest, AFreshStartWearsTheDefaultsAndOwnsExactlyTheStartingKit) {
    Init();
    const korvun::PlayerStats& p = Globals::playerStats;
    EXPECT_EQ(p.equippedWeapon, (std::vector<uint8_t>{17, 41, 64, 85}));
    EXPECT_EQ(p.equippedArmor, (std::vector<uint8_t>{1, 23, 47, 0}));
    EXPECT_EQ(p.equippedHelmet, (std::vector<uint8_t>{0, 35, 58, 0}));
    EXPECT_EQ(p.equippedShield, (std::vector<uint8_t>{0, 29, 0, 0}));
    EXPECT_EQ(p.equippedArtefact1, (std::vector<uint8_t>{1, 16, 10, 5}));
    EXPECT_EQ(p.equippedArtefact4, (std::vector<uint8_t>{0, 0, 0, 0}));
    // Unlike the worn slots, the kit lists positions from 0, so they index the levels without
    // subtracting one.
    std::vector<int32_t> kit(em->equipment.size(), 0);
    for (int position : EquipmentManager::kStartingKit) kit[static_cast<size_t>(position)] = 1;
    EXPECT_EQ(p.equipmentLevels, kit);
    EXPECT_EQ(em->EquipmentTypeCount(Type::weapon), 4);  // over every hero, not only the selected one
    EXPECT_EQ(em->EquipmentTypeCount(Type::armor), 3);
    EXPECT_EQ(em->EquipmentTypeCount(Type::shield), 1);
    EXPECT_EQ(em->EquipmentTypeCount(Type::pants), 0);
}

TEST_F(EquipmentTest, StoredLevelsAndWornItemsSurviveTheStartingKit) {
    std::vector<int32_t> levels(em->equipment.size(), 0);
    levels[16] = 4;  // the first hero's sword, upgraded
    levels[17] = 2;
    LoadSave::SaveIndexedArray(static_cast<int32_t>(levels.size()), levels, "EquipmentLevels", false);
    // Worn slots are stored as three digits per hero: 018, 041, 064, 085 puts item 18 in the first
    // hero's hand in place of the default 17.
    game->store().SetString("EquippedWeapon", "018041064085");
    Init();
    const korvun::PlayerStats& p = Globals::playerStats;
    EXPECT_EQ(p.equipmentLevels[16], 4);
    EXPECT_EQ(p.equipmentLevels[17], 2);
    // Item 1 was stored at level 0 and still comes back at 1: the starting kit fills in what is
    // missing, but does not lower the 4 stored for item 17.
    EXPECT_EQ(p.equipmentLevels[0], 1);
    EXPECT_EQ(p.equippedWeapon, (std::vector<uint8_t>{18, 41, 64, 85}));
    EXPECT_EQ(p.equippedArmor, (std::vector<uint8_t>{1, 23, 47, 0}));  // nothing stored: the default
}

// Weapons and quivers gain 4 for each class above the first, plus the factor times the level:
// class 3 at level 2 gives 8 + 2.5, rounded to 10. Armour, helmets and real shields gain 25 per
// class above the first and 5 per level, so a class 2 helmet at level 3 gives 25 + 15 = 40.
TEST_F(EquipmentTest, APowerIsItsClassAndItsLevelRoundedHalfToEven) {
    struct Case {
        const char* what;
        Type kind;
        Weapon weaponType;
        int equipClass;
        float perLevel;
        int level;
        int power;
    };
    const Case cases[] = {
        {"a first weapon", Type::weapon, Weapon::melee1H, 1, 1.5f, 1, 2},
        {"a half rounds to the even neighbour", Type::weapon, Weapon::bow, 1, 2.5f, 1, 2},
        {"a weapon's class adds four each", Type::weapon, Weapon::fireArm1H, 3, 1.25f, 2, 10},
        {"an unowned weapon keeps its class", Type::weapon, Weapon::melee1H, 2, 1.5f, 0, 4},
        {"a quiver counts like a weapon", Type::shield, Weapon::arrow, 2, 0.5f, 3, 6},
        {"a first armour", Type::armor, Weapon::melee1H, 1, 1.5f, 1, 5},
        {"a helmet's class adds twenty-five", Type::helmet, Weapon::melee1H, 2, 1.5f, 3, 40},
        {"a real shield ignores the strength factor", Type::shield, Weapon::bow, 1, 9.0f, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy keeps the catalogue entry unchanged between cases. It still carries index 20, so
        // the level set for that number is the one its power is worked out from.
        Equipment e = *Item(20);
        e.equipmentType = c.kind;
        e.WeaponType = c.weaponType;
        e.Class = c.equipClass;
        e.weaponAddonToSTR = c.perLevel;
        SetLevel(e.index, c.level);
        EXPECT_EQ(EquipmentManager::EquipmentPower(&e), c.power);
    }
    Equipment wand = *Item(64);
    wand.weaponAddonToArtefact = 0.6f;
    SetLevel(64, 4);
    EXPECT_EQ(EquipmentManager::BonusToArtefacts(&wand), 2);  // 2.4, truncated
}

TEST_F(EquipmentTest, AQuiverAddsStrengthAndARealShieldHitPoints) {
    Init();
    Globals::playerStats.selectedChar = 2;  // a bow, a quiver, a helmet and an armour
    SetLevel(41, 4);                        // 1.25 x 4
    SetLevel(29, 4);                        // 0.5 x 4
    SetLevel(35, 2);
    EXPECT_EQ(em->WeaponsPower(), 5 + 2);
    // The helmet at level 2 gives 10 and the armour at its starting level 1 gives 5. The quiver
    // sits in the shield slot but adds nothing here, as its 2 went to strength.
    EXPECT_EQ(em->ArmorPowerTotal(), 10 + 5);
    // Item 12 lies in the first hero's block, yet it counts for the second: the totals go by what
    // the slot holds, not by whose item it is. Strength loses the quiver's 2 and hit points gain
    // 5.
    Globals::playerStats.equippedShield[1] = 12;  // a real shield in the same slot
    SetLevel(12, 1);
    EXPECT_EQ(em->WeaponsPower(), 5);
    EXPECT_EQ(em->ArmorPowerTotal(), 5 + 10 + 5);
    Globals::playerStats.equippedHelmet[1] = 0;
    Globals::playerStats.equippedArmor[1] = 0;
    EXPECT_EQ(em->ArmorPowerTotal(), 5);
}

TEST_F(EquipmentTest, AStaleOrEditedStoreValueWearsNothingInsteadOfCrashing) {
    // Beyond the catalogue, and an armour in the weapon slot.
    game->store().SetString("EquippedWeapon", "200001064085");
    game->store().SetString("EquippedShield", "000255000000");
    Init();
    // The first hero is still selected, and his stored 200 matches no item. An unknown number adds
    // no power, just as an empty slot would.
    EXPECT_EQ(em->WeaponsPower(), 0);
    Globals::playerStats.selectedChar = 2;
    EXPECT_EQ(em->WeaponsPower(), 0);      // the armour does not count as a weapon
    EXPECT_EQ(em->ArmorPowerTotal(), 5 + 5);  // helmet and armour; the shield slot holds nothing real
    // A catalogue shorter than the starting kit: the kit beyond it is left out.
    em->equipment.resize(30);
    Init();
    EXPECT_EQ(Globals::playerStats.equipmentLevels.size(), 30u);
    EXPECT_EQ(Globals::playerStats.equipmentLevels[28], 1);
    EXPECT_EQ(em->FindByIndex(41, "weapon"), nullptr);
}

TEST_F(EquipmentTest, EquippingFillsTheSelectedHerosSlotOfItsKindAndSavesIt) {
    Init();
    Globals::playerStats.selectedChar = 2;
    em->EquipEquipment(Item(36), nullptr);
    EXPECT_EQ(Globals::playerStats.equippedHelmet, (std::vector<uint8_t>{0, 36, 58, 0}));
    // The whole row is saved, not just the changed hero: the third hero's 058 is written again
    // beside the new 036.
    EXPECT_EQ(game->store().GetString("EquippedHelmet"), "000036058000");
    EXPECT_TRUE(em->IsEquipped(Item(36)));
    EXPECT_FALSE(em->IsEquipped(Item(35)));
    // Trousers have no slot: nothing worn changes.
    Equipment* trousers = nullptr;
    for (Equipment* e : em->equipment)
        if (e->equipmentType == Type::pants) trousers = e;
    ASSERT_NE(trousers, nullptr);
    em->EquipEquipment(trousers, nullptr);
    EXPECT_FALSE(em->IsEquipped(trousers));
    EXPECT_EQ(Globals::playerStats.equippedHelmet, (std::vector<uint8_t>{0, 36, 58, 0}));
    EXPECT_EQ(Globals::playerStats.equippedArmor, (std::vector<uint8_t>{1, 23, 47, 0}));
}

TEST_F(EquipmentTest, TheFigureWearsWhatTheHeroWears) {
    Init();
    korvun::Player* player = korvun::Player::instance;
    player->RefreshCharacters(true);
    ASSERT_GE(player->characterBodies.size(), 2u);
    using Layer = eng::CharacterBody::Layer;
    const eng::CharacterBody* first = player->characterBodies[0];
    EXPECT_EQ(first->layer(Layer::armour).name, Item(1)->EquipmentTexture.name);
    EXPECT_EQ(first->layer(Layer::weapon).name, Item(17)->EquipmentTexture.name);
    EXPECT_TRUE(first->layer(Layer::helmet).empty());
    EXPECT_EQ(player->characterBodies[1]->layer(Layer::shield).name, Item(29)->EquipmentTexture.name);  // the quiver
    // No refresh is asked for here, so equipping must itself bring the figure up to date.
    em->EquipEquipment(Item(7), nullptr);
    EXPECT_EQ(first->layer(Layer::helmet).name, Item(7)->EquipmentTexture.name);
    // A stale index in the store leaves the hand empty.
    Globals::playerStats.equippedWeapon[0] = 250;
    // The slot was changed directly, past EquipEquipment, so the figure has to be refreshed by
    // hand. The body pointer taken earlier is read again afterwards, so this refresh must keep the
    // same bodies.
    player->RefreshCharacters(false);
    EXPECT_TRUE(first->layer(Layer::weapon).empty());
    EXPECT_FALSE(first->layer(Layer::body).empty());
}

TEST_F(EquipmentTest, AnArtefactIsEquippedOnceUnlockedAndInOneOfTheHerosSlots) {
    em->artefacts.clear();  // this test's own records stand in for the catalogue
    // Sized once and not grown afterwards, because the manager keeps the addresses of these
    // elements and a reallocation would leave them dangling.
    std::vector<korvun::Artefact> records(23);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].index = static_cast<int>(i + 1);
        em->artefacts.push_back(&records[i]);
    }
    Init();
    ASSERT_EQ(Globals::playerStats.artefacts.size(), 23u);
    // Being in a slot is not enough: artefact 8 is worn by default but counts as equipped only
    // once its level is above 0. Artefact 2 below shows the opposite case, unlocked but in none of
    // the hero's slots.
    EXPECT_FALSE(em->IsArtefactEquipped(&records[7]));  // the first hero's slot 2, still locked
    EquipmentManager::EnableArtefact(8);
    EXPECT_TRUE(em->IsArtefactEquipped(&records[7]));
    Globals::playerStats.artefacts[7] = 3;
    EquipmentManager::EnableArtefact(8);
    EXPECT_EQ(Globals::playerStats.artefacts[7], 3);  // an upgraded one keeps its level
    EquipmentManager::EnableArtefact(2);
    EXPECT_FALSE(em->IsArtefactEquipped(&records[1]));  // unlocked, but another hero's
    EquipmentManager::EnableArtefact(40);               // beyond the catalogue: refused
    // Number 0 would mean position -1, so it has to be turned away like the one past the end.
    EquipmentManager::EnableArtefact(0);
    EXPECT_EQ(Globals::playerStats.artefacts.size(), 23u);
    EXPECT_FALSE(em->IsArtefactEquipped(nullptr));
}

TEST_F(EquipmentTest, ARunStartsWithTheWornBonusesAndForgetsStrengthLentInTheLastRun) {
    Init();
    korvun::PlayerStats& p = Globals::playerStats;
    p.strength[0] = 6;
    p.HP[0] = 45;
    SetLevel(17, 3);  // 1.5 x 3 = 4.5, to the even 4
    auto enter = [] {
        // Taken by reference because the address of an element is kept in a global; a copied list
        // would be gone when the lambda returns.
        auto& areas = korvun::MainMenu::instance->menuAreas;
        Globals::actualMenuArea = &areas.at(0);
        Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
        Globals::actualDungeon = 1;
        korvun::AreaManager::instance->EnterDungeon();
    };
    enter();
    korvun::Player* hero = korvun::Player::instance;
    EXPECT_EQ(hero->strength, 6 + 4);
    // The armour, item 1 at level 1, adds 5 to the stored 45, and both the starting and the
    // current hit points include it.
    EXPECT_EQ(hero->initialHP, 45 + 5);
    EXPECT_EQ(hero->HP, 45 + 5);
    // Loki's spell lends strength and gives it back.
    korvun::ArtefactsManager* am = korvun::ArtefactsManager::instance;
    am->SetAddedStrengthToPlayer(10);
    EXPECT_EQ(hero->strength, 20);
    am->SetAddedStrengthToPlayer(0);
    EXPECT_EQ(hero->strength, 10);
    // Lent when the run ended: the next run starts from the stored strength, not less.
    am->SetAddedStrengthToPlayer(10);
    enter();
    EXPECT_EQ(hero->strength, 6 + 4);
    // The loan must be forgotten along with its effect: a remembered 10 would let a later return
    // take off strength that this run was never given.
    EXPECT_EQ(am->addedStrengthToPlayer(), 0);
}

}  // namespace
