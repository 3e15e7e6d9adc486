#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/Treasure.h"

namespace korvun {

// The treasure records, read from data/catalogues/treasures.json; areas refer to them by id.
class TreasureCatalogue {
public:
    // Returns false (and logs which file and field) when the file is missing or malformed;
    // bad entries are skipped, the rest stay usable.
    bool Load(const std::string& file);
    Treasure* Find(const std::string& id) const;

    std::vector<std::unique_ptr<Treasure>> treasures;
    std::map<std::string, Treasure*> byId;
    std::vector<Treasure*> gems, materials;  // in index order, index 1 first
    // Shared records the scene hands to ObjectLinks.
    std::vector<Treasure*> goldTreasures, treasureCrates;
    Treasure* goldManyTreasure = nullptr;
    Treasure* gemTreasure = nullptr;
    Treasure* dailyRewardTreasure = nullptr;  // the main menu's reward chest

    static bool ParseType(const std::string& name, Treasure::TreasureType& out);
};

}  // namespace korvun
