#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"

namespace korvun {

// One collectable kind (gold, a gem, a material, a potion, a chest, a crate, a key).
struct Treasure {
    enum class TreasureType {
        gold = 0, gems = 1, chest = 2, health = 3, strength = 4, material = 5, crate = 6, localKey = 7, stairsKey = 8
    };
    int32_t index = 0;
    TreasureType treasureType = TreasureType::gold;
    std::string name;          // localisation key
    std::string treasureName;  // shown literally in the inventory
    int32_t basicAmount = 1;   // scaled by Calculations::GetTreasureAmount
    eng::Sprite treasureSprite;
    eng::Sprite treasureSpriteOpened;  // chests: the opened picture
    bool floatAnimation = true;        // the on-tile picture floats while shown
    int32_t price = 0;
};

}  // namespace korvun
