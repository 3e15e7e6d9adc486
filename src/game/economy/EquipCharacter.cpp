/*
 * Dresses a hero's figure in the pictures of the items he wears. Refresh reads the worn bytes from
 * the player's record, looks up armour, helmet and shield by index, and leaves the hand to
 * EquipWeapon, which can also be called alone. A worn index of 0 means nothing in that place.
 */
#include "game/economy/EquipCharacter.h"

#include "engine/gfx/CharacterBody.h"
#include "engine/platform/Log.h"
#include "game/core/Globals.h"
#include "game/economy/EquipmentManager.h"

namespace korvun {

namespace {
using Layer = eng::CharacterBody::Layer;

// A hero position outside the array counts as wearing nothing.
uint8_t Worn(const std::vector<uint8_t>& slot, int32_t _index) {
    return _index >= 0 && static_cast<size_t>(_index) < slot.size() ? slot[static_cast<size_t>(_index)] : 0;
}
}  // namespace

// Searches by the index field, so the order does not matter; empty entries are passed over and the
// first match wins.
Equipment* EquipCharacter::FindEquipmentByIndex(const std::vector<Equipment*>& _collection, int32_t _index) {
    for (Equipment* e : _collection)
        if (e && e->index == _index) return e;
    return nullptr;
}

void EquipCharacter::Refresh(int32_t _index) {
    const EquipmentManager* em = EquipmentManager::instance;
    if (!dummy || !em || em->equipment.empty()) return;  // no catalogue: the figure keeps its own look
    const PlayerStats& ps = Globals::playerStats;
    auto picture = [&](const std::vector<uint8_t>& slot) -> eng::Sprite {
        const uint8_t index = Worn(slot, _index);
        const Equipment* e = index ? FindEquipmentByIndex(em->equipment, index) : nullptr;
        // No item gives an empty sprite, which is still set on the layer so that the previous item
        // does not stay.
        return e ? e->EquipmentTexture : eng::Sprite{};
    };
    dummy->SetLayer(Layer::armour, picture(ps.equippedArmor));
    dummy->SetLayer(Layer::helmet, picture(ps.equippedHelmet));
    // The figure has one hand for weapons, so a quiver hangs where a shield would.
    dummy->SetLayer(Layer::shield, picture(ps.equippedShield));
    EquipWeapon(Worn(ps.equippedWeapon, _index));
}

void EquipCharacter::EquipWeapon(int32_t _eqIndex) {
    if (!dummy) return;
    const EquipmentManager* em = EquipmentManager::instance;
    const size_t at = static_cast<size_t>(_eqIndex - 1);
    // Goes by position, unlike the search above: item 3 must stand at place 2, as
    // EquipmentCatalogue::Items lays it out. Testing for 1 or more first keeps the wrapped value
    // of index 0 from being used.
    const Equipment* e = em && _eqIndex >= 1 && at < em->equipment.size() ? em->equipment[at] : nullptr;
    // An index of 0 is a plain empty hand and is not logged.
    if (_eqIndex != 0 && !e)
        eng::Log::Warn("equipment: weapon %d is not in the catalogue; the figure goes empty-handed", _eqIndex);
    dummy->SetLayer(Layer::weapon, e ? e->EquipmentTexture : eng::Sprite{});
}

}  // namespace korvun
