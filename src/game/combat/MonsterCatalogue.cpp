#include "game/combat/MonsterCatalogue.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Log.h"
#include "game/combat/MonsterAnimator.h"
#include "game/dungeon/AreaCatalogue.h"

namespace korvun {

namespace {
using nlohmann::json;
}

bool MonsterCatalogue::Load(const std::string& _file) {
    file = _file;
    monsters.clear();
    templates.clear();
    std::ifstream in(_file);
    if (!in) {
        eng::Log::Error("%s: cannot be read", _file.c_str());
        return false;
    }
    const json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("monsters") || !j["monsters"].is_array()) {
        eng::Log::Error("%s: expected an object with an array \"monsters\"", _file.c_str());
        return false;
    }
    bool good = true;
    std::set<std::string> names;
    for (size_t i = 0; i < j["monsters"].size(); ++i) {
        const json& e = j["monsters"][i];
        const std::string at = _file + ": monsters[" + std::to_string(i) + "]";
        bool entryGood = true;
        auto error = [&](const char* field, const char* what) {
            eng::Log::Error("%s.%s: %s", at.c_str(), field, what);
            entryGood = false;
        };
        if (!e.is_object()) {
            eng::Log::Error("%s: expected an object", at.c_str());
            good = false;
            continue;
        }
        auto m = std::make_unique<Monster>();
        m->monsterIndex = static_cast<int>(i + 1);
        auto text = [&](const char* field, std::string& out, bool required) {
            if (!e.contains(field)) {
                if (required) error(field, "missing");
                return;
            }
            if (!e[field].is_string() || e[field].get<std::string>().empty())
                error(field, "expected a non-empty string");
            else
                out = e[field].get<std::string>();
        };
        auto whole = [&](const char* field, int& out, int min) {
            if (!e.contains(field)) return;
            if (!e[field].is_number_integer() || e[field].get<int>() < min)
                error(field, min > 0 ? "expected a whole number of at least 1" : "expected a whole number of at least 0");
            else
                out = e[field].get<int>();
        };
        auto coef = [&](const char* field, float& out) {
            if (!e.contains(field)) return;
            if (!e[field].is_number() || e[field].get<double>() <= 0 || e[field].get<double>() > 100)
                error(field, "expected a number above 0 and at most 100");
            else
                out = e[field].get<float>();
        };
        text("name", m->monsterName, true);
        text("area", m->areaKey, true);
        std::string figure;
        text("figure", figure, true);
        if (!figure.empty() && figure.find(':') == std::string::npos)
            error("figure", "expected a picture name such as \"emoji:🐀\"");
        m->monsterSprite = {figure};
        text("idle", m->idleAnimationName, true);
        text("attack", m->attackAnimationName, true);
        if (!m->idleAnimationName.empty() && !MonsterAnimator::IsIdleMotion(m->idleAnimationName))
            error("idle", "not an idle motion (breathe, bob, hover, sway, flicker, crawl)");
        if (!m->attackAnimationName.empty() && !MonsterAnimator::IsAttackMotion(m->attackAnimationName))
            error("attack", "not an attack motion (lunge, bite, slam, spin, shake, pounce)");
        whole("minDungeon", m->minDungeon, 1);
        whole("maxDungeon", m->maxDungeon, 1);
        if (m->maxDungeon < m->minDungeon) error("maxDungeon", "is below minDungeon");
        coef("strCoef", m->strCoef);
        coef("hpCoef", m->hpCoef);
        whole("weight", m->weight, 0);
        if (e.contains("boss")) {
            if (e["boss"].is_boolean())
                m->boss = e["boss"].get<bool>();
            else
                error("boss", "expected true or false");
        }
        if (!m->monsterName.empty() && !names.insert(m->monsterName).second) error("name", "used by an earlier monster");
        good = good && entryGood;
        // A bad entry still takes its place, so that later indices stay their positions.
        templates.push_back(m.get());
        monsters.push_back(std::move(m));
    }
    if (monsters.empty()) {
        eng::Log::Error("%s: monsters: expected at least one monster", _file.c_str());
        good = false;
    }
    return good;
}

Monster* MonsterCatalogue::Find(const std::string& _name) const {
    for (const auto& m : monsters)
        if (m->monsterName == _name) return m.get();
    return nullptr;
}

bool MonsterCatalogue::Resolve(AreaCatalogue& _areas, const std::string& _areasFile) const {
    bool good = true;
    _areas.monsters = this;
    for (size_t a = 0; a < _areas.areas.size(); ++a) {
        Area& area = *_areas.areas[a];
        area.monsterTemplates.clear();
        for (const auto& m : monsters)
            if (m->areaKey == area.key && !m->boss) area.monsterTemplates.push_back(m.get());
        if (area.monsterTemplates.empty()) {
            eng::Log::Error("%s: area \"%s\" has no monster that is not a boss", file.c_str(), area.key.c_str());
            good = false;
        }
        for (size_t d = 0; d < area.LocationDefinitions.size(); ++d) {
            LocationDef& def = area.LocationDefinitions[d];
            def.BossMonsters.clear();
            for (const std::string& name : def.bossNames) {
                Monster* boss = Find(name);
                if (!boss || !boss->boss) {
                    eng::Log::Error("%s: areas[%zu].dungeons[%zu].bosses: \"%s\" is not a boss in %s", _areasFile.c_str(), a,
                                    d, name.c_str(), file.c_str());
                    good = false;
                    continue;
                }
                def.BossMonsters.push_back(boss);
            }
        }
    }
    return good;
}

}  // namespace korvun
