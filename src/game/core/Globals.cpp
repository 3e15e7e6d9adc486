#include "game/core/Globals.h"

#include "game/core/ObjectLinks.h"
#include "game/dungeon/Sector.h"
#include "game/economy/ShopSlot.h"

namespace korvun {

// Row and column 0 while no floor exists.
int32_t Globals::ActualStartingRow() { return ActualSector ? ActualSector->StartingRow : 0; }
int32_t Globals::ActualStartingColumn() { return ActualSector ? ActualSector->StartingCollumn : 0; }

int32_t Globals::goldWatchAd() {
    const ShopSlot* slot = ObjectLinks::instance->goldOffers.at(0);
    return slot->itemQuantity + slot->bonus;
}

void Globals::Reset() { run = RunState{}; }

}  // namespace korvun
