#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "game/combat/Encounter.h"
#include "game/dungeon/Area.h"

namespace eng {
class DataNode;
class DataReader;
}

namespace korvun {

class TreasureCatalogue;
class MonsterCatalogue;
class SpellCatalogue;

class EquipmentCatalogue;

// The look of an area, by colour role ("floor", "wall", ...).
struct AreaPalette {
    std::map<std::string, eng::Color> colors;
    bool starrySky = false;
    eng::Color Get(const std::string& role) const;
};

// The four menu areas, read from data/catalogues/areas.json.
class AreaCatalogue {
public:
    // Reads catalogues/areas.json: four areas, each with its treasure tables (ids resolved in
    // _treasures) and at least one dungeon. Every problem is one line of the reader's report
    // (file and field); a bad optional field also falls back to its default. True without problems.
    // Spell tables name kinds of _spells; without it (it could not be read) they are not resolved.
    bool Read(const eng::DataReader& data, const TreasureCatalogue* _treasures, const SpellCatalogue* _spells = nullptr);
    // Read from that file, its problems logged.
    bool Load(const std::string& file, const TreasureCatalogue* _treasures, const SpellCatalogue* _spells = nullptr);
    std::vector<std::unique_ptr<Area>> areas;
    std::vector<std::string> keys;  // the area's picture prefix, e.g. "crypt"
    std::vector<AreaPalette> palettes;
    // The treasures the areas' tables point into (owned by the session), or none.
    const TreasureCatalogue* treasures = nullptr;
    // The spell kinds the areas' spell tables point into (owned by the session), or none.
    const SpellCatalogue* spells = nullptr;
    // The monster kinds the areas' lists and bosses point into (owned by the session), or none;
    // set by MonsterCatalogue.Resolve.
    const MonsterCatalogue* monsters = nullptr;
    // The equipment items the dungeons hand out (owned by the session), or none.
    const EquipmentCatalogue* equipment = nullptr;
    // The encounter kinds the areas' tables point into, one per table entry.
    std::vector<std::unique_ptr<SpecialEncounter>> encounters;
    static bool ParseColor(const std::string& hex, eng::Color& out);

private:
    // The area's "unlock" object: what its hero costs to unlock (hero 1 has no price).
    static void ReadUnlockPrice(const eng::DataNode& node, int hero, Area& area);
};

}  // namespace korvun
