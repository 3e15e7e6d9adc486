/*
 * Runs the bag, the item detail, the artefact slots and the new-item window inside a whole game
 * session, without drawing or real taps: tests call the window methods and read their public
 * fields. A test usually sets levels and stocks in Globals::playerStats first, then opens a tab,
 * which fills the slots, then opens a detail through a slot. Upgrading and equipping write back to
 * the same player stats, so tests check both the window and the stats, and some reload from the
 * store. Timed effects advance only when a test steps the session, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Localisation.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/economy/ArtefactEquipping.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemDetail.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "TestSupport.h"

namespace {

using korvun::Artefact;
using korvun::Equipment;
using korvun::EquipmentManager;
using korvun::Globals;
using korvun::InventoryManager;
using korvun::InventorySlot;
using korvun::ItemDetail;
using korvun::LoadSave;
using korvun::ShownAgenda;
using korvun::TreasureManager;
using Type = Equipment::EquipmentType;
using testing_support::TempDir;

// The menu on the shipped catalogues and a fresh store of its own: the first hero selected.
struct InventoryTest : ::testing::Test {
    TempDir dir;
    // Declared after dir, so it is destroyed first: the session was built on options made from
    // that directory.
    std::unique_ptr<korvun::GameSession> game;
    // These three are borrowed from the static instance pointers in SetUp; the fixture does not
    // own them.
    EquipmentManager* em = nullptr;
    InventoryManager* inv = nullptr;
    ItemDetail* detail = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        // One frame runs before the instance pointers are read. If one is still null, the assert
        // below ends SetUp and gtest skips the test body, so tests use the pointers unchecked.
        game->Step();
        em = EquipmentManager::instance;
        inv = InventoryManager::instance;
        detail = ItemDetail::instance;
        ASSERT_TRUE(em && inv && detail && TreasureManager::instance);
        // Heroes are numbered from 1, the same number as Equipment::PlayerIndex; per-hero vectors
        // keep this hero at position 0.
        Globals::playerStats.selectedChar = 1;
    }
    // Catalogue numbers start at 1, so Item(17) is element 16. Zero wraps to a huge size_t, and
    // at() throws instead of reading outside the list.
    Equipment* Item(int index) const { return em->equipment.at(static_cast<size_t>(index - 1)); }
    // Returns a reference into the player's stock, so a test can set the amount as well as read
    // it. Material numbers start at 1 too.
    static int& Material(const Equipment* e) {
        return Globals::playerStats.materials.at(static_cast<size_t>(e->material->index - 1));
    }
    // The visible slot that holds the item, or none.
    InventorySlot* SlotOf(const Equipment* e) const {
        // A hidden slot, or one showing another kind, does not count even if its equipment pointer
        // matches. The result points at the slot itself, so a test that keeps it sees later
        // redraws.
        for (InventorySlot& s : inv->slots)
            if (s.visible && s.contains == ShownAgenda::equipment && s.equipment == e) return &s;
        return nullptr;
    }
    // Opens the detail of an item through its slot on the equipment tab.
    void Open(const Equipment* e) {
        // Showing the tab first refills the slots from the current stats, so levels and stocks
        // must be set before this call. A failed assert leaves only this helper: the calling test
        // goes on, with the failure recorded.
        inv->ShowInventoryAgenda(1);
        InventorySlot* s = SlotOf(e);
        ASSERT_NE(s, nullptr) << e->id;
        s->ShowItemDetail();
        ASSERT_TRUE(detail->itemDetailShown);
    }
};

TEST_F(InventoryTest, TheEquipmentTabGroupsTheStartingKitByKindUnderItsLabels) {
    inv->ShowInventory();
    EXPECT_TRUE(inv->isOpen);
    EXPECT_EQ(inv->shownAgenda, ShownAgenda::equipment);
    const auto shown = inv->VisibleSlots();
    ASSERT_EQ(shown.size(), 10u);
    // Weapons, shields, helmets, armours; each group in catalogue order, whichever hero owns it.
    const std::vector<int> expected = {17, 41, 64, 85, 29, 35, 58, 1, 23, 47};
    // Positions 0 to 3 are weapons, 4 is the shield, 5 and 6 are helmets and 7 to 9 armours.
    // Numbers rise inside a group and fall back at the start of the armours.
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(shown[i]->contains, ShownAgenda::equipment);
        EXPECT_EQ(shown[i]->equipment->index, expected[i]);
        EXPECT_TRUE(shown[i]->interactable);
        EXPECT_EQ(shown[i]->amountText, "Lv 1");
    }
    ASSERT_EQ(inv->categoryLabels.size(), 4u);
    EXPECT_EQ(inv->categoryLabels[0].key, "UI_weapons");
    EXPECT_EQ(inv->categoryLabels[3].key, "UI_armors");
    // Four weapons fill a row and start the next; each kind starts a row of its own below its label.
    EXPECT_EQ(shown[3]->row, 1);
    EXPECT_EQ(shown[4]->row, 2);
    // The shield is in row 2, after weapon rows 0 and 1. Its slot is at -60 - 200 - 40 = -300 and
    // its label at -90 - 200 - 20 = -310: both count two rows of 100, but the slot counts two
    // steps of 20 and the label one.
    EXPECT_FLOAT_EQ(shown[4]->position.x, -105);
    EXPECT_FLOAT_EQ(shown[4]->position.y, -60 - 100 * 2 - 20 * 2);
    EXPECT_FLOAT_EQ(inv->categoryLabels[1].position.y, -90 - 100 * 2 - 20 * 1);
    // The first hero wears his weapon and his armour; the other heroes' items are not framed.
    EXPECT_TRUE(shown[0]->equipped);
    EXPECT_TRUE(shown[7]->equipped);
    EXPECT_FALSE(shown[1]->equipped);
}

TEST_F(InventoryTest, AKindOwnedByNoHeroHasNoLabelAndTheBadgeFollowsTheMaterial) {
    auto& levels = Globals::playerStats.equipmentLevels;
    // Level 0 means not owned. With item 29 gone the shield group is empty, so the helmet label
    // moves up from third to second and nine slots remain.
    for (int i : {29}) levels.at(static_cast<size_t>(i - 1)) = 0;  // the only shield
    Equipment* sword = Item(17);
    // One unit short of the cost from level 1, so the single increment further down reaches it
    // exactly and tests the boundary of the badge.
    Material(sword) = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 1) - 1;
    inv->ShowInventoryAgenda(1);
    ASSERT_EQ(inv->categoryLabels.size(), 3u);
    EXPECT_EQ(inv->categoryLabels[1].key, "UI_helmets");
    EXPECT_EQ(inv->VisibleSlots().size(), 9u);
    EXPECT_FALSE(SlotOf(sword)->warning);
    ++Material(sword);
    // Recomputes the badges on the slots already shown; the tab need not be opened again after a
    // stock change.
    inv->RefreshEquippedStates();
    EXPECT_TRUE(SlotOf(sword)->warning);
}

TEST_F(InventoryTest, TheTreasureTabShowsOnlyHeldKindsGemsFirstWithTheirCounts) {
    TreasureManager* tm = TreasureManager::instance;
    ASSERT_GE(tm->gems.size(), 2u);
    ASSERT_GE(tm->materials.size(), 3u);
    auto& p = Globals::playerStats;
    // All stocks are emptied first, so only the two kinds set below can appear, whatever a new
    // player starts with.
    for (int& g : p.gems) g = 0;
    for (int& m : p.materials) m = 0;
    // Stock vectors and the manager's lists share positions: p.gems[1] counts tm->gems[1]. The gem
    // comes first although its count, 3, is lower than the material's 7.
    p.materials.at(2) = 7;
    p.gems.at(1) = 3;
    inv->ShowInventoryAgenda(3);
    const auto shown = inv->VisibleSlots();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->treasure, tm->gems[1]);
    EXPECT_EQ(shown[0]->amountText, "3");
    EXPECT_EQ(shown[0]->name, tm->gems[1]->treasureName);
    EXPECT_EQ(shown[1]->treasure, tm->materials[2]);
    EXPECT_EQ(shown[1]->amount, 7);
    EXPECT_FALSE(shown[0]->interactable);  // treasures have no detail
    // A direct call does not pass through the interactable flag, so the method itself has to
    // refuse a treasure.
    inv->slots[0].ShowItemDetail();
    EXPECT_FALSE(detail->itemDetailShown || detail->artefactDetailShown);
}

TEST_F(InventoryTest, TheArtefactTabHasASlotPerArtefactAndALockedOneCannotBeTapped) {
    ASSERT_FALSE(em->artefacts.empty());
    auto& levels = Globals::playerStats.artefacts;
    // Level 0 marks a locked artefact; only the second one is unlocked, at level 4.
    for (auto& l : levels) l = 0;
    levels.at(1) = 4;
    inv->ShowInventoryAgenda(2);
    EXPECT_EQ(inv->titleKey, "Artefacts");
    const auto shown = inv->VisibleSlots();
    // Unlike treasures, locked artefacts keep their slot. Slot positions therefore equal catalogue
    // positions, which later tests use when they open inv->slots[2] for artefacts.at(2).
    ASSERT_EQ(shown.size(), em->artefacts.size());
    EXPECT_TRUE(shown[0]->empty && shown[0]->notAvailable);
    EXPECT_FALSE(shown[0]->interactable);
    EXPECT_TRUE(shown[1]->interactable);
    EXPECT_EQ(shown[1]->artefact, em->artefacts[1]);
    inv->slots[0].ShowItemDetail();
    EXPECT_FALSE(detail->artefactDetailShown);
    inv->slots[1].ShowItemDetail();
    EXPECT_TRUE(detail->artefactDetailShown);
    EXPECT_EQ(detail->artefactName, em->artefacts[1]->artefactName);  // its own name, not a shared key
}

TEST_F(InventoryTest, AnUnknownTabNumberShowsTheEquipment) {
    // Tabs are 1 equipment, 2 artefacts and 3 treasures. The values are the neighbours of both
    // ends and a negative one; lastShown must hold the tab really shown, not the number passed in.
    for (int bad : {0, 4, -1}) {
        inv->ShowInventoryAgenda(bad);
        EXPECT_EQ(inv->shownAgenda, ShownAgenda::equipment) << bad;
        EXPECT_EQ(inv->lastShown, 1);
    }
}

TEST_F(InventoryTest, ArtefactInSlotRefusesSlotsOutsideOneToFour) {
    // Both neighbours of the range 1 to 4, and a negative number; each gives a null pointer.
    for (int bad : {0, 5, -3}) EXPECT_EQ(InventoryManager::ArtefactInSlot(bad), nullptr) << bad;
}

TEST_F(InventoryTest, TheUpgradeIsOfferedExactlyWhenTheMaterialCoversTheCost) {
    Equipment* sword = Item(17);
    // The second argument is the level being left: 1 gives the price of going from level 1 to 2.
    const int cost = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 1);
    struct Case {
        int held;
        bool offered;
        const char* colour;
    };
    // One short, exact and five over: the offer must begin at equality. Only the first element
    // names Case; the bare braces after it take their type from that one.
    for (const Case c : {Case{cost - 1, false, "#FF0000"}, {cost, true, "#00FF00"}, {cost + 5, true, "#00FF00"}}) {
        SCOPED_TRACE(c.held);
        Material(sword) = c.held;
        Open(sword);
        EXPECT_EQ(detail->requiredMaterial, cost);
        EXPECT_EQ(detail->heldMaterial, c.held);
        EXPECT_EQ(detail->upgradeInteractable, c.offered);
        // The colour sits in markup within the text, so the test searches for it instead of
        // comparing the whole string.
        EXPECT_NE(detail->materialText.find(c.colour), std::string::npos) << detail->materialText;
        // Closed on each pass, so the next Open builds the detail afresh from the new stock.
        detail->HideItemDetail();
    }
}

TEST_F(InventoryTest, AnUpgradeTakesTheCostRaisesOneLevelAndIsCountedInTheStore) {
    Equipment* sword = Item(17);
    const int cost = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 1);
    // Two above the price, so what remains shows that the exact cost was taken: cost + 2 - cost =
    // 2.
    Material(sword) = cost + 2;
    const int before = Globals::playerStats.totalUpgradesPerformed;
    Open(sword);
    detail->UpgradeEquipment();
    EXPECT_EQ(sword->level(), 2);
    EXPECT_EQ(Material(sword), 2);
    EXPECT_EQ(Globals::playerStats.totalUpgradesPerformed, before + 1);
    EXPECT_FALSE(detail->upgradeInteractable);  // two left does not cover the next level
    detail->UpgradeEquipment();                 // a stale tap pays nothing
    EXPECT_EQ(sword->level(), 2);
    EXPECT_EQ(Material(sword), 2);
    // What the store holds comes back on a load.
    Globals::playerStats.totalUpgradesPerformed = 0;
    // Item 17 is at position 16. Level and counter are wiped in memory, so the values expected
    // after LoadAll can only come from the store.
    Globals::playerStats.equipmentLevels.at(16) = 0;
    LoadSave::LoadAll();
    em->Init();
    EXPECT_EQ(Globals::playerStats.totalUpgradesPerformed, before + 1);
    EXPECT_EQ(sword->level(), 2);
    EXPECT_EQ(Material(sword), 2);
}

TEST_F(InventoryTest, TheListHoldsOnlyTheSelectedHerosOwnedItemsOfTheSameKind) {
    auto& levels = Globals::playerStats.equipmentLevels;
    // Give the first hero every weapon of his and one of the second hero's.
    int mine = 0;
    for (Equipment* e : em->equipment)
        if (e->equipmentType == Type::weapon && e->PlayerIndex == 1) {
            // Level 1 is enough to own an item. Items owned already are set to 1 as well, and mine
            // counts both sorts.
            levels.at(static_cast<size_t>(e->index - 1)) = 1;
            ++mine;
        }
    Open(Item(17));
    size_t listed = 0;
    for (const auto& s : detail->EquipmentMenuSlots) {
        if (!s.visible) continue;
        ++listed;
        EXPECT_EQ(s.equipment->PlayerIndex, 1);
        EXPECT_EQ(s.equipment->equipmentType, Type::weapon);
        EXPECT_GT(s.equipment->level(), 0);
    }
    // The list has a fixed number of entries, so a hero with more weapons than that fills it and
    // the rest are not listed.
    EXPECT_EQ(listed, std::min<size_t>(static_cast<size_t>(mine), detail->EquipmentMenuSlots.size()));
    // One width per entry and a gap of 10 between neighbours: three entries give 3 * listSlotWidth
    // + 20. At least one entry must be listed, since listed is unsigned and listed - 1 would wrap
    // at zero.
    EXPECT_FLOAT_EQ(detail->contentWidth, static_cast<float>(listed) * detail->listSlotWidth + (listed - 1) * 10.0f);
    // Picking another one shows it and lets it be equipped.
    auto* other = &detail->EquipmentMenuSlots[1];
    ASSERT_TRUE(other->visible);
    // A click only selects: the detail switches to this item and offers it, while wearing it takes
    // the separate Equip call.
    other->SlotClicked();
    EXPECT_EQ(detail->equipment, other->equipment);
    EXPECT_TRUE(detail->equipInteractable);
    EXPECT_EQ(detail->equippedText, eng::Localisation::Get("UI_equip"));
    detail->Equip();
    EXPECT_TRUE(em->IsEquipped(other->equipment));
    EXPECT_FALSE(detail->equipInteractable);
    EXPECT_EQ(detail->equippedText, eng::Localisation::Get("UI_equipped"));
    // Equip redraws the marks in the open list itself; no frame is stepped and nothing is reopened
    // before these checks.
    EXPECT_TRUE(other->equippedMark);
    EXPECT_FALSE(detail->EquipmentMenuSlots[0].equippedMark);
}

TEST_F(InventoryTest, OpeningAWeaponClearsThatHerosWeaponFlagOnly) {
    // The keys join an item kind and a hero number. All are raised first, so the test sees which
    // ones opening the sword lowers: its own kind for hero 1 and no other.
    for (const char* k : {"NewWeaponFound1", "NewArmorFound1", "NewShieldFound1", "NewHelmetFound1", "NewWeaponFound2"})
        LoadSave::SetInt(k, 1);
    Open(Item(17));
    // The default of -1 tells a key stored as 0 from one that was removed.
    EXPECT_EQ(LoadSave::GetInt("NewWeaponFound1", -1), 0);
    for (const char* k : {"NewArmorFound1", "NewShieldFound1", "NewHelmetFound1", "NewWeaponFound2"})
        EXPECT_EQ(LoadSave::GetInt(k, -1), 1) << k;
}

TEST_F(InventoryTest, AnArtefactUpgradesUntilLevelFiftyAndIsStored) {
    Artefact* a = em->artefacts.at(1);
    auto& levels = Globals::playerStats.artefacts;
    levels.at(1) = 3;
    int required = 0, held = 0;
    // Returns the material and fills in required and held. It is asked after the level is set, so
    // the price belongs to level 3.
    korvun::Treasure* m = korvun::ArtefactsManager::MaterialRequiredForArtefactUpgrade(a, required, held);
    ASSERT_NE(m, nullptr);
    auto& stock = Globals::playerStats.materials.at(static_cast<size_t>(m->index - 1));
    // Exactly the price, so a successful upgrade leaves 0.
    stock = required;
    inv->ShowInventoryAgenda(2);
    inv->slots[1].ShowItemDetail();
    ASSERT_TRUE(detail->artefactDetailShown);
    EXPECT_TRUE(detail->artefactUpgradeInteractable);
    const int before = Globals::playerStats.totalUpgradesPerformed;
    detail->UpgradeArtefact();
    EXPECT_EQ(a->level(), 4);
    EXPECT_EQ(stock, 0);
    EXPECT_EQ(Globals::playerStats.totalUpgradesPerformed, before + 1);
    levels.at(1) = 0;
    LoadSave::LoadAll();
    em->Init();
    EXPECT_EQ(a->level(), 4);
    // At the top, no material is enough.
    levels.at(1) = static_cast<uint8_t>(Globals::maxArtefactLevel);
    // Looked up again instead of going through stock: LoadAll has run since, and a reload that
    // reallocates the vector would leave that reference dangling.
    Globals::playerStats.materials.at(static_cast<size_t>(m->index - 1)) = 100000;
    // Level and stock were changed behind the open window, so it is refreshed by hand before its
    // fields are read.
    detail->RefreshArtefactDetail(a);
    EXPECT_TRUE(detail->maxxed);
    EXPECT_FALSE(detail->artefactUpgradeInteractable);
    EXPECT_TRUE(detail->artefactRequiredGold.empty());
    // Called directly despite the disabled button; the level must stay at the maximum even with
    // plenty of material.
    detail->UpgradeArtefact();
    EXPECT_EQ(a->level(), Globals::maxArtefactLevel);
}

TEST_F(InventoryTest, AnArtefactGoesIntoOneOfTheHerosSlotsAndLeavesTheOtherOne) {
    auto& p = Globals::playerStats;
    // One vector for each artefact slot, with one entry for each hero; 0 means the slot is empty.
    for (auto* slot : {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4})
        slot->assign(4, 0);
    p.artefacts.at(2) = 1;
    Artefact* a = em->artefacts.at(2);
    inv->ShowInventoryAgenda(2);
    inv->slots[2].ShowItemDetail();
    EXPECT_EQ(detail->artefactEquipText, eng::Localisation::Get("UI_ok"));  // nothing asked for a choice
    EXPECT_FALSE(detail->EquipArtefact(0));
    EXPECT_FALSE(detail->EquipArtefact(5));
    ASSERT_TRUE(detail->EquipArtefact(3));
    EXPECT_EQ(InventoryManager::ArtefactInSlot(3), a);
    // An artefact sits in one slot at a time, so putting it into slot 1 must also empty slot 3.
    ASSERT_TRUE(detail->EquipArtefact(1));
    EXPECT_EQ(InventoryManager::ArtefactInSlot(1), a);
    EXPECT_EQ(InventoryManager::ArtefactInSlot(3), nullptr);
    detail->HideItemDetail();
    EXPECT_TRUE(inv->slots[2].equipped);  // the bag frames it once the window closes
    // Stored under the slot's own key, for the selected hero only.
    p.equippedArtefact1.assign(4, 0);
    // Slot 1 was just cleared in memory, so the value read next comes from the store.
    korvun::ArtefactEquipping::Load(static_cast<int>(em->artefacts.size()));
    // Entries hold the artefact's position plus one, keeping 0 free for empty: artefacts.at(2) is
    // stored as 3. Entry 0 belongs to hero 1, and entry 1, the second hero's, stays 0.
    EXPECT_EQ(p.equippedArtefact1.at(0), 3);
    EXPECT_EQ(p.equippedArtefact1.at(1), 0);
}

}  // namespace

namespace {

TEST_F(InventoryTest, TheNewItemWindowNamesTheItemByItsTextAndWearsItOnRequest) {
    korvun::ObjectLinks* links = korvun::ObjectLinks::instance;
    ASSERT_TRUE(links && links->newEquipmentFound);
    korvun::NewEquipmentFound* found = links->newEquipmentFound;
    Equipment* other = nullptr;  // an item of the first hero's that he does not wear
    // Picks the first weapon that fits; its level is not looked at.
    for (Equipment* e : em->equipment)
        if (e->PlayerIndex == 1 && e->equipmentType == Type::weapon && !em->IsEquipped(e)) {
            other = e;
            break;
        }
    ASSERT_NE(other, nullptr);
    found->Show(other, true);
    EXPECT_TRUE(found->shown);
    EXPECT_EQ(found->messageText, korvun::NewEquipmentFound::NameOf(other));
    EXPECT_FALSE(found->messageText.empty());
    EXPECT_NE(found->messageText, other->id);
    // Text keys such as UI_weapons contain an underscore, so one in the message would mean that
    // the key itself is on show.
    EXPECT_FALSE(found->messageText.find('_') != std::string::npos) << "a text, not a key: " << found->messageText;
    // The button wakes three quarters of a second later, so the tap that found the item does not wear it.
    EXPECT_FALSE(found->equipInteractable);
    // Called while the button still sleeps: Equip must check the wait itself and change nothing.
    found->Equip();
    EXPECT_FALSE(em->IsEquipped(other));
    // 40 frames are 0.67 s and the ten after them make 0.83 s, on either side of the 0.75 s wait,
    // which is 45 frames.
    for (int i = 0; i < 40; ++i) game->Step();
    EXPECT_FALSE(found->equipInteractable);
    for (int i = 0; i < 10; ++i) game->Step();
    ASSERT_TRUE(found->equipInteractable);
    found->Equip();
    EXPECT_TRUE(em->IsEquipped(other));
    EXPECT_FALSE(found->equipInteractable);
    found->Equip();  // a second tap changes nothing
    found->Hide();
    EXPECT_FALSE(found->shown);
}

}  // namespace

namespace {

TEST_F(InventoryTest, AnUpgradeHoldsTheButtonsUntilItsEffectEndsAndClosingRedrawsTheSlot) {
    Equipment* sword = Item(17);
    const int cost = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 1);
    const int next = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 2);
    // Enough for two upgrades, so when the effect ends the upgrade button can wake without more
    // material.
    Material(sword) = cost + next;
    Open(sword);
    // Kept from before the upgrade, to show that this very slot has the old text until the detail
    // closes.
    InventorySlot* slot = SlotOf(sword);
    detail->UpgradeEquipment();
    ASSERT_EQ(sword->level(), 2);
    EXPECT_TRUE(detail->upgrading());
    EXPECT_FALSE(detail->closeInteractable || detail->upgradeInteractable || detail->equipInteractable);
    EXPECT_NE(detail->equipLevelText.find('2'), std::string::npos);  // the new level shows at once
    detail->UpgradeEquipment();  // held taps pay nothing
    EXPECT_EQ(sword->level(), 2);
    detail->HideItemDetail();  // and cannot close it yet
    EXPECT_TRUE(detail->itemDetailShown);
    // 27 frames are 0.45 s and six more make 0.55 s, on either side of the half second after which
    // the close button returns.
    for (int i = 0; i < 27; ++i) game->Step();
    EXPECT_FALSE(detail->closeInteractable);
    for (int i = 0; i < 6; ++i) game->Step();
    EXPECT_TRUE(detail->closeInteractable);  // half a second on
    EXPECT_TRUE(detail->upgrading());         // the burst still plays
    EXPECT_FALSE(detail->upgradeInteractable);
    int frames = 0;
    // The limit of 300 frames, five seconds, turns an effect that never ends into a failed check
    // instead of a hang.
    while (detail->upgrading() && frames < 300) {
        game->Step();
        ++frames;
    }
    EXPECT_FALSE(detail->upgrading());
    EXPECT_TRUE(detail->upgradeInteractable);  // the next level is paid for already
    EXPECT_EQ(slot->amountText, "Lv 1");
    detail->HideItemDetail();
    EXPECT_FALSE(detail->itemDetailShown);
    EXPECT_EQ(slot->amountText, "Lv 2");
    EXPECT_TRUE(slot->equipped);
}

TEST_F(InventoryTest, AnArtefactSlotAsksForAChoiceAndTheChosenArtefactGoesThere) {
    auto& p = Globals::playerStats;
    for (auto* s : {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4}) s->assign(4, 0);
    p.artefacts.at(2) = 1;
    Artefact* a = em->artefacts.at(2);
    ASSERT_TRUE(korvun::Player::instance && korvun::Player::instance->artefactSlots.size() >= 2);
    // Slot numbers start at 1, so element 1 of the hero's slots is number 2, the number
    // ArtefactInSlot takes.
    korvun::ArtefactSlot* asking = korvun::Player::instance->artefactSlots[1];
    ASSERT_EQ(asking->index, 2);

    struct Case {
        const char* text;  // the detail button's text key
        bool interactable;
    };
    // Chosen once it goes into slot 2; asked again, the detail says it is there already.
    for (const Case c : {Case{"UI_equip", true}, {"UI_equipped", false}}) {
        SCOPED_TRACE(c.text);
        // Opens the bag on the artefact tab and leaves the asking slot in the bag's slots, which
        // is how the detail's button knows where the artefact goes.
        asking->SelectArtefact();
        EXPECT_TRUE(inv->isOpen);
        EXPECT_EQ(inv->shownAgenda, ShownAgenda::artefact);
        EXPECT_FALSE(inv->tabsInteractable);  // the choice is for artefacts only
        EXPECT_EQ(inv->slots[2].artefactSlotForSelection, asking);
        inv->slots[2].ShowItemDetail();
        ASSERT_TRUE(detail->artefactDetailShown);
        EXPECT_EQ(detail->artefactEquipText, eng::Localisation::Get(c.text));
        EXPECT_EQ(detail->artefactEquipInteractable, c.interactable);
        if (c.interactable) {
            detail->ArtefactEquipButton();
            EXPECT_EQ(InventoryManager::ArtefactInSlot(2), a);
            EXPECT_FALSE(detail->artefactDetailShown);
            EXPECT_FALSE(inv->isOpen);  // the choice made, the bag closes too
        } else {
            // On the second pass the button is disabled, so nothing closes the windows for the
            // test: the detail is closed first, then the bag.
            detail->HideItemDetail();
            inv->HideInventory();
        }
    }
    // From the bag's own tab nothing asks: the button only closes the detail.
    inv->ShowInventory();
    // Opened from the bag, the tab must have dropped the earlier asking slot; otherwise the button
    // would offer to equip instead of saying OK.
    inv->ShowInventoryAgenda(2);
    EXPECT_TRUE(inv->tabsInteractable);
    inv->slots[2].ShowItemDetail();
    EXPECT_EQ(detail->artefactEquipText, eng::Localisation::Get("UI_ok"));
    detail->ArtefactEquipButton();
    EXPECT_FALSE(detail->artefactDetailShown);
    EXPECT_TRUE(inv->isOpen);
    EXPECT_EQ(InventoryManager::ArtefactInSlot(2), a);
}

}  // namespace

namespace {

// A display outside the grid, as the hero panel's equipment slots: it opens the same detail,
// and closing redraws it where it stands.
TEST_F(InventoryTest, ASlotOutsideTheGridOpensTheDetailAndIsRedrawnInPlaceOnClosing) {
    Equipment* sword = Item(17);
    Material(sword) = korvun::Calculations::EquipUpgradeRequiredMaterial(sword, 1);
    // The detail redraws this local slot when it closes, so the slot must outlive the open window.
    InventorySlot display;
    display.position = {12, 34};
    // Refresh sets what is shown and leaves the position alone, as the last two checks confirm.
    display.Refresh(ShownAgenda::equipment, nullptr, sword, nullptr, 0, 0, 0, -1, nullptr);
    EXPECT_EQ(display.amountText, "Lv 1");
    display.ShowItemDetail();
    ASSERT_TRUE(detail->itemDetailShown);
    EXPECT_EQ(detail->equipment, sword);
    detail->UpgradeEquipment();
    // The effect has to run out first, because HideItemDetail does nothing while the close button
    // is held and the slot would not be redrawn.
    for (int i = 0; i < 300 && detail->upgrading(); ++i) game->Step();
    detail->HideItemDetail();
    EXPECT_FALSE(detail->itemDetailShown);
    EXPECT_EQ(display.amountText, "Lv 2");
    EXPECT_TRUE(display.equipped);
    EXPECT_FLOAT_EQ(display.position.x, 12);
    EXPECT_FLOAT_EQ(display.position.y, 34);
}

}  // namespace
