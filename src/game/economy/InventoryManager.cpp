/*
 * Fills the bag's grid as plain data in a reused pool of slots, which a view reads through
 * VisibleSlots and redraws when changed is called. A tab's Show method hides all slots, resets the
 * shared cursor, then for each entry takes NextSlot, refreshes that slot and advances count and
 * column itself. The visible slots therefore form one unbroken run from the front, and loops over
 * them stop at the first hidden one. ReorganizeScrollView ends a fill by setting the content
 * height. ArtefactInSlot stands apart from the grid and resolves what the selected hero carries.
 */
#include "game/economy/InventoryManager.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/InGameMenu.h"
#include "game/core/Globals.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/ItemDetail.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"

namespace korvun {

namespace {

// The player's count of a gem or material kind; 0 for a kind the store does not hold.
int32_t Held(const std::vector<int32_t>& counts, const Treasure* t) {
    return t && t->index >= 1 && static_cast<size_t>(t->index) <= counts.size() ? counts[static_cast<size_t>(t->index - 1)]
                                                                               : 0;
}

}  // namespace

// ---- Slots ----

eng::Vec2 InventorySlot::Position(int32_t _row, int32_t _column, int32_t _categoryOffset) {
    // Columns 0, 1 and 2 lie at x -105, 0 and 105, centred on the middle one. Rows run downwards,
    // and each category step adds 20 of space: row 2 with offset 1 gives y = -60 - 200 - 20 =
    // -280.
    return {static_cast<float>(_column - 1) * 105.0f,
            -60.0f - InventoryManager::rowHeight * static_cast<float>(_row) - 20.0f * static_cast<float>(_categoryOffset)};
}

// Gives the slot a default cell in a grid of three columns: index 7 lands in row 2, column 1. It
// stays hidden until a fill reaches it.
void InventorySlot::Init(int32_t _index) {
    slotIndex = _index;
    row = _index / 3;
    position = Position(row, _index % 3, 0);
    visible = false;
}

// Slots are reused by all tabs, so the flags and texts of the previous content are cleared before
// the new kind sets its own. The pointers that do not apply are passed as null, which also drops
// the old ones.
void InventorySlot::Refresh(ShownAgenda _contains, Treasure* _treasure, Equipment* _equipment, Artefact* _artefact,
                            int32_t _statValue, int32_t _row, int32_t _column, int32_t _categoryOffset,
                            ArtefactSlot* _artefactSlotForSelection) {
    contains = _contains;
    treasure = _treasure;
    equipment = _equipment;
    artefact = _artefact;
    artefactSlotForSelection = _artefactSlotForSelection;
    equipped = false;
    warning = false;
    empty = false;
    notAvailable = false;
    name.clear();
    amountText.clear();
    amount = _statValue;
    switch (contains) {
        case ShownAgenda::artefact: {
            // A null artefact is treated like a locked one: marked, empty and without a detail
            // button.
            const bool unlocked = artefact && artefact->unlocked();
            notAvailable = !unlocked;
            empty = !unlocked;
            interactable = unlocked;
            warning = unlocked && ArtefactsManager::CanArtefactBeUpgraded(artefact);
            break;
        }
        case ShownAgenda::equipment:
            interactable = equipment != nullptr;
            if (equipment)
                amountText = eng::Localisation::Get("UI_level_short") + " " + std::to_string(equipment->level());
            break;
        case ShownAgenda::treasure:
            interactable = false;
            if (treasure) name = treasure->treasureName;
            amountText = std::to_string(_statValue);
            break;
    }
    // An offset of -1 keeps the row and position the slot already has.
    if (_categoryOffset != -1) {
        row = _row;
        position = Position(_row, _column, _categoryOffset);
    }
    visible = true;
}

void InventorySlot::ShowEmpty() {
    empty = true;
    warning = false;
    interactable = false;
    name.clear();
    amountText.clear();
}

// Unlike ShowEmpty, this also places the slot and makes it visible, so a locked artefact still
// takes up its cell.
void InventorySlot::ShowEmpty2(int32_t _row, int32_t _column, int32_t _categoryOffset) {
    ShowEmpty();
    row = _row;
    position = Position(_row, _column, _categoryOffset);
    visible = true;
}

// Both flags are worked out afresh from the player's present state, so they can be updated without
// refilling the grid.
void InventorySlot::RefreshEquippedStatus() {
    EquipmentManager* em = EquipmentManager::instance;
    equipped = em && equipment && em->IsEquipped(equipment);
    warning = equipment && equipment->CanBeUpgraded(false);
}

void InventorySlot::RefreshArtefactEquippedStatus() {
    EquipmentManager* em = EquipmentManager::instance;
    warning = false;
    equipped = em && artefact && em->IsArtefactEquipped(artefact);
}

void InventorySlot::ShowItemDetail() {
    // Treasures, locked artefacts and cleared slots stop here, without even the tap sound.
    if (!interactable) return;
    if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
    if (ItemDetail::instance) ItemDetail::instance->ShowItemDetail(this);
}

// ---- The grid ----

void InventoryManager::MakeSlots() {
    size_t needed = 0;
    if (TreasureManager* tm = TreasureManager::instance) needed = tm->gems.size() + tm->materials.size();
    // Only one tab fills the pool at a time, so the largest need is enough, not the sum. Gems and
    // materials share a tab and are added: 10 gems and 12 materials, 90 items and 20 artefacts
    // need 90 slots.
    if (EquipmentManager* em = EquipmentManager::instance)
        needed = std::max({needed, em->equipment.size(), em->artefacts.size()});
    if (slots.size() >= needed) return;
    const size_t had = slots.size();
    // The pool only grows. Growing can move the slots in memory, so pointers to them must not be
    // kept across a call; only the added ones are initialised.
    slots.resize(needed);
    for (size_t i = had; i < slots.size(); ++i) slots[i].Init(static_cast<int32_t>(i));
}

void InventoryManager::ShowInventory() {
    // The fill calls changed while isOpen may still be false, hence the second call once it is
    // set.
    ShowInventoryAgenda(lastShown);
    isOpen = true;
    if (changed) changed();
}

void InventoryManager::HideInventory() {
    // Upgrades count towards the quests: their badge may have come on.
    if (InGameMenu::instance) InGameMenu::instance->RefreshButtonsStatus();
    isOpen = false;
    lastSlotForSelection = nullptr;
    if (changed) changed();
}

void InventoryManager::ShowInventoryAgenda(int32_t _type) {
    if (_type < 1 || _type > 3) {
        eng::Log::Warn("inventory: there is no tab %d; the equipment is shown", _type);
        _type = 1;
    }
    lastShown = _type;
    // ShowTreasures does not clear the labels itself; without this the equipment tab's labels
    // would remain over the treasures.
    HideCategoryLabels();
    ResetSlots();
    // Undoes the lock that ShowArtefacts puts on the tabs while an artefact is being chosen for a
    // slot.
    SetButtonsState(true);
    switch (_type) {
        case 1: ShowEquipment(false); break;
        case 2: ShowArtefacts(false, nullptr); break;
        default: ShowTreasures(false); break;
    }
    if (changed) changed();
}

void InventoryManager::ResetSlots() {
    for (InventorySlot& s : slots) s.Reset();
}

InventorySlot* InventoryManager::NextSlot() {
    // The wrap happens when the next slot is asked for, not when a row fills up. After exactly
    // three entries row is still 0, so no blank row is counted; the fourth moves to row 1, column
    // 0.
    if (column > 2) {
        column = 0;
        ++row;
    }
    // Should the catalogues not account for this many entries, the pool grows by a single slot
    // instead.
    if (static_cast<size_t>(count) >= slots.size()) MakeSlots();
    if (static_cast<size_t>(count) >= slots.size()) {
        slots.emplace_back();
        slots.back().Init(count);
    }
    return &slots[static_cast<size_t>(count)];
}

void InventoryManager::ReorganizeScrollView(int32_t _rows, int32_t _categoryOffset) {
    // _rows is the number of the last row, counted from 0, not how many there are: row 2 with
    // offset 1 gives 40 + 10 + 300 = 350.
    contentHeight = static_cast<float>(_categoryOffset + 1) * 20.0f + 10.0f + rowHeight * static_cast<float>(_rows + 1);
    ++layoutRevision;
}

void InventoryManager::ShowTreasures(bool _openWindow) {
    shownAgenda = ShownAgenda::treasure;
    titleKey = "UI_menu_bag";
    MakeSlots();
    ResetSlots();
    ResetCursor();
    const PlayerStats& p = Globals::playerStats;
    if (TreasureManager* tm = TreasureManager::instance) {
        auto place = [&](const std::vector<Treasure*>& kinds, const std::vector<int32_t>& counts) {
            for (Treasure* t : kinds) {
                const int32_t held = Held(counts, t);
                // A kind the player holds none of takes no cell, so the others close up.
                if (held <= 0) continue;
                // C++17 evaluates NextSlot() before the arguments, so row and column are read
                // after its wrap. Advancing them has to wait until after this call.
                NextSlot()->Refresh(ShownAgenda::treasure, t, nullptr, nullptr, held, row, column, 1, nullptr);
                ++count;
                ++column;
            }
        };
        place(tm->gems, p.gems);
        // The cursor is not reset in between, so materials carry on in the row where the gems
        // ended.
        place(tm->materials, p.materials);
    }
    emptyTextKey = count == 0 ? "UI_bag_no_treasures" : "";
    ReorganizeScrollView(row, 1);
    if (_openWindow) isOpen = true;
}

void InventoryManager::ShowEquipment(bool _openWindow) {
    shownAgenda = ShownAgenda::equipment;
    titleKey = "UI_menu_bag";
    emptyTextKey.clear();
    MakeSlots();
    ResetSlots();
    HideCategoryLabels();
    ResetCursor();
    EquipmentManager* em = EquipmentManager::instance;
    if (em) {
        using T = Equipment::EquipmentType;
        const std::pair<T, const char*> kinds[] = {
            {T::weapon, "UI_weapons"}, {T::shield, "UI_shields"}, {T::helmet, "UI_helmets"}, {T::armor, "UI_armors"}};
        for (const auto& [kind, label] : kinds) {
            // A kind without owned items is passed over before its label is made, so it leaves
            // neither a heading nor a gap.
            if (em->EquipmentTypeCount(kind) <= 0) continue;
            // Uses the cursor before the items move it, so the label belongs to the category's
            // first row. After one category of a single row, row and offset are both 1: the label
            // lies at y -210 and the items at -200.
            categoryLabels.push_back(
                {label, {40.0f, -90.0f - rowHeight * static_cast<float>(row) - 20.0f * static_cast<float>(categoryOffset)}});
            for (Equipment* e : em->equipment) {
                if (!e || e->equipmentType != kind || e->level() <= 0) continue;
                NextSlot()->Refresh(ShownAgenda::equipment, nullptr, e, nullptr, 0, row, column, categoryOffset + 1,
                                    nullptr);
                ++count;
                ++column;
            }
            // Each category starts on a fresh row even if the last one is not full: four weapons
            // use rows 0 and 1, and the next kind begins in row 2.
            ++row;
            column = 0;
            ++categoryOffset;
        }
    }
    // The loop leaves row and categoryOffset one past the last used, hence the subtraction; the
    // clamp covers a bag without equipment.
    ReorganizeScrollView(std::max(row - 1, 0), std::max(categoryOffset - 1, 0));
    // Refresh has cleared the equipped flags, so they are set once all slots are filled. This also
    // calls changed.
    RefreshEquippedStates();
    if (_openWindow) isOpen = true;
}

void InventoryManager::ShowArtefacts(bool _openWindow, ArtefactSlot* _slotForSelection) {
    // Opening the plain tab passes null, which ends an earlier choice for a slot.
    lastSlotForSelection = _slotForSelection;
    shownAgenda = ShownAgenda::artefact;
    titleKey = "Artefacts";
    emptyTextKey.clear();
    MakeSlots();
    ResetSlots();
    HideCategoryLabels();
    ResetCursor();
    if (EquipmentManager* em = EquipmentManager::instance)
        for (Artefact* a : em->artefacts) {
            if (!a) continue;
            InventorySlot* s = NextSlot();
            if (a->unlocked())
                s->Refresh(ShownAgenda::artefact, nullptr, nullptr, a, -1, row, column, 0, _slotForSelection);
            else {
                s->Refresh(ShownAgenda::artefact, nullptr, nullptr, a, -1, row, column, 0, _slotForSelection);
                // Refresh has to run first: it stores the artefact and sets notAvailable, which
                // ShowEmpty2 leaves alone while it blanks the rest.
                s->ShowEmpty2(row, column, 0);
            }
            ++count;
            ++column;
        }
    ReorganizeScrollView(row, 0);
    RefreshEquippedStates();
    if (_slotForSelection && _openWindow) {
        // While an artefact is chosen for a slot the other tabs are locked. changed is called
        // again because RefreshEquippedStates called it before these two values were set.
        SetButtonsState(false);
        isOpen = true;
        if (changed) changed();
    }
}

void InventoryManager::RefreshEquippedStates() {
    for (InventorySlot& s : slots) {
        if (!s.visible) break;
        if (s.contains == ShownAgenda::equipment)
            s.RefreshEquippedStatus();
        else if (s.contains == ShownAgenda::artefact && !s.empty)
            s.RefreshArtefactEquippedStatus();
    }
    if (changed) changed();
}

// The pointers lead into the pool, so use them before the next call that may grow it.
std::vector<const InventorySlot*> InventoryManager::VisibleSlots() const {
    std::vector<const InventorySlot*> out;
    for (const InventorySlot& s : slots) {
        if (!s.visible) break;
        out.push_back(&s);
    }
    return out;
}

Artefact* InventoryManager::ArtefactInSlot(int32_t _slotIndex) {
    const PlayerStats& p = Globals::playerStats;
    const std::vector<uint8_t>* slots[] = {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3,
                                           &p.equippedArtefact4};
    if (_slotIndex < 1 || _slotIndex > 4 || !EquipmentManager::instance) return nullptr;
    const std::vector<uint8_t>& slot = *slots[_slotIndex - 1];
    const size_t hero = static_cast<size_t>(p.selectedChar - 1);
    if (hero >= slot.size() || slot[hero] == 0) return nullptr;
    const std::vector<Artefact*>& all = EquipmentManager::instance->artefacts;
    // The stored value counts from 1 and is used as a position: 8 is read at position 7, so the
    // artefact list has to stay in index order without gaps.
    const size_t at = static_cast<size_t>(slot[hero] - 1);
    if (at >= all.size() || !all[at]) {
        // Asked every turn: say it once per slot and value.
        static std::set<std::tuple<int32_t, size_t, int32_t>> told;
        // insert reports false for a combination already in the set, which keeps the warning to
        // one per slot, hero and value.
        if (told.insert({_slotIndex, hero, slot[hero]}).second)
            eng::Log::Warn("artefacts: slot %d of hero %zu holds artefact %d, which the catalogue of %zu lacks; the slot is empty",
                           _slotIndex, hero + 1, static_cast<int>(slot[hero]), all.size());
        return nullptr;
    }
    // EquipmentManager::Init fills the slots with artefacts the player may not own yet, so a
    // locked one counts as an empty slot.
    return all[at]->unlocked() ? all[at] : nullptr;
}

}  // namespace korvun
