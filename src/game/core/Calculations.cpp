#include "game/core/Calculations.h"

#include "game/core/Globals.h"

namespace korvun {

int32_t Calculations::GetSector(int32_t row, int32_t column) {
    return column / Globals::CollumnsInArea + (row / Globals::RowsInArea) * Globals::AreasHorizontal;
}

eng::Vec2 Calculations::GetSectorPosition(int32_t s) {
    const float W = Globals::TileWidth, H = Globals::TileHeight;
    const float AW = W * static_cast<float>(Globals::CollumnsInArea);
    const float AH = H * static_cast<float>(Globals::RowsInArea);
    const float x = W * 0.5f - (AW + Globals::GapBetweenCollumns) * static_cast<float>(s % Globals::AreasHorizontal) -
                    AW * 0.5f;
    const float y = AH * 0.5f - (AH + Globals::GapBetweenRows) * static_cast<float>(s / Globals::AreasHorizontal) -
                    H * 0.5f;
    return {x, y};
}

}  // namespace korvun
