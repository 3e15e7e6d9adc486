#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "game/dungeon/Area.h"

namespace korvun {

class TreasureCatalogue;
class MonsterCatalogue;

// The look of an area, by colour role ("floor", "wall", ...).
struct AreaPalette {
    std::map<std::string, eng::Color> colors;
    bool starrySky = false;
    eng::Color Get(const std::string& role) const;
};

// The four menu areas, read from data/catalogues/areas.json.
class AreaCatalogue {
public:
    // Returns false (and logs which file and field) when the file is missing or malformed; a bad
    // optional field is logged and falls back to its default. Treasure ids resolve in _treasures.
    bool Load(const std::string& file, const TreasureCatalogue* _treasures = nullptr);
    std::vector<std::unique_ptr<Area>> areas;
    std::vector<std::string> keys;  // the area's picture prefix, e.g. "crypt"
    std::vector<AreaPalette> palettes;
    // The treasures the areas' tables point into (owned by the session), or none.
    const TreasureCatalogue* treasures = nullptr;
    // The monster kinds the areas' lists and bosses point into (owned by the session), or none;
    // set by MonsterCatalogue.Resolve.
    const MonsterCatalogue* monsters = nullptr;
    static bool ParseColor(const std::string& hex, eng::Color& out);
};

}  // namespace korvun
