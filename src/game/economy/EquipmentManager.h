#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Globals.h"
#include "game/core/SingleInstance.h"
#include "game/economy/Equipment.h"

namespace korvun {

class Animation;
class Artefact;

// The equipment and artefact catalogues and what each hero wears.
class EquipmentManager : public eng::Component, public SingleInstance<EquipmentManager> {
public:
    // Levels, unlocked artefacts and what each hero wears, from the store; then the starting kit.
    void Init();
    static int32_t FindHighestIndex(const std::vector<Equipment*>& _array);
    bool ExistEquipmentIndex(int32_t _index) const;
    // Owned items of that kind, over all heroes.
    int32_t EquipmentTypeCount(Equipment::EquipmentType _type) const;
    static int32_t EquipmentPower(const Equipment* _equipment);
    // The selected hero's strength from his weapon and a quiver.
    int32_t WeaponsPower() const;
    // The selected hero's hit points from a real shield, his helmet and his armour.
    int32_t ArmorPowerTotal() const;
    static int32_t BonusToArtefacts(const Equipment* _equipment);
    bool IsEquipped(const Equipment* _equipment) const;
    bool IsArtefactEquipped(const Artefact* _artefact) const;
    // Puts the item into the selected hero's slot of its kind (pants and boots have none) and
    // saves what the hero wears; the sound and the animation come with it.
    void EquipEquipment(Equipment* _equipment, Animation* _anim);
    static void EnableArtefact(int32_t _artefactIndex);

    // The catalogue item with that index, none (logged) for a stale or edited value; 0 is none quietly.
    Equipment* FindByIndex(int32_t _index, const char* _what) const;
    // The item in the selected hero's slot of that kind, or none.
    Equipment* Worn(Equipment::EquipmentType _type) const;
    // What each hero wears in the slot of this kind; none for kinds without a slot (pants, boots).
    static std::vector<uint8_t>* EquippedSlots(Equipment::EquipmentType _type);

    std::vector<Equipment*> equipment;  // the catalogue: position p holds index p + 1
    std::vector<Artefact*> artefacts;   // the artefact catalogue, in index order
    std::vector<Equipment*> arrayForLoading;
    bool initialised = false;

    // The items every hero starts with, by catalogue position.
    static constexpr int32_t kStartingKit[] = {16, 40, 63, 84, 0, 22, 46, 34, 57, 28};
};

}  // namespace korvun
