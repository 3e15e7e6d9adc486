#pragma once
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/ui/MainMenu.h"

namespace testing_support {

// Dungeon 1 of the first hero's area as the run's dungeon, floor 1 of two sectors, sector 0 in view.
inline void ChooseDungeonOne() {
    using korvun::Globals;
    auto& areas = korvun::MainMenu::instance->menuAreas;
    Globals::actualMenuArea = &areas.at(0);
    Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
    Globals::actualDungeon = 1;
    Globals::actualDungeonFloor = 1;
    Globals::NumberOfActualSectors = 2;
    Globals::ActualSector = Globals::Sectors[0];
}

// The grid laid by hand as an empty floor: sectors 0 and 1 of hidden tiles (the top row a wall),
// the rest unused, sector 0 in view.
inline void LayEmptyFloor(korvun::AreaManager* am) {
    using korvun::Location;
    korvun::Globals::ActualSector = korvun::Globals::Sectors[0];
    am->SetGridShown(true);
    for (int r = 0; r < am->TotalRows(); ++r)
        for (int c = 0; c < am->TotalCollumns(); ++c) {
            Location* t = am->FindLocation(r, c);
            t->Clear(true);
            t->KeyThatUlocksMe = nullptr;
            t->treasure = nullptr;
            t->state = Location::State::hidden;
            t->interactable = false;
            const bool used = t->Sector < 2;
            t->type = !used ? Location::Type::nonActive
                            : (r == am->RowsInArea - 1 ? Location::Type::upperWall : Location::Type::active);
        }
    am->RefreshSectorPosition(korvun::Globals::ActualSector);
}

}  // namespace testing_support
