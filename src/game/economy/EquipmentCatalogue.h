#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/Equipment.h"

namespace eng {
class DataReader;
class DataReport;
}

namespace korvun {

class TreasureCatalogue;
class AreaCatalogue;

// The equipment items, read from data/catalogues/equipment.json; areas name them by id.
class EquipmentCatalogue {
public:
    // Reads the file; every problem is one line of the reader's report (file and field) and a bad
    // entry is skipped. Indices run 1, 2, 3 in file order, so position p holds index p + 1; each
    // item names a material and a gem of _treasures (unchecked without them). True without problems.
    bool Read(const eng::DataReader& data, const TreasureCatalogue* _treasures);
    // Points every dungeon's found item at its record: the id must name an item of the area's own
    // hero. Each fault is one line under _areasFile; the dungeon then hands out none. True without any.
    bool Resolve(AreaCatalogue& _areas, eng::DataReport& report, const std::string& _areasFile) const;
    Equipment* Find(const std::string& id) const;
    // The items by position (index - 1), as the equipment controller keeps them; none where an
    // entry was skipped.
    std::vector<Equipment*> Items() const;

    std::vector<std::unique_ptr<Equipment>> items;
    std::map<std::string, Equipment*> byId;

    static bool ParseKind(const std::string& name, Equipment::EquipmentType& out);
    static bool ParseWeaponType(const std::string& name, Equipment::WeaponTypes& out);
};

}  // namespace korvun
