#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/combat/Monster.h"

namespace eng {
class DataReader;
class DataReport;
}

namespace korvun {

class AreaCatalogue;

// The monster kinds, read from data/catalogues/monsters.json, in index order (index = position + 1).
class MonsterCatalogue {
public:
    // Reads catalogues/monsters.json; every problem is one line of the reader's report (file and
    // field). A bad entry keeps its place, so the indices of the others stay their positions.
    bool Read(const eng::DataReader& data);
    // Read from that file, its problems logged.
    bool Load(const std::string& file);
    // Fills each area's monster list with its non-boss kinds and each dungeon's bosses from the
    // names the area data gives (also sets _areas.monsters). Reports a name that is not a boss
    // kind, a dungeon without a boss, and an area or dungeon where no kind may appear.
    bool Resolve(AreaCatalogue& _areas, eng::DataReport& report, const std::string& _areasFile) const;
    // The same with the problems logged.
    bool Resolve(AreaCatalogue& _areas, const std::string& _areasFile = "areas.json") const;
    Monster* Find(const std::string& _name) const;

    std::vector<std::unique_ptr<Monster>> monsters;
    std::vector<Monster*> templates;  // the same, as MonstersManager.monsterTemplates wants them
    std::string file;
};

}  // namespace korvun
