#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/combat/Monster.h"

namespace korvun {

class AreaCatalogue;

// The monster kinds, read from data/catalogues/monsters.json, in index order (index = position + 1).
class MonsterCatalogue {
public:
    // Returns false (and logs the file and field) when the file is missing or malformed; bad
    // entries are skipped, so the indices of the others stay those of their positions only when
    // the file has no errors.
    bool Load(const std::string& file);
    // Fills each area's monster list with its non-boss kinds and each dungeon's bosses from the
    // names the area data gives. Returns false (and logs) for a name that is not a boss kind.
    bool Resolve(AreaCatalogue& _areas, const std::string& _areasFile = "areas.json") const;  // also sets _areas.monsters
    Monster* Find(const std::string& _name) const;

    std::vector<std::unique_ptr<Monster>> monsters;
    std::vector<Monster*> templates;  // the same, as MonstersManager.monsterTemplates wants them
    std::string file;
};

}  // namespace korvun
