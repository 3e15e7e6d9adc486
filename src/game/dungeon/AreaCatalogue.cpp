#include "game/dungeon/AreaCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

eng::Color AreaPalette::Get(const std::string& role) const {
    auto it = colors.find(role);
    return it == colors.end() ? eng::Color{1, 0, 1, 1} : it->second;
}

bool AreaCatalogue::ParseColor(const std::string& hex, eng::Color& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    out = eng::Color::Hex(static_cast<uint32_t>(v));
    return true;
}

namespace {

using nlohmann::json;

// A picture name as the data writes it: a bare kind is one of this area's own pictures.
eng::Sprite PictureName(const std::string& prefix, const std::string& name) {
    return {name.find(':') == std::string::npos ? prefix + name : name};
}

// Reads the optional parts of one area; every problem is logged with its field and leaves the default.
class AreaReader {
public:
    AreaReader(const json& a, const std::string& where, const std::string& prefix, const TreasureCatalogue* treasures)
        : a_(a), where_(where), prefix_(prefix), treasures_(treasures) {}
    bool good = true;

    void Error(const std::string& field, const char* what) {
        eng::Log::Error("%s.%s: %s", where_.c_str(), field.c_str(), what);
        good = false;
    }

    void Picture(const json& obj, const std::string& path, const char* field, eng::Sprite& out) {
        if (!obj.contains(field)) return;
        if (!obj[field].is_string() || obj[field].get<std::string>().empty())
            Error(path + "." + field, "expected a picture name");
        else
            out = PictureName(prefix_, obj[field].get<std::string>());
    }

    void Table(const char* field, std::vector<Area::LocationConfig>& out) {
        const json tiles = a_.value("tiles", json::object());
        if (!tiles.contains(field)) return;
        const std::string path = std::string("tiles.") + field;
        std::vector<Area::LocationConfig> read;
        if (tiles[field].is_array())
            for (size_t i = 0; i < tiles[field].size(); ++i) {
                const json& e = tiles[field][i];
                const std::string at = path + "[" + std::to_string(i) + "]";
                if (!e.is_object() || !e.value("picture", json()).is_string()) {
                    Error(at, "needs a \"picture\"");
                    continue;
                }
                const int w = Weight(e, at);
                read.push_back({PictureName(prefix_, e["picture"].get<std::string>()), w});
            }
        else
            Error(path, "expected an array of {\"picture\", \"weight\"}");
        if (TotalWeight(read) > 0)
            out = std::move(read);
        else
            Error(path, "needs at least one entry with a positive weight; the default picture stays");
    }

    void Treasures(const char* field, std::vector<Area::TreasuresInArea>& out) {
        const json t = a_.value("treasures", json::object());
        if (!t.contains(field)) return;
        const std::string path = std::string("treasures.") + field;
        if (!t[field].is_array()) {
            Error(path, "expected an array of {\"treasure\", \"weight\"}");
            return;
        }
        for (size_t i = 0; i < t[field].size(); ++i) {
            const json& e = t[field][i];
            const std::string at = path + "[" + std::to_string(i) + "]";
            Treasure* found = nullptr;
            if (e.is_object() && e.value("treasure", json()).is_string() && treasures_)
                found = treasures_->Find(e["treasure"].get<std::string>());
            if (!found) {
                Error(at + ".treasure", "not the id of a treasure in treasures.json");
                continue;
            }
            out.push_back({found, Weight(e, at)});
        }
        int sum = 0;
        for (const auto& e : out) sum += e.weight;
        if (sum <= 0) {
            Error(path, "needs at least one treasure with a positive weight");
            out.clear();
        }
    }

    void EmptyList(const char* field) {
        // Spell and encounter kinds come with their own catalogues; until then only [] is valid.
        if (a_.contains(field) && !(a_[field].is_array() && a_[field].empty()))
            Error(field, "expected [] (no spell or encounter catalogue yet)");
    }

    void Weights(Area& area) {
        if (!a_.contains("weights")) return;
        const json& w = a_["weights"];
        if (!w.is_object()) {
            Error("weights", "expected an object");
            return;
        }
        auto one = [&](const char* field, int& out) {
            if (!w.contains(field)) return;
            if (!w[field].is_number_integer() || w[field].get<int>() < 0)
                Error(std::string("weights.") + field, "expected a whole number of at least 0");
            else
                out = w[field].get<int>();
        };
        one("nothing", area.weightNothing);
        one("monster", area.weightMonster);
        one("treasure", area.weightTreasure);
        one("specialEncounter", area.weightSpecEncounter);
        one("spell", area.weightSpell);
        if (area.weightNothing + area.weightMonster + area.weightTreasure + area.weightSpecEncounter + area.weightSpell <= 0) {
            Error("weights", "sum to 0; the defaults are used");
            area.weightNothing = 550, area.weightMonster = 160, area.weightTreasure = 110, area.weightSpecEncounter = 8,
            area.weightSpell = 10;
        }
    }

private:
    int Weight(const json& e, const std::string& at) {
        if (!e.contains("weight")) return 100;
        if (!e["weight"].is_number_integer() || e["weight"].get<int>() < 0) {
            Error(at + ".weight", "expected a whole number of at least 0; 100 is used");
            return 100;
        }
        return e["weight"].get<int>();
    }
    static int TotalWeight(const std::vector<Area::LocationConfig>& v) {
        int sum = 0;
        for (const auto& e : v) sum += e.weight;
        return sum;
    }
    const json& a_;
    std::string where_, prefix_;
    const TreasureCatalogue* treasures_;
};

}  // namespace

bool AreaCatalogue::Load(const std::string& file, const TreasureCatalogue* _treasures) {
    bool good = true;
    treasures = _treasures;
    areas.clear();
    keys.clear();
    palettes.clear();
    std::ifstream in(file);
    if (!in) {
        eng::Log::Error("%s: cannot be read", file.c_str());
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("areas") || !j["areas"].is_array()) {
        eng::Log::Error("%s: expected an object with an array \"areas\"", file.c_str());
        return false;
    }
    size_t i = 0;
    for (const auto& a : j["areas"]) {
        const std::string where = file + ": areas[" + std::to_string(i++) + "]";
        if (!a.is_object() || !a.value("key", nlohmann::json()).is_string() || !a.contains("palette") ||
            !a["palette"].is_object() || !a.contains("dungeons") || !a["dungeons"].is_array()) {
            eng::Log::Error("%s: needs \"key\", \"palette\" and \"dungeons\"", where.c_str());
            return false;
        }
        auto area = std::make_unique<Area>();
        const std::string key = a["key"].get<std::string>();
        area->name = a.value("name", key);
        AreaPalette pal;
        pal.starrySky = a.value("starrySky", false);
        for (const auto& [role, value] : a["palette"].items()) {
            eng::Color c;
            if (!value.is_string() || !ParseColor(value.get<std::string>(), c)) {
                eng::Log::Error("%s.palette.%s: expected a colour #rrggbb", where.c_str(), role.c_str());
                return false;
            }
            pal.colors[role] = c;
        }
        const std::string p = "tile:" + key + "/";
        area->key = key;
        area->basicSpritesDungeon = {{{p + "floor"}, 100}};
        area->accessibleSpritesDungeon = {{{p + "hidden"}, 100}};
        area->upperWalls = {{{p + "upperwall"}, 100}};
        area->accessibleUpperWallDungeon = {{{p + "upperwall"}, 100}};
        area->WallSpriteCenter = area->WallSpriteUpperCorner = area->WallSpriteLowerCorner = {p + "wall"};
        area->stairsUp = {p + "stairs_up"};
        area->stairsDownLocked = {p + "stairs_down_locked"};
        area->stairsDownUnlocked = {p + "stairs_down_open"};
        area->LocalDoor = {p + "localdoor"};
        area->LocalDoorUnlocked = {p + "localdoor_open"};
        area->DoorLeftTile = {p + "door_left"};
        area->DoorRightTile = {p + "door_right"};
        area->DoorLeftTileUnlocked = {p + "door_left_open"};
        area->DoorRightTileUnlocked = {p + "door_right_open"};
        area->EffectDoorOpen = {p + "flash"};
        area->EffectDoorOpenLocal = {p + "flash_local"};
        area->bridgeSprite = {p + "bridge"};
        area->backdropSprite = {p + "backdrop"};
        if (pal.starrySky) area->CosmosBgr = {p + "cosmos"};
        AreaReader reader(a, where, p, _treasures);
        reader.Table("accessible", area->accessibleSpritesDungeon);
        reader.Table("accessibleUpperWall", area->accessibleUpperWallDungeon);
        reader.Table("floor", area->basicSpritesDungeon);
        reader.Table("upperWalls", area->upperWalls);
        if (a.contains("pictures") && !a["pictures"].is_object()) reader.Error("pictures", "expected an object");
        const nlohmann::json pics = a.contains("pictures") && a["pictures"].is_object() ? a["pictures"] : nlohmann::json::object();
        const std::pair<const char*, eng::Sprite*> named[] = {
            {"stairsUp", &area->stairsUp},
            {"stairsDownLocked", &area->stairsDownLocked},
            {"stairsDownUnlocked", &area->stairsDownUnlocked},
            {"bridge", &area->bridgeSprite},
            {"wallCenter", &area->WallSpriteCenter},
            {"wallUpperCorner", &area->WallSpriteUpperCorner},
            {"wallLowerCorner", &area->WallSpriteLowerCorner},
            {"localDoor", &area->LocalDoor},
            {"localDoorUnlocked", &area->LocalDoorUnlocked},
            {"doorLeftTile", &area->DoorLeftTile},
            {"doorRightTile", &area->DoorRightTile},
            {"doorLeftTileUnlocked", &area->DoorLeftTileUnlocked},
            {"doorRightTileUnlocked", &area->DoorRightTileUnlocked},
            {"effectDoorOpen", &area->EffectDoorOpen},
            {"effectDoorOpenLocal", &area->EffectDoorOpenLocal},
            {"cosmos", &area->CosmosBgr},
            {"backdrop", &area->backdropSprite},
        };
        for (const auto& [field, sprite] : named) reader.Picture(pics, "pictures", field, *sprite);
        reader.Weights(*area);
        reader.Treasures("goldHealthStrength", area->goldHealthStrengthInArea);
        reader.Treasures("gems", area->gemsInArea);
        reader.Treasures("materials", area->materialsInArea);
        reader.Treasures("chests", area->chestsInArea);
        reader.EmptyList("spells");
        reader.EmptyList("specialEncounters");
        size_t d = 0;
        for (const auto& def : a["dungeons"]) {
            if (!def.is_object() || !def.value("name", nlohmann::json()).is_string() ||
                !def.value("floors", nlohmann::json()).is_number_integer() || def["floors"].get<int>() < 1) {
                eng::Log::Error("%s.dungeons[%zu]: needs a \"name\" and \"floors\" of at least 1", where.c_str(), d);
                return false;
            }
            LocationDef ld;
            ld.name = def["name"].get<std::string>();
            ld.FloorsDef = def["floors"].get<int>();
            ld.index = static_cast<int>(d + 1);
            const std::string dw = "dungeons[" + std::to_string(d) + "]";
            auto strings = [&](const char* field, std::vector<std::string>& out) {
                if (!def.contains(field)) return;
                if (!def[field].is_array()) {
                    reader.Error(dw + "." + field, "expected an array of strings");
                    return;
                }
                for (const auto& v : def[field])
                    if (v.is_string())
                        out.push_back(v.get<std::string>());
                    else
                        reader.Error(dw + "." + field, "expected an array of strings");
            };
            strings("bosses", ld.bossNames);
            std::vector<std::string> pages;
            strings("story", pages);
            for (const auto& page : pages) ld.story.push_back({PictureName(p, page)});
            reader.Picture(def, dw, "storyLocked", ld.mainStoryImageLocked);
            reader.Picture(def, dw, "storyUnlocked", ld.mainStoryImageUnlocked);
            for (auto [field, out] : {std::pair{"foundEquipment", &ld.foundEquipmentName}, std::pair{"foundArtefact", &ld.foundArtefactName}}) {
                if (!def.contains(field)) continue;
                if (def[field].is_string())
                    *out = def[field].get<std::string>();
                else
                    reader.Error(dw + "." + field, "expected a name");
            }
            if (def.contains("unlockCharacter")) {
                const auto& u = def["unlockCharacter"];
                if (u.is_number_integer() && u.get<int>() >= 0 && u.get<int>() <= 4)
                    ld.UnlockCharacter = u.get<int>();
                else
                    reader.Error(dw + ".unlockCharacter", "expected a hero number 0 to 4");
            }
            area->LocationDefinitions.push_back(ld);
            ++d;
        }
        good = good && reader.good;
        keys.push_back(key);
        palettes.push_back(pal);
        areas.push_back(std::move(area));
    }
    return good && !areas.empty();
}

}  // namespace korvun
