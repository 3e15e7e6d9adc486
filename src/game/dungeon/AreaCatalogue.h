#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "game/dungeon/Area.h"

namespace korvun {

// The look of an area, by colour role ("floor", "wall", ...).
struct AreaPalette {
    std::map<std::string, eng::Color> colors;
    bool starrySky = false;
    eng::Color Get(const std::string& role) const;
};

// The four menu areas, read from data/catalogues/areas.json.
class AreaCatalogue {
public:
    // Returns false (and logs which file and field) when the file is missing or malformed.
    bool Load(const std::string& file);
    std::vector<std::unique_ptr<Area>> areas;
    std::vector<std::string> keys;  // the area's picture prefix, e.g. "crypt"
    std::vector<AreaPalette> palettes;
    static bool ParseColor(const std::string& hex, eng::Color& out);
};

}  // namespace korvun
