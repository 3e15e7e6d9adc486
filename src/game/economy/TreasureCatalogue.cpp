#include "game/economy/TreasureCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace korvun {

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

Treasure* TreasureCatalogue::Find(const std::string& id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

bool TreasureCatalogue::Load(const std::string& file) {
    *this = TreasureCatalogue{};
    std::ifstream in(file);
    if (!in) {
        eng::Log::Error("%s: cannot be read", file.c_str());
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("treasures") || !j["treasures"].is_array()) {
        eng::Log::Error("%s: expected an object with an array \"treasures\"", file.c_str());
        return false;
    }
    bool good = true;
    size_t i = 0;
    for (const auto& e : j["treasures"]) {
        const std::string where = file + ": treasures[" + std::to_string(i++) + "]";
        Treasure::TreasureType type{};
        if (!e.is_object() || !e.value("id", nlohmann::json()).is_string() || !e.value("type", nlohmann::json()).is_string() ||
            !ParseType(e["type"].get<std::string>(), type) || !e.value("index", nlohmann::json()).is_number_integer() ||
            !e.value("picture", nlohmann::json()).is_string()) {
            eng::Log::Error("%s: needs a string \"id\", a known \"type\", an integer \"index\" and a \"picture\"",
                            where.c_str());
            good = false;
            continue;
        }
        const std::string id = e["id"].get<std::string>();
        if (byId.count(id)) {
            eng::Log::Error("%s.id: \"%s\" is used twice", where.c_str(), id.c_str());
            good = false;
            continue;
        }
        auto t = std::make_unique<Treasure>();
        t->treasureType = type;
        t->index = e["index"].get<int>();
        t->name = e.value("name", id);
        t->treasureName = e.value("treasureName", t->name);
        t->basicAmount = e.value("basicAmount", 1);
        t->price = e.value("price", 10);
        t->floatAnimation = e.value("floatAnimation", true);
        t->treasureSprite = {e["picture"].get<std::string>()};
        t->treasureSpriteOpened = {e.value("pictureOpened", t->treasureSprite.name)};
        byId[id] = t.get();
        if (type == Treasure::TreasureType::gems) gems.push_back(t.get());
        if (type == Treasure::TreasureType::material) materials.push_back(t.get());
        treasures.push_back(std::move(t));
    }
    // Counted kinds are stored by index - 1, so their indices must run 1, 2, 3 in file order.
    for (auto* list : {&gems, &materials})
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k]->index != static_cast<int>(k + 1)) {
                eng::Log::Error("%s: treasure \"%s\": index %d, expected %zu (gems and materials count from 1 in order)",
                                file.c_str(), (*list)[k]->name.c_str(), (*list)[k]->index, k + 1);
                good = false;
            }

    const nlohmann::json links = j.value("links", nlohmann::json::object());
    auto one = [&](const char* field) -> Treasure* {
        if (!links.contains(field)) return nullptr;
        Treasure* t = links[field].is_string() ? Find(links[field].get<std::string>()) : nullptr;
        if (!t) {
            eng::Log::Error("%s: links.%s: not the id of a treasure", file.c_str(), field);
            good = false;
        }
        return t;
    };
    auto many = [&](const char* field) {
        std::vector<Treasure*> out;
        if (!links.contains(field)) return out;
        if (!links[field].is_array()) {
            eng::Log::Error("%s: links.%s: expected an array of treasure ids", file.c_str(), field);
            good = false;
            return out;
        }
        for (const auto& id : links[field]) {
            Treasure* t = id.is_string() ? Find(id.get<std::string>()) : nullptr;
            if (t)
                out.push_back(t);
            else {
                eng::Log::Error("%s: links.%s: %s is not the id of a treasure", file.c_str(), field, id.dump().c_str());
                good = false;
            }
        }
        return out;
    };
    goldManyTreasure = one("goldManyTreasure");
    gemTreasure = one("gemTreasure");
    dailyRewardTreasure = one("dailyRewardTreasure");
    if (dailyRewardTreasure && dailyRewardTreasure->treasureType != Treasure::TreasureType::chest) {
        eng::Log::Error("%s: links.dailyRewardTreasure: \"%s\" is not a chest", file.c_str(), dailyRewardTreasure->name.c_str());
        dailyRewardTreasure = nullptr;
        good = false;
    }
    goldTreasures = many("goldTreasures");
    treasureCrates = many("treasureCrates");
    return good && !treasures.empty();
}

}  // namespace korvun
