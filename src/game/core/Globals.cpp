#include "game/core/Globals.h"

#include "game/core/ObjectLinks.h"
#include "game/dungeon/Sector.h"
#include "game/economy/ShopSlot.h"

namespace korvun {

int32_t Globals::ActualStartingRow() { return ActualSector->StartingRow; }
int32_t Globals::ActualStartingColumn() { return ActualSector->StartingCollumn; }

int32_t Globals::goldWatchAd() {
    const ShopSlot* slot = ObjectLinks::instance->goldOffers.at(0);
    return slot->itemQuantity + slot->bonus;
}

void Globals::Reset() { run = RunState{}; }

}  // namespace korvun
