/*
 * Reads the equipment items from a data file, checks them and links them to treasures and areas.
 * Read fills items, which owns them, and byId, which points into it; Items gives them by position.
 * Resolve runs after Read and turns the item names in the area definitions into pointers. Problems
 * are collected rather than stopping at the first, so one run reports as many as it can.
 */
#include "game/economy/EquipmentCatalogue.h"

#include <array>
#include <string_view>

#include "engine/platform/DataReader.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

namespace {
// The order must follow EquipmentType, because ParseName turns the position into the enum value:
// "shield" at place 2 is shield = 2.
constexpr std::array<std::string_view, 6> kKinds{"weapon", "armor", "shield", "helmet", "pants", "boots"};
// Bound to the order of WeaponTypes in the same way.
constexpr std::array<std::string_view, 5> kWeaponTypes{"fireArm1H", "fireArm2H", "melee1H", "bow", "arrow"};

// On an unknown name out keeps its old value, so callers must look at the result.
template <class E, size_t N>
bool ParseName(const std::array<std::string_view, N>& names, const std::string& name, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// Joins the names with commas for the error texts, so these follow the tables.
template <size_t N>
std::string Choices(const std::array<std::string_view, N>& names) {
    std::string s;
    for (const auto n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}
}  // namespace

bool EquipmentCatalogue::ParseKind(const std::string& name, Equipment::EquipmentType& out) {
    return ParseName(kKinds, name, out);
}

bool EquipmentCatalogue::ParseWeaponType(const std::string& name, Equipment::WeaponTypes& out) {
    return ParseName(kWeaponTypes, name, out);
}

// The pointer belongs to the catalogue and dies with the next Read, which clears items.
Equipment* EquipmentCatalogue::Find(const std::string& id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

std::vector<Equipment*> EquipmentCatalogue::Items() const {
    // A skipped entry leaves a hole, so every other item keeps its position.
    std::vector<Equipment*> out(items.empty() ? 0 : static_cast<size_t>(items.back()->index), nullptr);
    // The last item has the highest index, since Read accepts an item only at its own position.
    // With items 1, 2 and 4 the result has four places and the third is null.
    for (const auto& e : items) out[static_cast<size_t>(e->index - 1)] = e.get();
    return out;
}

bool EquipmentCatalogue::Resolve(AreaCatalogue& _areas, eng::DataReport& report, const std::string& _areasFile) const {
    // The report may already hold problems from elsewhere; only those added here make the result
    // false.
    const size_t before = report.size();
    for (size_t a = 0; a < _areas.areas.size(); ++a) {
        // Areas stand in hero order, so area 0 belongs to hero 1.
        const int hero = static_cast<int>(a + 1);
        for (size_t d = 0; d < _areas.areas[a]->LocationDefinitions.size(); ++d) {
            LocationDef& def = _areas.areas[a]->LocationDefinitions[d];
            // Cleared first, so a name that no longer resolves leaves no pointer from an earlier
            // run.
            def.FoundEquipment = nullptr;
            if (def.foundEquipmentName.empty()) continue;
            const std::string at = "areas[" + std::to_string(a) + "].dungeons[" + std::to_string(d) + "].foundEquipment";
            Equipment* e = Find(def.foundEquipmentName);
            if (!e)
                report.Add(_areasFile, at, "\"" + def.foundEquipmentName + "\" is not the id of an equipment item");
            else if (e->PlayerIndex != hero)
                report.Add(_areasFile, at,
                           "\"" + e->id + "\" belongs to hero " + std::to_string(e->PlayerIndex) + ", not to hero " +
                               std::to_string(hero) + " of this area");
            else
                def.FoundEquipment = e;
        }
    }
    return report.size() == before;
}

bool EquipmentCatalogue::Read(const eng::DataReader& data, const TreasureCatalogue* _treasures) {
    items.clear();
    byId.clear();
    const eng::DataNode root = data.root();
    if (!data.parsed()) return false;
    if (!root.ExpectObject() || !root["equipment"].ExpectArray(true, 1)) return false;
    size_t position = 0;
    for (const eng::DataNode& e : root["equipment"].Elements()) {
        // Counted before any check, so a rejected entry still uses up its number: if the third is
        // broken, the fourth must still say 4.
        ++position;
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"id", "index", "owner", "kind", "weaponType", "class", "picture", "worn", "name", "material", "gem",
                    "strengthPerLevel", "artefactBonusPerLevel"});
        const auto id = e["id"].RequiredString();
        const auto index = e["index"].RequiredInt(1, 255);  // the worn slots store one byte
        const auto owner = e["owner"].RequiredInt(1, Globals::NumberOfCharacters);
        const auto kindName = e["kind"].RequiredString();
        const auto picture = e["picture"].RequiredString();
        const auto name = e["name"].RequiredString();
        auto item = std::make_unique<Equipment>();
        // Collects the verdict instead of leaving at once, so the checks below can add their own
        // problems for the same entry.
        bool good = id && index && owner && kindName && picture && name;
        if (kindName && !ParseKind(*kindName, item->equipmentType)) {
            e["kind"].Problem("\"" + *kindName + "\" is not a kind (" + Choices(kKinds) + ")");
            good = false;
        }
        // The field may be left out, as it means little for armour or helmets; melee1H then stands
        // in.
        const std::string weaponType = e["weaponType"].String("melee1H", false);
        if (!ParseWeaponType(weaponType, item->WeaponType)) {
            e["weaponType"].Problem("\"" + weaponType + "\" is not a weapon type (" + Choices(kWeaponTypes) + ")");
            good = false;
        }
        // Asked only while all is well so far. After an unknown kind equipmentType still has its
        // default, weapon, and a second, misleading problem would follow.
        if (good && item->WeaponType == Equipment::WeaponTypes::arrow &&
            item->equipmentType != Equipment::EquipmentType::shield) {
            e["weaponType"].Problem("a quiver (arrow) is worn in the shield slot: expected kind \"shield\"");
            good = false;
        }
        if (index && *index != static_cast<int>(position)) {
            e["index"].Problem("is " + std::to_string(*index) + ", expected " + std::to_string(position) +
                               " (items count from 1 in file order)");
            good = false;
        }
        // Only accepted items are in byId, so an id first used by a rejected entry is not reported
        // as used twice.
        if (id && byId.count(*id)) {
            e["id"].Problem("\"" + *id + "\" is used twice");
            good = false;
        }
        // A wrong treasure is noted as a problem but does not reject the item, which keeps a null
        // pointer. Without a treasure catalogue the id must still be there but is not looked up.
        auto treasure = [&](const char* field, Treasure::TreasureType type, const char* what) -> const Treasure* {
            const auto tid = e[field].RequiredString();
            if (!tid || !_treasures) return nullptr;
            const Treasure* t = _treasures->Find(*tid);
            if (!t || t->treasureType != type) {
                e[field].Problem("\"" + *tid + "\" is not the id of a " + what);
                return nullptr;
            }
            return t;
        };
        item->material = treasure("material", Treasure::TreasureType::material, "material");
        item->gem = treasure("gem", Treasure::TreasureType::gems, "gem");
        // From here on id, index, owner, picture and name hold values, so they can be
        // dereferenced.
        if (!good) continue;
        item->id = *id;
        item->index = *index;
        item->PlayerIndex = *owner;
        item->Class = e["class"].Int(1, 1, 50);
        item->EquipmentSprite = {*picture};
        // Without a picture of its own for wearing, the item is worn with its catalogue picture.
        item->EquipmentTexture = {e["worn"].String(*picture, false)};
        item->description = *name;
        item->weaponAddonToSTR = e["strengthPerLevel"].Float(1, 0, 100);
        item->weaponAddonToArtefact = e["artefactBonusPerLevel"].Float(0, 0, 100);
        // The raw pointer stays valid after the move below and when items grows, because only the
        // owning pointer moves, not the item.
        byId[item->id] = item.get();
        items.push_back(std::move(item));
    }
    // False does not mean empty: the entries that passed stay in the catalogue.
    return data.problems() == 0;
}

}  // namespace korvun
