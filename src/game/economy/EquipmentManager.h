#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Globals.h"
#include "game/core/SingleInstance.h"
#include "game/economy/Equipment.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

class Animation;
class Artefact;

// The equipment and artefact catalogues and what each hero wears.
class EquipmentManager : public eng::Component, public SingleInstance<EquipmentManager> {
public:
    void Init() { initialised = true; }
    // Placeholder until the equipment power rules exist: no bonus.
    int32_t BonusToArtefacts(const Equipment* _equipment) const {
        (void)_equipment;
        return 0;
    }
    // Placeholders until the equipment power rules exist: no bonus from weapons or armour.
    int32_t WeaponsPower() const { return 0; }
    int32_t ArmorPowerTotal() const { return 0; }
    static int32_t FindHighestIndex(const std::vector<Equipment*>& _array) {
        int32_t highest = 0;
        for (const Equipment* e : _array)
            if (e && e->index > highest) highest = e->index;
        return highest;
    }
    // What each hero wears in the slot of this kind; none for kinds without a slot (pants, boots).
    static std::vector<uint8_t>* EquippedSlots(Equipment::EquipmentType _type) {
        PlayerStats& ps = Globals::playerStats;
        switch (_type) {
            case Equipment::EquipmentType::weapon: return &ps.equippedWeapon;
            case Equipment::EquipmentType::armor: return &ps.equippedArmor;
            case Equipment::EquipmentType::shield: return &ps.equippedShield;
            case Equipment::EquipmentType::helmet: return &ps.equippedHelmet;
            default: return nullptr;
        }
    }
    // Puts the item into the selected hero's slot of its kind (pants and boots have none) and
    // saves what the hero wears; the item screens add the sound and the animation.
    void EquipEquipment(Equipment* _equipment, Animation* _anim) {
        (void)_anim;
        if (!_equipment) return;
        PlayerStats& ps = Globals::playerStats;
        std::vector<uint8_t>* slot = EquippedSlots(_equipment->equipmentType);
        const size_t hero = static_cast<size_t>(ps.selectedChar - 1);
        if (slot && hero < slot->size()) (*slot)[hero] = static_cast<uint8_t>(_equipment->index);
        LoadSave::SaveEquippedItems(*_equipment, ps.selectedChar, true);
    }
    std::vector<Equipment*> equipment;  // the catalogue: position p holds index p + 1
    std::vector<Artefact*> artefacts;   // the artefact catalogue, in index order
    bool initialised = false;
};

}  // namespace korvun
