#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"
#include "game/core/Globals.h"

namespace korvun {

struct Treasure;

// An item of the equipment catalogue; its level lives in PlayerStats::equipmentLevels[index - 1].
class Equipment {
public:
    enum class EquipmentType { weapon = 0, armor = 1, shield = 2, helmet = 3, pants = 4, boots = 5 };
    enum class WeaponTypes { fireArm1H = 0, fireArm2H = 1, melee1H = 2, bow = 3, arrow = 4 };

    std::string id;  // how the data files name it
    int32_t index = 1;
    int32_t PlayerIndex = 1;  // the hero (1 to 4) who can use it
    eng::Sprite EquipmentTexture;  // what the hero's figure wears
    EquipmentType equipmentType = EquipmentType::weapon;
    WeaponTypes WeaponType = WeaponTypes::fireArm1H;
    int32_t Class = 1;
    eng::Sprite EquipmentSprite;
    std::string description;  // text key of its name; + "_low" for the short lower-case name
    const Treasure* material = nullptr;  // paid for upgrades
    const Treasure* gem = nullptr;
    float weaponAddonToSTR = 1;
    float weaponAddonToArtefact = 0;

    int32_t equipClass() const { return Class; }
    const eng::Sprite& equipmentSprite() const { return EquipmentSprite; }
    // A quiver rides in the shield slot but counts as a weapon.
    bool IsQuiver() const { return equipmentType == EquipmentType::shield && WeaponType == WeaponTypes::arrow; }

    // 0 while the player does not own it.
    int32_t level() const {
        const auto& levels = Globals::playerStats.equipmentLevels;
        return index >= 1 && static_cast<size_t>(index) <= levels.size() ? levels[static_cast<size_t>(index - 1)] : 0;
    }
    // Enough of its material for the next level; gems and gold play no part. The argument is unused.
    bool CanBeUpgraded(bool _onlyEquipped) const;
};

}  // namespace korvun
