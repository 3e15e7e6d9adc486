/*
 * Builds the treasure records from parsed JSON and ties the shared ones to named links. Load opens
 * the file and logs the report; Read does the work in order: entries first, then the index check
 * on gems and materials, then the links, which look ids up among the entries just read. The
 * treasures vector owns the records, and every other list, map and link holds plain pointers into
 * it. Most problems are reported and reading goes on, so a false result can still leave a filled
 * catalogue.
 */
#include "game/economy/TreasureCatalogue.h"

#include "engine/platform/DataReader.h"

namespace korvun {

// The name must match exactly, capitals included; on failure out keeps its old value.
bool TreasureCatalogue::ParseType(const std::string& name, Treasure::TreasureType& out) {
    using T = Treasure::TreasureType;
    static const std::map<std::string, T> kTypes{{"gold", T::gold},         {"gems", T::gems},      {"chest", T::chest},
                                                 {"health", T::health},     {"strength", T::strength},
                                                 {"material", T::material}, {"crate", T::crate},    {"localKey", T::localKey},
                                                 {"stairsKey", T::stairsKey}};
    auto it = kTypes.find(name);
    if (it == kTypes.end()) return false;
    out = it->second;
    return true;
}

// The pointer is borrowed: it lasts until the next Read or the end of the catalogue.
Treasure* TreasureCatalogue::Find(const std::string& id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

bool TreasureCatalogue::Load(const std::string& file) {
    eng::DataReport report;
    const bool good = Read(eng::DataReader::OpenPath(file, report));
    report.Log();
    return good;
}

// Everything read before is dropped first, so pointers taken from an earlier Read are no longer
// valid.
bool TreasureCatalogue::Read(const eng::DataReader& data) {
    *this = TreasureCatalogue{};
    const eng::DataNode root = data.root();
    if (!data.parsed()) return false;
    if (!root.ExpectObject() || !root["treasures"].ExpectArray(true, 1)) return false;
    std::map<const Treasure*, eng::DataNode> from;  // where each entry was read
    for (const eng::DataNode& e : root["treasures"].Elements()) {
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"id", "index", "type", "name", "treasureName", "picture", "pictureOpened", "basicAmount", "price",
                    "floatAnimation"});
        // The required fields are all asked for before any is judged, so one run can report
        // several gaps in the same entry.
        const auto id = e["id"].RequiredString();
        const auto typeName = e["type"].RequiredString();
        const auto index = e["index"].RequiredInt(0, eng::kMaxIndex);
        const auto picture = e["picture"].RequiredString();
        Treasure::TreasureType type{};
        if (typeName && !ParseType(*typeName, type)) {
            e["type"].Problem("\"" + *typeName +
                              "\" is not a treasure type (gold, gems, chest, health, strength, material, crate, "
                              "localKey, stairsKey)");
            continue;
        }
        // Without a picture the entry still counts, so the files that name it report nothing more.
        if (!id || !typeName || !index) continue;
        // The first entry with an id keeps it, and later ones are skipped whole.
        if (byId.count(*id)) {
            e["id"].Problem("\"" + *id + "\" is used twice");
            continue;
        }
        auto t = std::make_unique<Treasure>();
        t->treasureType = type;
        t->index = *index;
        // The names fall back in a chain: an entry with id "ruby" and neither name gets "ruby" for
        // both. So name must be filled before treasureName.
        t->name = e["name"].String(*id, false);
        t->treasureName = e["treasureName"].String(t->name);
        t->basicAmount = e["basicAmount"].Int(1, 1, eng::kMaxAmount);
        // A missing price becomes 10 here, although a bare Treasure starts at 0.
        t->price = e["price"].Int(10, 0, eng::kMaxAmount);
        t->floatAnimation = e["floatAnimation"].Bool(true);
        t->treasureSprite = {picture.value_or("")};
        // Without an opened picture the closed one is used, so treasureSprite has to be set first.
        t->treasureSpriteOpened = {e["pictureOpened"].String(t->treasureSprite.name, false)};
        // The plain pointers are taken before the move below empties t. The record itself stays
        // where it is on the heap, also when the vector grows.
        byId[*id] = t.get();
        from[t.get()] = e;
        if (type == Treasure::TreasureType::gems) gems.push_back(t.get());
        if (type == Treasure::TreasureType::material) materials.push_back(t.get());
        treasures.push_back(std::move(t));
    }
    // Counted kinds are stored by index - 1, so their indices must run 1, 2, 3 in file order.
    for (auto* list : {&gems, &materials})
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k]->index != static_cast<int>(k + 1)) {
                // A wrong order is reported but not sorted: indices 1, 3, 2 give "is 3, expected
                // 2" and "is 2, expected 3", and the list stays in file order.
                from[(*list)[k]]["index"].Problem("is " + std::to_string((*list)[k]->index) + ", expected " +
                                                      std::to_string(k + 1) +
                                                      " (gems and materials count from 1 in file order)");
            }

    const eng::DataNode links = root["links"];
    if (!links.ExpectObject()) return false;
    // An absent optional link is null without a report; an unknown id is reported and also gives
    // null.
    auto one = [&](const char* field, bool required) -> Treasure* {
        const eng::DataNode n = links[field];
        if (!n.present() && !required) return nullptr;
        const auto id = n.RequiredString();
        if (!id) return nullptr;
        Treasure* t = Find(*id);
        if (!t) n.Problem("\"" + *id + "\" is not the id of a treasure");
        return t;
    };
    // Unknown ids are reported and left out, so the list never holds null and the gold check below
    // can use each entry directly.
    auto many = [&](const char* field, size_t min) {
        std::vector<Treasure*> out;
        if (!links[field].ExpectArray(true, min)) return out;
        for (const eng::DataNode& n : links[field].Elements())
            if (const auto id = n.RequiredString()) {
                if (Treasure* t = Find(*id))
                    out.push_back(t);
                else
                    n.Problem("\"" + *id + "\" is not the id of a treasure");
            }
        return out;
    };
    goldManyTreasure = one("goldManyTreasure", true);
    gemTreasure = one("gemTreasure", true);
    // A wrong gem is reported but stays linked, while a daily reward that is not a chest is
    // reported and cleared.
    if (gemTreasure && (gemTreasure->index != 1 || gemTreasure->treasureType != Treasure::TreasureType::gems))
        links["gemTreasure"].Problem("expected the gem with index 1 (the gem currency)");
    dailyRewardTreasure = one("dailyRewardTreasure", false);
    if (dailyRewardTreasure && dailyRewardTreasure->treasureType != Treasure::TreasureType::chest) {
        links["dailyRewardTreasure"].Problem("\"" + dailyRewardTreasure->name + "\" is not a chest");
        dailyRewardTreasure = nullptr;
    }
    goldTreasures = many("goldTreasures", 4);
    // The minimum of 4 is checked inside many; this is the upper end. Extra entries are reported
    // but stay in the list.
    if (links["goldTreasures"].size() > 4) links["goldTreasures"].Problem("expected 4 gold treasures, one per hero");
    for (size_t k = 0; k < goldTreasures.size(); ++k)
        if (goldTreasures[k]->treasureType != Treasure::TreasureType::gold)
            links["goldTreasures"][k].Problem("\"" + goldTreasures[k]->name + "\" is not gold");
    treasureCrates = many("treasureCrates", 1);
    // One problem anywhere in the data makes this false, even if only a single entry was skipped.
    return data.problems() == 0;
}

}  // namespace korvun
