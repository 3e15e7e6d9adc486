#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"

namespace korvun {

// A treasure record of the catalogue; the catalogue itself arrives with the treasure screens.
struct Treasure {
    enum class TreasureType {
        gold = 0, gems = 1, chest = 2, health = 3, strength = 4, material = 5, crate = 6, localKey = 7, stairsKey = 8
    };
    int32_t index = 0;
    TreasureType treasureType = TreasureType::gold;
    std::string name;
    int32_t basicAmount = 1;  // scaled by Calculations::GetTreasureAmount
    eng::Sprite treasureSprite;
    int32_t price = 0;
};

}  // namespace korvun
