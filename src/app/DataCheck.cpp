#include "app/DataCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/dungeon/AreaCatalogue.h"

namespace korvun {

bool CheckData(const std::string& dataDir) {
    bool good = true;
    eng::Log::sink = [](const std::string& line) { std::fprintf(stdout, "%s\n", line.c_str()); };
    AreaCatalogue areas;
    if (!areas.Load(dataDir + "/catalogues/areas.json")) good = false;
    if (areas.areas.size() != 4) {
        std::printf("%s/catalogues/areas.json: expected 4 areas, one per hero, found %zu\n", dataDir.c_str(),
                    areas.areas.size());
        good = false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir + "/i18n", ec)) {
        std::ifstream in(e.path());
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("language") || !j["language"].is_string() ||
            !j.contains("texts") || !j["texts"].is_object()) {
            std::printf("%s: needs \"language\" and an object \"texts\"\n", e.path().c_str());
            good = false;
            continue;
        }
        for (auto& [k, v] : j["texts"].items())
            if (!v.is_string()) {
                std::printf("%s: texts.%s is not a string\n", e.path().c_str(), k.c_str());
                good = false;
            }
    }
    std::ifstream settings(dataDir + "/settings.json");
    auto s = nlohmann::json::parse(settings, nullptr, false);
    if (s.is_discarded() || !s.is_object()) {
        std::printf("%s/settings.json: not a JSON object\n", dataDir.c_str());
        good = false;
    }
    eng::Log::sink = nullptr;
    std::printf(good ? "data is valid\n" : "data has errors\n");
    return good;
}

}  // namespace korvun
