#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class Equipment;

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
    std::vector<Equipment*> equipment;  // the catalogue: position p holds index p + 1
    std::vector<Artefact*> artefacts;   // the artefact catalogue, in index order
    bool initialised = false;
};

}  // namespace korvun
