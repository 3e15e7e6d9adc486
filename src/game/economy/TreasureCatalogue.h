#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/Treasure.h"

namespace eng {
class DataReader;
}

namespace korvun {

// The treasure records, read from data/catalogues/treasures.json; areas refer to them by id.
class TreasureCatalogue {
public:
    // Reads catalogues/treasures.json; every problem is one line of the reader's report (file
    // and field), and bad entries are skipped. The links must name four gold treasures, the gem
    // currency (the gem with index 1), the gold heap and at least one crate. True without problems.
    bool Read(const eng::DataReader& data);
    // Read from that file, its problems logged.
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
