/*
 * Loads item levels, artefact levels and worn slots from the store into Globals::playerStats, then
 * answers from them what the selected hero wears and how much power it gives. Items carry an index
 * that counts from 1; the worn slots, one vector per kind with an entry per hero, hold that index,
 * or 0 for nothing. A query goes from the kind through EquippedSlots to the hero's entry, through
 * FindByIndex to the item, and EquipmentPower turns it into a number. Init needs the equipment and
 * artefact lists filled first, because it loads and checks against them.
 */
#include "game/economy/EquipmentManager.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/core/Saturating.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"

namespace korvun {

namespace {

using Type = Equipment::EquipmentType;

// Which artefact each hero carries in slots 1 to 4; not stored, set on every start.
constexpr uint8_t kArtefactSlots[4][4] = {{1, 16, 10, 5}, {8, 4, 2, 17}, {7, 13, 12, 19}, {0, 0, 0, 0}};

// selectedChar counts from 1. A 0 would wrap to a huge position, so callers compare the result
// with the slot's size before they index.
size_t SelectedHero() { return static_cast<size_t>(Globals::playerStats.selectedChar - 1); }

uint8_t SelectedEntry(const std::vector<uint8_t>& slot) {
    const size_t hero = SelectedHero();
    return hero < slot.size() ? slot[hero] : 0;
}

}  // namespace

// Compares the player's stock of the item's material with what the next upgrade from its present
// level costs. Material 3 is read at position 2; a material beyond the stored counts is taken as 0
// held.
bool Equipment::CanBeUpgraded(bool _onlyEquipped) const {
    (void)_onlyEquipped;
    if (!material || material->index < 1) return false;
    const auto& owned = Globals::playerStats.materials;
    const size_t at = static_cast<size_t>(material->index - 1);
    const int32_t have = at < owned.size() ? owned[at] : 0;
    return have >= Calculations::EquipUpgradeRequiredMaterial(this, level());
}

int32_t EquipmentManager::FindHighestIndex(const std::vector<Equipment*>& _array) {
    int32_t highest = 0;
    for (const Equipment* e : _array)
        if (e && e->index > highest) highest = e->index;
    return highest;
}

// Searches arrayForLoading, not equipment, so the answer depends on the copy Init makes.
bool EquipmentManager::ExistEquipmentIndex(int32_t _index) const {
    for (const Equipment* e : arrayForLoading)
        if (e && e->index == _index) return true;
    return false;
}

void EquipmentManager::Init() {
    PlayerStats& ps = Globals::playerStats;
    // Must come before the load below, whose callback asks ExistEquipmentIndex and so searches
    // this copy.
    arrayForLoading = equipment;
    LoadSave::LoadIndexedArray(FindHighestIndex(equipment), [this](int32_t i) { return ExistEquipmentIndex(i); },
                               ps.equipmentLevels, PlayerRecord::Of(&PlayerStats::equipmentLevels).key);

    std::vector<uint8_t>* artefactSlots[4] = {&ps.equippedArtefact1, &ps.equippedArtefact2, &ps.equippedArtefact3,
                                              &ps.equippedArtefact4};
    // A row of the table is a slot and a column a hero: hero 1 gets artefacts 1, 8 and 7 in slots
    // 1 to 3 and nothing in slot 4. Being in a slot does not unlock an artefact;
    // IsArtefactEquipped tests that separately.
    for (size_t s = 0; s < 4; ++s) artefactSlots[s]->assign(kArtefactSlots[s], kArtefactSlots[s] + 4);
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::artefacts), static_cast<int32_t>(artefacts.size()));

    // An empty or missing key gives the default kit.
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::equippedWeapon));
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::equippedArmor));
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::equippedHelmet));
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::equippedShield));

    // Given, not saved: the next save of the levels writes them.
    for (const int32_t position : kStartingKit) {
        // The kit lists positions, not indices: 16 means the item with index 17. This has to
        // follow the load of the levels, which it fills in.
        const size_t p = static_cast<size_t>(position);
        if (p >= ps.equipmentLevels.size()) {
            eng::Log::Warn("equipment: the starting item at position %d is not in the catalogue of %zu levels", position,
                           ps.equipmentLevels.size());
            continue;
        }
        // Only level 0 is raised, so an item the player has already upgraded keeps its level on
        // later starts.
        if (ps.equipmentLevels[p] == 0) ps.equipmentLevels[p] = 1;
    }
    for (Artefact* a : artefacts)
        if (a) {
            // Both results are stored on the artefact; EnableArtefact does not recompute them.
            a->probability = Calculations::ArtefactProbability(a);
            a->strength = Calculations::ArtefactStrength(a);
        }
    initialised = true;
}

int32_t EquipmentManager::EquipmentTypeCount(Equipment::EquipmentType _type) const {
    int32_t count = 0;
    for (const Equipment* e : equipment)
        if (e && e->equipmentType == _type && e->level() > 0) ++count;
    return count;
}

// The class part counts from Class 1 as zero. A weapon of Class 3 with an addon of 2.5 at level 4
// gives 2 * 4 + 2.5 * 4 = 18. Armour of the same class and level gives 2 * 5 * ArmorGainToPower +
// 20. A quiver is of the shield kind but takes the weapon formula.
int32_t EquipmentManager::EquipmentPower(const Equipment* _equipment) {
    if (!_equipment) return 0;
    const float level = static_cast<float>(_equipment->level());
    const float c = static_cast<float>(_equipment->Class - 1);
    const bool strength = _equipment->equipmentType == Type::weapon || _equipment->IsQuiver();
    const float power = strength ? c * 4.0f + _equipment->weaponAddonToSTR * level
                                 : c * 5.0f * static_cast<float>(Globals::ArmorGainToPower) + 5.0f * level;
    return SaturatingRound(power);
}

Equipment* EquipmentManager::FindByIndex(int32_t _index, const char* _what) const {
    if (_index == 0) return nullptr;
    const size_t at = static_cast<size_t>(_index - 1);
    Equipment* e = _index > 0 && at < equipment.size() ? equipment[at] : nullptr;
    // The position alone is not enough: index 5 is looked up at position 4 and that item must
    // itself carry index 5, so a list out of order gives none instead of the wrong item.
    if (!e || e->index != _index) {
        eng::Log::Warn("equipment: %s %d is not in the catalogue of %zu items; none is worn", _what, _index,
                       equipment.size());
        return nullptr;
    }
    return e;
}

Equipment* EquipmentManager::Worn(Equipment::EquipmentType _type) const {
    const std::vector<uint8_t>* slot = EquippedSlots(_type);
    if (!slot) return nullptr;
    // Kinds without a slot have already returned, so only the four slotted kinds index this array;
    // its order has to match their enum values.
    static const char* const kNames[] = {"weapon", "armour", "shield", "helmet"};
    Equipment* e = FindByIndex(SelectedEntry(*slot), kNames[static_cast<int>(_type)]);
    // An item of another kind in this slot (an edited store value) is not worn either; quivers are of
    // the shield kind.
    return e && e->equipmentType == _type ? e : nullptr;
}

// Shares the shield slot with ArmorPowerTotal: an arrow item counts here and any other shield
// there, so neither is counted twice. Keep the two tests opposite.
int32_t EquipmentManager::WeaponsPower() const {
    int32_t power = EquipmentPower(Worn(Type::weapon));
    const Equipment* shield = Worn(Type::shield);
    if (shield && shield->WeaponType == Equipment::WeaponTypes::arrow) power += EquipmentPower(shield);
    return power;
}

int32_t EquipmentManager::ArmorPowerTotal() const {
    int32_t power = 0;
    const Equipment* shield = Worn(Type::shield);
    if (shield && shield->WeaponType != Equipment::WeaponTypes::arrow) power += EquipmentPower(shield);
    power += EquipmentPower(Worn(Type::helmet));
    power += EquipmentPower(Worn(Type::armor));
    return power;
}

// The cast cuts the fraction off, where EquipmentPower rounds: an addon of 0.5 at level 3 gives 1.
int32_t EquipmentManager::BonusToArtefacts(const Equipment* _equipment) {
    if (!_equipment) return 0;
    return static_cast<int32_t>(_equipment->weaponAddonToArtefact * static_cast<float>(_equipment->level()));
}

// The pointer leads into Globals::playerStats itself, so EquipEquipment writes through it. Callers
// must test for null.
std::vector<uint8_t>* EquipmentManager::EquippedSlots(Equipment::EquipmentType _type) {
    PlayerStats& ps = Globals::playerStats;
    switch (_type) {
        case Type::weapon: return &ps.equippedWeapon;
        case Type::armor: return &ps.equippedArmor;
        case Type::shield: return &ps.equippedShield;
        case Type::helmet: return &ps.equippedHelmet;
        default: return nullptr;
    }
}

bool EquipmentManager::IsEquipped(const Equipment* _equipment) const {
    if (!_equipment) return false;
    const std::vector<uint8_t>* slot = EquippedSlots(_equipment->equipmentType);
    return slot && SelectedEntry(*slot) == _equipment->index;
}

bool EquipmentManager::IsArtefactEquipped(const Artefact* _artefact) const {
    if (!_artefact || _artefact->index < 1) return false;
    const PlayerStats& ps = Globals::playerStats;
    const size_t at = static_cast<size_t>(_artefact->index - 1);
    // The slots are preset on every start whether or not the artefact is owned, so a level of 0
    // has to rule it out before the slots are searched.
    if (at >= ps.artefacts.size() || ps.artefacts[at] == 0) return false;
    for (const std::vector<uint8_t>* slot :
         {&ps.equippedArtefact1, &ps.equippedArtefact2, &ps.equippedArtefact3, &ps.equippedArtefact4})
        if (SelectedEntry(*slot) == _artefact->index) return true;
    return false;
}

void EquipmentManager::EquipEquipment(Equipment* _equipment, Animation* _anim) {
    (void)_anim;  // the item screens bring their animation
    if (!_equipment) return;
    std::vector<uint8_t>* slot = EquippedSlots(_equipment->equipmentType);
    const size_t hero = SelectedHero();
    // Written before the save and the character refresh, so both run with the new item in place. A
    // slot entry is one byte, so item indices have to stay within 255.
    if (slot && hero < slot->size()) (*slot)[hero] = static_cast<uint8_t>(_equipment->index);
    LoadSave::SaveEquippedItems(*_equipment, Globals::playerStats.selectedChar, true);
    if (SoundManager::instance) SoundManager::instance->PlaySoundEquip();
    if (Player::instance) Player::instance->RefreshCharacters(false);  // the figure wears it at once
}

void EquipmentManager::EnableArtefact(int32_t _artefactIndex) {
    auto& levels = Globals::playerStats.artefacts;
    const size_t at = static_cast<size_t>(_artefactIndex - 1);
    if (_artefactIndex < 1 || at >= levels.size()) {
        eng::Log::Warn("equipment: artefact %d is not in the catalogue of %zu", _artefactIndex, levels.size());
        return;
    }
    // An artefact already unlocked keeps its level. Only the value in memory changes; nothing is
    // saved here.
    if (levels[at] == 0) levels[at] = 1;
}

}  // namespace korvun
