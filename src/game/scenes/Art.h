#pragma once
#include <string>
#include <vector>

#include "game/dungeon/AreaCatalogue.h"

namespace korvun {

// Draws the procedural pictures: "tile:<area>/<kind>" in each area's palette and "ui:<kind>".
class Art {
public:
    static void Register(const AreaCatalogue& catalogue);
};

}  // namespace korvun
