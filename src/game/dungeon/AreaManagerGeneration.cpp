// Floor generation: sectors, entrance, doors, exit, tile contents and the keys carried by monsters.
#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/time/Random.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/EncountersManager.h"
#include "game/flow/Fader.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationInfo.h"
#include "game/dungeon/Sector.h"
#include "game/economy/TreasureManager.h"
#include "game/online/AdsManager.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {

using Contains = Location::Contains;
using Type = Location::Type;

Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }

// The hero number is one-based, so hero 1 reads entry 0. An unset value of 0 becomes -1, which the
// cast to size_t turns into a huge index; the bounds check then yields 0 finished dungeons instead
// of reading outside the list.
int32_t FinishedBySelectedHero() {
    const PlayerStats& ps = Globals::playerStats;
    const size_t hero = static_cast<size_t>(ps.selectedChar - 1);
    return hero < ps.finishedDungeon.size() ? ps.finishedDungeon[hero] : 0;
}

bool LastFloorOfNormalDungeon() {
    const LocationDef* def = Globals::ActualLocationDef;
    return def && !Globals::infiniteDungeon && Globals::actualDungeonFloor == def->Floors();
}

}  // namespace

// Builds one floor in a fixed order. Entrance, doors and exit claim their tiles first, because the
// weighted fill only touches tiles that still contain nothing. Monsters are counted after the
// fill, and keys come last because they are handed to those monsters. Without a selected area or a
// built grid it logs an error and leaves the previous floor as it was.
void AreaManager::PlayDungeon() {
    Area* area = CurrentArea();
    if (!area || sectors_.empty()) {
        eng::Log::Error("PlayDungeon: no area selected or no grid built; no floor generated");
        return;
    }
    if (InGameMenu::instance) InGameMenu::instance->Refresh();

    if (MonstersManager::instance) MonstersManager::instance->ResetMonsters();
    if (TreasureManager::instance) TreasureManager::instance->ResetTreasureImages();
    if (SpecialEncountersManager::instance) SpecialEncountersManager::instance->ResetAll();
    ResetLocationitems();

    SetTotalMonstersInDungeon(0);
    LocationInfo::SetAlreadyShown(false);

    // Every tile goes back to nonActive, including those in sectors this floor will not use; the
    // fill skips those sectors, so they keep this type.
    for (auto& row : hexaTiles)
        for (Location* tile : row) {
            tile->type = Type::nonActive;
            tile->Clear(true);
            tile->KeyThatUlocksMe = nullptr;
            tile->treasure = nullptr;
        }
    // GetKey chooses by the assigned flag, so both pools are reset before any key of the new floor
    // is handed out.
    for (auto* pool : {&LocalKeysCollection, &ExitKeysCollection})
        for (Key* k : *pool) k->Reset();
    for (auto& s : sectors_) s->Reset();

    const float v = eng::Random::value();
    // For a value spread evenly over 0 to 1 this gives three sectors in about 30% of floors, two
    // in 50% and one in 20%. For example, 0.45 gives two.
    int32_t sectors = v > 0.7f ? 3 : (v > 0.2f ? 2 : 1);
    // The very first dungeon always shows a door.
    if (Globals::actualMenuArea->index == 1 && Globals::actualDungeon == 1) sectors = 2;
    if (Globals::TestMode) sectors = 1;
    // Later steps index sectors_ with every number below this count, so it may not exceed the
    // sectors that were built.
    sectors = std::min(sectors, static_cast<int32_t>(sectors_.size()));
    Globals::NumberOfActualSectors = sectors;

    // The current sector must be set before the entrance is revealed, since EnableLocationAround
    // refuses tiles of other sectors unless told to ignore them.
    Globals::ActualSector = sectors_[static_cast<size_t>(eng::Random::Range(0, sectors))].get();
    RefreshSectorPosition(Globals::ActualSector);

    // The entrance lies on the sector's bottom row, and the column offset leaves out both edge
    // columns, where doors are placed. With 5 columns the offset is 1, 2 or 3.
    Location* entrance = FindLocation(Globals::ActualStartingRow(),
                                      Globals::ActualStartingColumn() + eng::Random::Range(1, CollumnsInArea - 1));
    entrance->contains = Contains::first;
    Globals::EntranceLocation = entrance;
    Globals::EntranceSector = Globals::ActualSector;

    GenerateDoors(sectors);
    const bool bossWasGenerated = GenerateExitLocation();
    GenerateLocationsTypeDungeon(area->weightNothing, area->weightMonster, area->weightTreasure,
                                 area->weightSpecEncounter, area->weightSpell, true);
    // Only sectors in use are checked. The stored count is the range from which
    // AssignKeyToLocation draws the key carrier, so it has to be filled in before the keys are
    // placed.
    for (int32_t i = 0; i < sectors; ++i) {
        Sector* s = sectors_[static_cast<size_t>(i)].get();
        s->MonstersInSector = CheckMonsterInSector(s);
    }
    GenerateKeysPlacement(bossWasGenerated);

    // Runs once contents and key links are final, and before the entrance is revealed.
    for (auto& row : hexaTiles)
        for (Location* tile : row) tile->Generate(area, true);

    // The first call enables the entrance, the second reveals it and enables its neighbours.
    EvaluateSelectedLocation(entrance, false);
    EvaluateSelectedLocation(entrance, false);

    // Bridges start hidden in all sectors; FinishUnlockingDoorSequence shows one when the door
    // beside it opens.
    for (auto& s : sectors_) {
        if (s->BridgeToTheLeft) s->BridgeToTheLeft->Hide();
        if (s->BridgeToTheRight) s->BridgeToTheRight->Hide();
    }
    SetGridShown(true);
    if (InGameMenu::instance) InGameMenu::instance->ShowDungeonFloorInfo();
    VerticalScroll(entrance);
    if (fader) fader->Go(false, 1.0f, 0.25f);
    // The first hint points at the tile to tap first: the one above the entrance.
    if (tutorial) {
        Location* next = entrance->row + 1 < TotalRows() ? FindLocation(entrance->row + 1, entrance->column) : entrance;
        tutorial->EvaluateAndShow(3, 0.5f, next->gameObject());
    }
}

// Neighbouring sectors are joined by one pair of doors, so two sectors need one pair and three
// need two. Only right doors are requested here, as BuildLocalDoor adds the matching left door in
// the next sector.
void AreaManager::GenerateDoors(int32_t _numberOfSectors) {
    if (_numberOfSectors >= 2) BuildLocalDoor(sectors_[0].get(), false, true);
    if (_numberOfSectors >= 3) BuildLocalDoor(sectors_[1].get(), false, true);
}

// Marks door tiles on the sector's edge columns and records them in the sector, where the key
// placement looks them up. For 7 rows, the drawn row offset runs from 1 to 5.
void AreaManager::BuildLocalDoor(Sector* _sector, bool _leftDoor, bool _rightDoor) {
    // Doors keep off the bottom row (the entrance's) and the top row (the wall).
    auto drawRow = [&] { return eng::Random::Range(_sector->StartingRow + 1, _sector->StartingRow + RowsInArea - 1); };
    if (_leftDoor) {
        Location* door = FindLocation(drawRow(), _sector->StartingCollumn);
        door->contains = Contains::localDoorLeft;
        _sector->DoorLeft = door;
    }
    if (_rightDoor) {
        const int32_t r = drawRow();
        Location* door = FindLocation(r, _sector->StartingCollumn + CollumnsInArea - 1);
        door->contains = Contains::localDoorRight;
        _sector->DoorRight = door;
        const size_t next = static_cast<size_t>(_sector->Index + 1);
        // The facing door takes the same row, so the two tiles touch across the sector border. The
        // modulo test stops at the right end of a horizontal strip: with 3 sectors across, index 2
        // has no right neighbour even if a sector 3 exists.
        if (_sector->Index % AreasHorizontal < AreasHorizontal - 1 && next < sectors_.size()) {
            Sector* right = sectors_[next].get();
            Location* facing = FindLocation(r, right->StartingCollumn);
            facing->contains = Contains::localDoorLeft;
            right->DoorLeft = facing;
        }
        if (_sector->BridgeToTheRight) _sector->BridgeToTheRight->Reset(door, 1);
    }
}

// Chooses the exit tile and returns true when a boss stands on it. The exit may share a sector
// with the entrance even when there are several sectors; the key order, not the distance, decides
// how much must be explored first.
bool AreaManager::GenerateExitLocation() {
    const int32_t sectors = Globals::NumberOfActualSectors;
    Sector* exitSector = sectors >= 2 ? sectors_[static_cast<size_t>(eng::Random::Range(0, sectors >= 3 ? 3 : 2))].get()
                                      : Globals::EntranceSector;
    // The row offset runs from 1 to RowsInArea - 3, which keeps off the entrance row and the wall;
    // with 7 rows that is 1 to 4. It is used only on the last floor of a normal dungeon. The
    // column range avoids the door columns.
    const int32_t rowOffset = eng::Random::Range(1, RowsInArea - 2);
    const int32_t column = exitSector->StartingCollumn + eng::Random::Range(1, CollumnsInArea - 1);
    const LocationDef* def = Globals::ActualLocationDef;
    bool boss = false;
    Location* exit = nullptr;
    if (LastFloorOfNormalDungeon() && !def->BossMonsters.empty()) {
        exit = FindLocation(exitSector->StartingRow + rowOffset, column);
        // The boss appears only while the hero has not finished this dungeon. With 2 dungeons
        // finished, dungeon 3 has a boss; with 3 finished, the same tile holds the chest.
        if (FinishedBySelectedHero() < Globals::actualDungeon) {
            exit->contains = Contains::monster;
            if (exit->monsterLocation) exit->monsterLocation->InitForGame(exit, true, true);
            boss = true;
        } else {
            exit->contains = Contains::stairsOrChest;
        }
    } else {
        // On other floors the stairs sit in the sector's top row, which the fill later types as
        // upperWall without changing its contents.
        exit = FindLocation(exitSector->StartingRow + RowsInArea - 1, column);
        exit->contains = Contains::stairsOrChest;
    }
    Globals::ExitLocation = exit;
    Globals::ExitSector = exitSector;
    return boss;
}

// Draws the contents of each free tile from stacked weight bands, tested from the top down. With
// nothing 10, encounter 5, spell 5, monster 20 and treasure 10, b runs from 0 to 49: 41 to 49 is
// treasure, 21 to 40 monster, 16 to 20 spell, 11 to 15 encounter, and 0 to 10 stays empty.
void AreaManager::GenerateLocationsTypeDungeon(int32_t weightNothing, int32_t weightMonster, int32_t weightTreasure,
                                               int32_t weightSpecialEncounter, int32_t weightSpell, bool _dungeon) {
    const int32_t wN = weightNothing, wM = weightMonster, wT = weightTreasure, wSE = weightSpecialEncounter,
                  wS = weightSpell;
    const bool adReady = AdsManager::instance && AdsManager::instance->IsReady("rewardedVideo");
    // Ad tiles need a budget below 1. Starting at 100 rules them out when no video is ready, and
    // starting at 0 allows a single one per floor.
    int32_t adBudget = adReady ? 0 : 100;
    bool encounterPlaced = false;
    const bool canWatchAd = !Globals::playerStats.watchedAdInGame;
    const int32_t finished = FinishedBySelectedHero();
    const int32_t used = Globals::NumberOfActualSectors;
    for (int32_t r = 0; r < TotalRows(); ++r)
        for (int32_t c = 0; c < TotalCollumns(); ++c) {
            Location* tile = hexaTiles[static_cast<size_t>(r)][static_cast<size_t>(c)];
            tile->isDungeon = _dungeon;
            if (tile->Sector >= used) continue;
            // The last row of every sector is wall: with 7 rows per sector, rows 6 and 13. Wall
            // tiles and tiles already claimed by entrance, doors or exit are not drawn for.
            tile->type = (r + 1) % RowsInArea == 0 ? Type::upperWall : Type::active;
            if (tile->type != Type::active || tile->contains != Contains::nothing) continue;
            const int32_t b = eng::Random::Range(0, wN + wM + wSE + wT + wS);
            if (b > wN + wM + wSE + wS) {
                tile->contains = Contains::treasure;
            } else if (b > wN + wSE + wS) {
                tile->contains = Contains::monster;
                if (tile->monsterLocation) tile->monsterLocation->InitForGame(tile, _dungeon, false);
                SetTotalMonstersInDungeon(TotalMonstersInDungeon() + 1);
                ++Globals::monstersTotal;
            } else if (b > wN + wSE) {
                tile->contains = Contains::spell;
            } else if (b > wN) {
                // At most one encounter is placed per floor, and none in grid row 0. Further draws
                // in this band leave the tile empty.
                if (!encounterPlaced && r != 0) {
                    tile->contains = Contains::specialEncounter;
                    encounterPlaced = true;
                }
            } else if (canWatchAd && eng::Random::value() > 0.989f && adBudget < 1 && finished >= 2) {
                tile->contains = Contains::watchAd;
                ++adBudget;
            }
        }
}

// Returns the number of monsters in the sector, adding one if there are none, because a key needs
// a monster to carry it. The search leaves out the wall row, and a result of 0 means no playable
// tile was found.
int32_t AreaManager::CheckMonsterInSector(Sector* _sector) {
    int32_t count = 0;
    for (int32_t r = _sector->StartingRow; r < _sector->StartingRow + RowsInArea; ++r)
        for (int32_t c = _sector->StartingCollumn; c < _sector->StartingCollumn + CollumnsInArea; ++c)
            if (FindLocation(r, c)->contains == Contains::monster) ++count;
    if (count > 0) return count;

    Location* chosen = nullptr;
    // After 100 misses any playable tile will do; the cap only guards against a grid without one.
    for (int32_t rejected = 0; !chosen && rejected < 100000;) {
        Location* tile = FindLocation(eng::Random::Range(_sector->StartingRow, _sector->StartingRow + RowsInArea - 1),
                                      eng::Random::Range(_sector->StartingCollumn, _sector->StartingCollumn + CollumnsInArea));
        if (tile->type == Type::active && (rejected >= 100 || tile->contains == Contains::nothing))
            chosen = tile;
        else
            ++rejected;
    }
    if (!chosen) return 0;
    chosen->contains = Contains::monster;
    if (chosen->monsterLocation) chosen->monsterLocation->InitForGame(chosen, true, false);
    SetTotalMonstersInDungeon(TotalMonstersInDungeon() + 1);
    return 1;
}

// Spreads the keys so that no door needs a key from behind itself. Entering at sector 0 of three,
// sector 0 holds the key to sector 1, sector 1 the key to sector 2, and sector 2 the exit key.
// Every branch gives a sector at most one key, so no monster's key is overwritten.
void AreaManager::GenerateKeysPlacement(bool _bossWasGenerated) {
    const int32_t sectors = Globals::NumberOfActualSectors;
    const int32_t entrance = Globals::EntranceSector ? Globals::EntranceSector->Index : 0;
    auto sector = [this](int32_t i) { return sectors_[static_cast<size_t>(i)].get(); };
    // With a boss on the exit tile there are no stairs or chest to unlock there, so no exit key is
    // handed out.
    auto exitKeyIn = [&](int32_t i) {
        if (!_bossWasGenerated) AssignKeyToLocation(sector(i), Globals::ExitLocation, true);
    };
    auto doorKey = [&](int32_t keySector, Location* door) { AssignKeyToLocation(sector(keySector), door, false); };

    if (sectors == 1) {
        exitKeyIn(0);
    } else if (sectors == 2) {
        if (entrance == 0) {
            exitKeyIn(1);
            doorKey(0, sector(0)->DoorRight);
        } else {
            exitKeyIn(0);
            doorKey(1, sector(1)->DoorLeft);
        }
    } else if (entrance == 0) {
        doorKey(0, sector(0)->DoorRight);
        doorKey(1, sector(1)->DoorRight);
        exitKeyIn(2);
    } else if (entrance == 2) {
        doorKey(2, sector(2)->DoorLeft);
        doorKey(1, sector(1)->DoorLeft);
        exitKeyIn(0);
    } else if (eng::Random::value() > 0.5f) {
        // Entered in the middle: one side holds the key to the other.
        doorKey(1, sector(1)->DoorLeft);
        // This key is found in sector 0 but opens a door back in sector 1. It waits in PickedKeys
        // until SwitchSectorFinished sees the hero return.
        doorKey(0, sector(1)->DoorRight);
        exitKeyIn(2);
    } else {
        doorKey(1, sector(1)->DoorRight);
        doorKey(2, sector(1)->DoorLeft);
        exitKeyIn(0);
    }
}

// Gives a key to a randomly chosen monster of the sector and links key and door both ways. The
// n-th monster is found by scanning in row order, so MonstersInSector must match the tiles: with n
// = 2, the third monster met gets the key.
void AreaManager::AssignKeyToLocation(Sector* _sector, Location* _locationWithDoor, bool _stairsKey) {
    Key* key = GetKey(_stairsKey ? ExitKeysCollection : LocalKeysCollection);
    const int32_t n = eng::Random::Range(0, _sector->MonstersInSector);
    if (!key || !_locationWithDoor) return;
    int32_t seen = 0;
    for (int32_t r = _sector->StartingRow; r < _sector->StartingRow + RowsInArea; ++r)
        for (int32_t c = _sector->StartingCollumn; c < _sector->StartingCollumn + CollumnsInArea; ++c) {
            Location* tile = FindLocation(r, c);
            if (tile->contains != Contains::monster) continue;
            if (seen++ != n) continue;
            MonsterLocation* m = tile->monsterLocation;
            if (!m || m->boss) return;
            m->HoldsKey = key;
            key->unlocksLocation = _locationWithDoor;
            key->assigned = true;
            _locationWithDoor->KeyThatUlocksMe = key;
            return;
        }
}

// Tries up to 101 random slots for an unassigned key and returns null for an empty pool. A floor
// asks for at most two door keys and one exit key, so the pools should hold at least that many.
Key* AreaManager::GetKey(std::vector<Key*>& _collection) {
    if (_collection.empty()) return nullptr;
    Key* key = nullptr;
    for (int i = 0; i < 101; ++i) {
        key = _collection[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_collection.size())))];
        if (!key->assigned) return key;
    }
    return key;
}

}  // namespace korvun
