/*
 * Holds a sector's place in the grid, its neighbours' bridges, its doors and its monster count.
 */
#pragma once
#include <cstdint>

namespace korvun {

class Bridge;
class Location;

// One block of RowsInArea x CollumnsInArea tiles.
class Sector {
public:
    int32_t Index = 0;
    int32_t StartingRow = 0;
    int32_t StartingCollumn = 0;
    int32_t MonstersInSector = 0;
    Bridge* BridgeToTheLeft = nullptr;
    Bridge* BridgeToTheRight = nullptr;
    Location* DoorLeft = nullptr;
    Location* DoorRight = nullptr;

    // Index, starting tile and bridges are kept; only the contents are emptied.
    void Reset() {
        MonstersInSector = 0;
        DoorLeft = DoorRight = nullptr;
    }
};

}  // namespace korvun
