#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"

namespace korvun {

// A treasure record of the catalogue; the catalogue itself arrives with the treasure screens.
struct Treasure {
    enum class TreasureType { gold = 0, gems = 1, material = 2, health = 3, strength = 4, crate = 5, chest = 6 };
    int32_t index = 0;
    TreasureType type = TreasureType::gold;
    std::string name;
    eng::Sprite treasureSprite;
    int32_t price = 0;
};

}  // namespace korvun
