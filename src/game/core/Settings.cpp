#include "game/core/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace korvun {

std::map<std::string, std::string>& Settings::values() {
    static std::map<std::string, std::string> v;
    return v;
}

void Settings::Load(const std::string& file) {
    values().clear();
    std::ifstream in(file);
    if (!in) {
        eng::Log::Warn("settings file %s is missing; links stay empty", file.c_str());
        return;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Error("settings file %s is malformed; links stay empty", file.c_str());
        return;
    }
    for (auto& [k, v] : j.items())
        if (v.is_string()) values()[k] = v.get<std::string>();
}

std::string Settings::Value(const std::string& name) {
    auto it = values().find(name);
    return it == values().end() ? std::string() : it->second;
}

std::string Settings::Link(const std::string& name) { return Value("link." + name); }

std::string Settings::MakerPage(const std::string& path) {
    std::string site = Value("makerWebsite");
    if (site.empty()) return {};
    if (site.back() != '/') site += '/';
    return site + path;
}

}  // namespace korvun
