/*
 * Derives a few values from the shared game state and puts run fields back to their starting
 * values. The row and column getters follow ActualSector, so their results change as soon as
 * another sector becomes current.
 */
#include "game/core/Globals.h"

#include "game/core/ObjectLinks.h"
#include "game/dungeon/Sector.h"
#include "game/economy/ShopSlot.h"

namespace korvun {

// Row and column 0 while no floor exists.
int32_t Globals::ActualStartingRow() { return ActualSector ? ActualSector->StartingRow : 0; }
int32_t Globals::ActualStartingColumn() { return ActualSector ? ActualSector->StartingCollumn : 0; }

int32_t Globals::goldWatchAd() {
    // The first offer's quantity plus its bonus: 100 and 20 give 120. ObjectLinks must exist by
    // now, and at(0) throws on an empty list.
    const ShopSlot* slot = ObjectLinks::instance->goldOffers.at(0);
    return slot->itemQuantity + slot->bonus;
}

void Globals::Reset() {
    TestMode = false;
    infiniteDungeon = false;
    playerStats = PlayerStats{};
    usedLoadingScreen = false;
    actualMenuArea = nullptr;
    ActualLocationDef = nullptr;
    actualDungeonFloor = 0;
    actualDungeon = 0;
    monstersKilled = 0;
    monstersTotal = 0;
    actualPlayersStrength = 0;
    actualPlayersHP = 0;
    // Drops the pointers only; no sector is deleted here.
    Sectors.clear();
    TileWidth = TileHeight = GapBetweenCollumns = GapBetweenRows = 0;
    RowsInArea = 8;
    CollumnsInArea = 6;
    AreasHorizontal = 2;
    AreasVertical = 1;
    ActualSector = nullptr;
    NumberOfActualSectors = 1;
    ExitSector = EntranceSector = nullptr;
    EntranceLocation = ExitLocation = nullptr;
    PickedKeys = NewPickedKeys();
}

}  // namespace korvun
