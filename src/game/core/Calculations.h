#pragma once
#include <cstdint>

#include "engine/scene/Math.h"

namespace korvun {

// The game's numeric formulas.
class Calculations {
public:
    // Sector number of a tile: sectors count from the bottom-left, left to right, band by band.
    static int32_t GetSector(int32_t row, int32_t column);
    // The content position that shows the current sector.
    static eng::Vec2 GetSectorPosition(int32_t _sector);
};

}  // namespace korvun
