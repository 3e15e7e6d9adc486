#include "app/DataCheck.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundBank.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundManager.h"
#include "game/combat/MonsterCatalogue.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

namespace {

// sounds.json: every effect readable, one for each clip of the sound manager, the lists naming
// effects and tracks that exist; every track in music/ readable.
bool CheckSound(const std::string& dataDir) {
    bool good = true;
    const std::string file = dataDir + "/sounds.json";
    std::map<std::string, eng::SynthEffect> effects;
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> errors;
    int rate = 0;
    if (!eng::SoundBank::ReadEffects(file, effects, lists, rate, errors)) good = false;
    for (const auto& e : errors) std::printf("%s: %s\n", file.c_str(), e.c_str());
    auto reported = [&](const std::string& name) {
        const std::string prefix = std::string("effects.") + name + ".";
        for (const auto& e : errors)
            if (e.rfind(prefix, 0) == 0) return true;
        return false;
    };
    if (!effects.empty()) {
        for (const auto& [name, field] : SoundManager::ClipFields())
            if (!effects.count(name) && !reported(name)) {
                std::printf("%s: effects.%s: missing (the sound manager plays it)\n", file.c_str(), name);
                good = false;
            }
        const auto& hits = lists["soundHitMonster"];
        if (hits.empty()) {
            std::printf("%s: soundHitMonster: expected at least one effect name\n", file.c_str());
            good = false;
        }
        for (size_t i = 0; i < hits.size(); ++i)
            if (!effects.count(hits[i]) && !reported(hits[i])) {
                std::printf("%s: soundHitMonster[%zu]: no effect named %s\n", file.c_str(), i, hits[i].c_str());
                good = false;
            }
    }
    namespace fs = std::filesystem;
    std::set<std::string> tracks;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir + "/music", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        eng::Song song;
        std::string error;
        if (j.is_discarded()) {
            std::printf("%s: not valid JSON\n", e.path().c_str());
            good = false;
        } else if (!eng::Song::FromJson(j, song, error)) {
            std::printf("%s: %s\n", e.path().c_str(), error.c_str());
            good = false;
        } else {
            tracks.insert(e.path().stem().string());
        }
    }
    if (ec) {
        std::printf("%s/music: cannot be read\n", dataDir.c_str());
        good = false;
    }
    const auto& playlist = lists["musicClips"];
    if (!effects.empty() && playlist.empty()) {
        std::printf("%s: musicClips: expected at least one track name\n", file.c_str());
        good = false;
    }
    for (size_t i = 0; i < playlist.size(); ++i)
        if (!tracks.count(playlist[i])) {
            std::printf("%s: musicClips[%zu]: no track %s/music/%s.json\n", file.c_str(), i, dataDir.c_str(),
                        playlist[i].c_str());
            good = false;
        }
    return good;
}

}  // namespace

bool CheckData(const std::string& dataDir) {
    bool good = true;
    eng::Log::sink = [](const std::string& line) { std::fprintf(stdout, "%s\n", line.c_str()); };
    const std::string treasuresFile = dataDir + "/catalogues/treasures.json";
    TreasureCatalogue treasures;
    if (!treasures.Load(treasuresFile)) good = false;
    if (treasures.goldTreasures.size() != 4) {
        std::printf("%s: links.goldTreasures: expected 4 gold treasures, one per hero\n", treasuresFile.c_str());
        good = false;
    }
    if (!treasures.goldManyTreasure) {
        std::printf("%s: links.goldManyTreasure: missing\n", treasuresFile.c_str());
        good = false;
    }
    if (!treasures.gemTreasure || treasures.gemTreasure->index != 1 ||
        treasures.gemTreasure->treasureType != Treasure::TreasureType::gems) {
        std::printf("%s: links.gemTreasure: expected the gem with index 1 (the gem currency)\n", treasuresFile.c_str());
        good = false;
    }
    if (treasures.treasureCrates.empty()) {
        std::printf("%s: links.treasureCrates: expected at least one crate\n", treasuresFile.c_str());
        good = false;
    }
    const std::string areasFile = dataDir + "/catalogues/areas.json";
    AreaCatalogue areas;
    if (!areas.Load(areasFile, &treasures)) good = false;
    for (size_t i = 0; i < areas.areas.size(); ++i) {
        const Area& a = *areas.areas[i];
        // Floors draw from these tables on every treasure tile and final chest.
        const std::pair<const char*, size_t> tables[] = {{"goldHealthStrength", a.goldHealthStrengthInArea.size()},
                                                         {"gems", a.gemsInArea.size()},
                                                         {"materials", a.materialsInArea.size()},
                                                         {"chests", a.chestsInArea.size()}};
        for (const auto& [field, size] : tables)
            if (size == 0) {
                std::printf("%s: areas[%zu].treasures.%s: needs at least one treasure\n", areasFile.c_str(), i, field);
                good = false;
            }
        for (const auto& t : a.chestsInArea)
            if (t.treasure && t.treasure->treasureType != Treasure::TreasureType::chest) {
                std::printf("%s: areas[%zu].treasures.chests: \"%s\" is not a chest\n", areasFile.c_str(), i,
                            t.treasure->name.c_str());
                good = false;
            }
        for (size_t d = 0; d < a.LocationDefinitions.size(); ++d) {
            const int u = a.LocationDefinitions[d].UnlockCharacter;
            if (u != 0 && (u < 2 || u > 4)) {
                std::printf("%s: areas[%zu].dungeons[%zu].unlockCharacter: hero %d cannot be unlocked\n", areasFile.c_str(),
                            i, d, u);
                good = false;
            }
        }
    }
    const std::string monstersFile = dataDir + "/catalogues/monsters.json";
    MonsterCatalogue monsters;
    if (!monsters.Load(monstersFile)) good = false;
    if (!monsters.Resolve(areas, areasFile)) good = false;
    for (size_t i = 0; i < areas.areas.size(); ++i) {
        const Area& a = *areas.areas[i];
        // Every dungeon of the area needs a kind that may appear in it, or floors fall back to
        // the first listed kind.
        for (size_t d = 0; d < a.LocationDefinitions.size(); ++d) {
            const int dungeon = static_cast<int>(d + 1);
            int weight = 0;
            for (const Monster* m : a.monsterTemplates)
                if (m->minDungeon <= dungeon && dungeon <= m->maxDungeon) weight += m->weight;
            if (weight <= 0) {
                std::printf("%s: area \"%s\": no monster with a positive weight may appear in dungeon %d\n",
                            monstersFile.c_str(), a.key.c_str(), dungeon);
                good = false;
            }
            if (a.LocationDefinitions[d].BossMonsters.empty()) {
                std::printf("%s: areas[%zu].dungeons[%zu].bosses: expected at least one boss of %s\n", areasFile.c_str(), i,
                            d, monstersFile.c_str());
                good = false;
            }
        }
    }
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
    if (!CheckSound(dataDir)) good = false;
    eng::Log::sink = nullptr;
    std::printf(good ? "data is valid\n" : "data has errors\n");
    return good;
}

}  // namespace korvun
