#include "game/dungeon/AreaCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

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

bool AreaCatalogue::Load(const std::string& file) {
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
        area->bridgeSprite = {p + "bridge"};
        area->backdropSprite = {p + "backdrop"};
        if (pal.starrySky) area->CosmosBgr = {p + "cosmos"};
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
            area->LocationDefinitions.push_back(ld);
            ++d;
        }
        keys.push_back(key);
        palettes.push_back(pal);
        areas.push_back(std::move(area));
    }
    return !areas.empty();
}

}  // namespace korvun
