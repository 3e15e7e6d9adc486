/*
 * Opens a debug panel after a quick burst of taps and carries out its actions. The actions that
 * give hit points, strength, gold, gems or items change Globals::playerStats first, then save that
 * part through LoadSave and have the menu redrawn, so the store and the screen follow the record.
 * Actions on one hero go through Selected and HeroEntry, which keep a bad hero number or a short
 * array from causing an access out of range. Test mode is only set in Globals and not saved here.
 */
#include "game/debug/CHEATS.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/Artefact.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/debug/RewardCodes.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

// A number outside the range moves to the nearest end: 0 gives hero 1, and 9 gives hero 4.
int32_t Selected() { return std::clamp(Globals::playerStats.selectedChar, 1, Globals::NumberOfCharacters); }

// The hero's entry of a per-hero array, or none when the record is too short for him.
template <class T>
T* HeroEntry(std::vector<T>& v, int32_t hero) {
    // The test for 1 comes first, because a negative number would turn into a huge size_t. The
    // pointer is good only until the vector is resized.
    return hero >= 1 && static_cast<size_t>(hero) <= v.size() ? &v[static_cast<size_t>(hero - 1)] : nullptr;
}

// Plus without wrapping round: a record pushed far by cheats stays at the largest value.
int32_t Plus(int32_t value, int32_t amount, int32_t max = std::numeric_limits<int32_t>::max()) {
    // Comparing with max - amount avoids a sum that could overflow. With max 100 and amount 30, a
    // value of 70 or more gives 100, and 69 gives 99. The amount must not be negative.
    return value >= max - amount ? max : value + amount;
}

const char* KindName(Equipment::EquipmentType type) {
    switch (type) {
        case Equipment::EquipmentType::armor: return "armour";
        case Equipment::EquipmentType::helmet: return "helmet";
        case Equipment::EquipmentType::shield: return "shield";
        default: return "weapon";
    }
}

void ShowItem(eng::Image* preview, const Equipment* item) {
    if (!preview) return;
    // Without an item the image keeps its last sprite but is switched off, so the old picture is
    // not seen.
    if (item) preview->SetSprite(item->EquipmentSprite);
    preview->SetEnabled(item != nullptr);
}

}  // namespace

void CHEATS::Update() {
    if (!burst_) return;
    // The first tap sets the time and later ones do not renew it, so the whole burst has to fit
    // into kBurstSeconds.
    t -= eng::Time::deltaTime;
    if (t <= 0) {
        burst_ = false;
        // The taps of a burst that ran out are dropped, and the next tap counts as the first
        // again.
        TapCount = 0;
    }
}

void CHEATS::CheatsButtonTapped() {
    if (!burst_) {
        burst_ = true;
        TapCount = 1;
        t = kBurstSeconds;
        return;
    }
    // The first tap has already set the count to 1, so if kTapsToOpen were 5, the fifth tap would
    // open the panel. The burst is ended before Show, and a later tap starts a new one.
    TapCount += 1;
    if (TapCount >= kTapsToOpen) {
        burst_ = false;
        TapCount = 0;
        t = 0;
        Show();
    }
}

void CHEATS::Show() {
    // The mode can change while the panel is closed, for instance through Globals::Reset, so the
    // toggle is brought in line at each opening.
    if (TestModeToggle) TestModeToggle->SetIsOnWithoutNotify(Globals::TestMode);
    RefreshPreviews();
    eng::Log::Info("cheats: the debug panel is open");
    if (CheatsWindow) CheatsWindow->Show(0);
}

void CHEATS::Hide() {
    if (CheatsWindow) CheatsWindow->Hide(0);
}

bool CHEATS::shown() const { return CheatsWindow && CheatsWindow->isOpen(); }

// Gives the item after the current one and wraps round: in a list A, B, C, the item after C is A.
// Items are matched by index, not by address. Without a current item, or with one that is not in
// the list, the first item is given. The result can be null, for an empty list or a null entry, so
// callers have to check it.
Equipment* CHEATS::FindNextEquipment(const std::vector<Equipment*>& _collection, int32_t, const Equipment* _equipment) {
    if (_collection.empty()) return nullptr;
    for (size_t i = 0; _equipment && i < _collection.size(); ++i) {
        if (!_collection[i] || _collection[i]->index != _equipment->index) continue;
        return i + 1 < _collection.size() ? _collection[i + 1] : _collection.front();
    }
    return _collection.front();
}

void CHEATS::RefreshPreviews() {
    const EquipmentManager* em = EquipmentManager::instance;
    PlayerStats& ps = Globals::playerStats;
    const int32_t hero = Selected();
    auto worn = [&](std::vector<uint8_t>& slot) -> const Equipment* {
        const uint8_t* index = HeroEntry(slot, hero);
        // Number 0 is an empty slot and is not looked up. Without a catalogue or an entry for this
        // hero the preview is hidden in the same way.
        return em && index && *index ? EquipCharacter::FindEquipmentByIndex(em->equipment, *index) : nullptr;
    };
    ShowItem(SlotArmor, worn(ps.equippedArmor));
    ShowItem(SlotHelmet, worn(ps.equippedHelmet));
    ShowItem(SlotShield, worn(ps.equippedShield));
    ShowItem(SlotWeapon, worn(ps.equippedWeapon));
}

// Moves each of the selected hero's four slots on to the next item of his own lists. A slot that
// cannot be switched is skipped and the others still go on.
void CHEATS::SwitchEquipment() {
    const int32_t hero = Selected();
    Player* player = Player::instance;
    // Selected never gives less than 1, so this cannot wrap to a huge position.
    const size_t at = static_cast<size_t>(hero - 1);
    EquipCharacter* character = player && at < player->equipCharacters.size() ? player->equipCharacters[at] : nullptr;
    if (!character) {
        eng::Log::Warn("cheats: hero %d has no equipment view; nothing is switched", hero);
        return;
    }
    PlayerStats& ps = Globals::playerStats;
    // Ties a slot's item list, its array in the record and its preview together, so that one loop
    // serves all four kinds. The pointers lead to the live data, which is how the loop changes the
    // record.
    struct Slot {
        Equipment::EquipmentType type;
        const std::vector<Equipment*>* list;
        std::vector<uint8_t>* worn;
        eng::Image* preview;
    };
    const std::array<Slot, 4> slots{{
        {Equipment::EquipmentType::armor, &character->Armors, &ps.equippedArmor, SlotArmor},
        {Equipment::EquipmentType::helmet, &character->Helmets, &ps.equippedHelmet, SlotHelmet},
        {Equipment::EquipmentType::shield, &character->Shields, &ps.equippedShield, SlotShield},
        {Equipment::EquipmentType::weapon, &character->Weapons, &ps.equippedWeapon, SlotWeapon},
    }};
    for (const Slot& s : slots) {
        uint8_t* worn = HeroEntry(*s.worn, hero);
        if (!worn) continue;
        if (s.list->empty()) {
            // Nothing to switch to: the slot keeps what is in it rather than some other hero's item.
            eng::Log::Info("cheats: hero %d has no %s to switch to; the slot stays as it is", hero, KindName(s.type));
            continue;
        }
        const Equipment* current = EquipCharacter::FindEquipmentByIndex(*s.list, *worn);
        const Equipment* next = FindNextEquipment(*s.list, hero, current);
        // The record keeps the number in one byte, with 0 for an empty slot. Item 300 would be
        // stored as 44 and so name a different item.
        if (!next || next->index < 1 || next->index > std::numeric_limits<uint8_t>::max()) {
            eng::Log::Warn("cheats: hero %d's %s list holds an item the record cannot name", hero, KindName(s.type));
            continue;
        }
        *worn = static_cast<uint8_t>(next->index);
        ShowItem(s.preview, next);
    }
    // Runs once after the loop, when the record already holds the final choice for all four slots.
    player->RefreshCharacters(false);
    RedrawMenu();
}

void CHEATS::CheatHP() {
    const int32_t hero = Selected();
    if (int32_t* hp = HeroEntry(Globals::playerStats.HP, hero)) *hp = Plus(*hp, kHPBonus);
    LoadSave::SaveHP(hero, true);
    eng::Log::Info("cheats: hero %d has %d more hit points", hero, kHPBonus);
    RedrawMenu();
}

void CHEATS::CheatStr() {
    const int32_t hero = Selected();
    if (int32_t* str = HeroEntry(Globals::playerStats.strength, hero)) *str = Plus(*str, kStrengthBonus);
    LoadSave::SaveStrength(hero, true);
    eng::Log::Info("cheats: hero %d has %d more strength", hero, kStrengthBonus);
    RedrawMenu();
}

void CHEATS::CheatEquip() {
    const EquipmentManager* em = EquipmentManager::instance;
    if (!em) return;
    std::vector<int32_t>& levels = Globals::playerStats.equipmentLevels;
    const int32_t highest = EquipmentManager::FindHighestIndex(em->equipment);
    // The loop below writes by catalogue position, while the save is given the highest item index,
    // so the array has to reach the larger of the two: 40 items with a highest index of 45 need 45
    // entries. A negative index is raised to 0 before the cast, which would make it huge.
    const size_t count = std::max(em->equipment.size(), static_cast<size_t>(std::max(highest, 0)));
    if (levels.size() < count) levels.resize(count, 0);
    // Owned at least at level 1: an upgraded item keeps its level.
    for (size_t p = 0; p < em->equipment.size(); ++p) levels[p] = std::max(levels[p], 1);
    LoadSave::SaveIndexedArray(highest, levels, PlayerRecord::Of(&PlayerStats::equipmentLevels).key, true);
    eng::Log::Info("cheats: all %zu items of the catalogue are owned", em->equipment.size());
    RedrawMenu();
}

void CHEATS::CheatArtefacts() {
    const EquipmentManager* em = EquipmentManager::instance;
    if (!em) return;
    PlayerStats& ps = Globals::playerStats;
    // Makes room for the whole catalogue before artefacts are enabled by their index. New entries
    // start at 0, and an array that is already longer is not cut.
    if (ps.artefacts.size() < em->artefacts.size()) ps.artefacts.resize(em->artefacts.size(), 0);
    for (Artefact* a : em->artefacts)
        if (a) EquipmentManager::EnableArtefact(a->index);
    LoadSave::SaveBytesArray(ps.artefacts, PlayerRecord::Of(&PlayerStats::artefacts).key);
    // Chances and strengths follow the levels.
    for (Artefact* a : em->artefacts)
        if (a) a->Refresh();
    eng::Log::Info("cheats: all %zu artefacts are unlocked", em->artefacts.size());
    RedrawMenu();
}

void CHEATS::CheatGold() {
    // The store's groups hold six digits: the record stays within what it can keep.
    for (int32_t& gold : Globals::playerStats.gold) gold = Plus(gold, kGoldBonus, LoadSave::kIndexedMax);
    LoadSave::SaveGold(true);
    eng::Log::Info("cheats: every hero has %d more gold", kGoldBonus);
    RedrawMenu();
}

void CHEATS::CheatGems() {
    PlayerStats& ps = Globals::playerStats;
    const TreasureManager* tm = TreasureManager::instance;
    // An empty array has no gems[0] to add to.
    if (ps.gems.empty()) {
        eng::Log::Warn("cheats: the gem catalogue is empty; no gems are given");
        return;
    }
    // Only the first gem entry gets the bonus, and it stops at LoadSave::kIndexedMax.
    ps.gems[0] = Plus(ps.gems[0], kGemsBonus, LoadSave::kIndexedMax);
    // Without a TreasureManager the array's own size and a fixed key take the place of the
    // catalogue's, so the gems can still be saved.
    LoadSave::SaveIndexedArray(tm ? TreasureManager::FindHighestIndex(tm->gems) : static_cast<int32_t>(ps.gems.size()),
                               ps.gems, tm ? tm->keyGems : std::string("Gems"), true);
    eng::Log::Info("cheats: %d more gems", kGemsBonus);
    RedrawMenu();
}

void CHEATS::CheatResources() {
    PlayerStats& ps = Globals::playerStats;
    const TreasureManager* tm = TreasureManager::instance;
    // Sets the counts instead of adding to them, so one above kResourcesAmount goes down. Only
    // existing entries are filled: an empty array stays empty.
    std::fill(ps.gems.begin(), ps.gems.end(), kResourcesAmount);
    std::fill(ps.materials.begin(), ps.materials.end(), kResourcesAmount);
    LoadSave::SaveIndexedArray(tm ? TreasureManager::FindHighestIndex(tm->gems) : static_cast<int32_t>(ps.gems.size()),
                               ps.gems, tm ? tm->keyGems : std::string("Gems"), false);
    LoadSave::SaveIndexedArray(tm ? TreasureManager::FindHighestIndex(tm->materials) : static_cast<int32_t>(ps.materials.size()),
                               ps.materials, tm ? tm->keyMaterials : std::string("Materials"), true);
    eng::Log::Info("cheats: every gem and material count is %d", kResourcesAmount);
    RedrawMenu();
}

void CHEATS::CheatFinished() {
    const int32_t hero = Selected();
    if (int32_t* finished = HeroEntry(Globals::playerStats.finishedDungeon, hero)) *finished = Plus(*finished, 1);
    LoadSave::SaveFinishedDungeon(true);
    eng::Log::Info("cheats: hero %d has finished one more dungeon", hero);
    RedrawMenu();
}

// Unlocks one hero per call, the lowest-numbered one whose entry is not 1: with heroes 1 and 2
// unlocked, the next call unlocks 3. Heroes beyond the end of a short record are passed over.
void CHEATS::OdemkniPostavu() {
    std::vector<int32_t>& unlocked = Globals::playerStats.unlockedCharacter;
    for (int32_t hero = 1; hero <= Globals::NumberOfCharacters; ++hero) {
        int32_t* entry = HeroEntry(unlocked, hero);
        if (!entry || *entry == 1) continue;
        *entry = 1;
        LoadSave::SaveUnlockedCharacter(hero, true);
        eng::Log::Info("cheats: hero %d is unlocked", hero);
        RedrawMenu();
        return;
    }
    eng::Log::Info("cheats: every hero is unlocked already");
}

void CHEATS::ToggleTestMode() {
    if (!TestModeToggle) return;
    // Changes the running game only; Globals::Reset switches the mode off again.
    Globals::TestMode = TestModeToggle->isOn();
    eng::Log::Info("cheats: test mode %s", Globals::TestMode ? "on: every dungeon has one floor of one sector" : "off");
}

void CHEATS::DoubleGold() {
    Globals::playerStats.doubleGold = true;
    // Saved, so the switch survives a restart.
    LoadSave::SaveDoubleGold(true);
    eng::Log::Info("cheats: double gold is on");
}

void CHEATS::ShowCodes() {
    if (rewardCodes) rewardCodes->Show();
}

// Refreshes a single view: the character view if it exists, and the main menu only in its absence.
// With neither present nothing happens, so the actions can be called outside the menu.
void CHEATS::RedrawMenu() {
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
    else if (MainMenu::instance) MainMenu::instance->Refresh();
}

}  // namespace korvun
