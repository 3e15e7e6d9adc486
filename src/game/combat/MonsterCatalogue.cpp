/*
 * Reads the monster kinds from a data file and ties them to the areas. Load comes first and fills
 * monsters; Resolve then needs an AreaCatalogue whose areas, keys and boss names are already
 * filled in. Problems are gathered in a report where possible instead of stopping at the first,
 * and either step returns false if it found one. The catalogue owns the templates while areas and
 * dungeons hold plain pointers to them, so it must outlive those uses.
 */
#include "game/combat/MonsterCatalogue.h"

#include <algorithm>
#include <set>

#include "engine/platform/DataReader.h"
#include "game/combat/MonsterAnimator.h"
#include "game/dungeon/AreaCatalogue.h"

namespace korvun {

// The report is logged whether or not the reading succeeded.
bool MonsterCatalogue::Load(const std::string& _file) {
    eng::DataReport report;
    const bool good = Read(eng::DataReader::OpenPath(_file, report));
    report.Log();
    return good;
}

bool MonsterCatalogue::Resolve(AreaCatalogue& _areas, const std::string& _areasFile) const {
    eng::DataReport report;
    const bool good = Resolve(_areas, report, _areasFile);
    report.Log();
    return good;
}

bool MonsterCatalogue::Read(const eng::DataReader& data) {
    // Kept so that Resolve can name this file in its own messages.
    file = data.file();
    // Destroys the earlier templates. Areas resolved against them hold dangling pointers until
    // Resolve runs again.
    monsters.clear();
    templates.clear();
    const eng::DataNode root = data.root();
    // Without a usable list the catalogue stays empty.
    if (!data.parsed() || !root.ExpectObject() || !root["monsters"].ExpectArray(true, 1)) return false;
    std::set<std::string> names;
    for (const eng::DataNode& e : root["monsters"].Elements()) {
        auto m = std::make_unique<Monster>();
        // Indices start at 1, so the first entry gets 1.
        m->monsterIndex = static_cast<int>(monsters.size() + 1);
        // A bad entry still takes its place, so that later indices stay their positions.
        templates.push_back(m.get());
        monsters.push_back(std::move(m));
        Monster& k = *monsters.back();
        // The entry stays in the list with the defaults of Monster.
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"name", "area", "figure", "minDungeon", "maxDungeon", "strCoef", "hpCoef", "weight", "idle", "attack",
                    "boss"});
        k.monsterName = e["name"].RequiredString().value_or("");
        k.areaKey = e["area"].RequiredString().value_or("");
        const std::string figure = e["figure"].RequiredString().value_or("");
        // Only the colon is checked: "rat" is reported and "art:rat" passes, whether or not such a
        // picture exists.
        if (!figure.empty() && figure.find(':') == std::string::npos)
            e["figure"].Problem("expected a picture name such as \"art:rat\"");
        k.monsterSprite = {figure};
        k.idleAnimationName = e["idle"].RequiredString().value_or("");
        k.attackAnimationName = e["attack"].RequiredString().value_or("");
        // An empty name skips this check and the one for attacks.
        if (!k.idleAnimationName.empty() && !MonsterAnimator::IsIdleMotion(k.idleAnimationName))
            e["idle"].Problem("not an idle motion (breathe, bob, hover, sway, flicker, crawl)");
        if (!k.attackAnimationName.empty() && !MonsterAnimator::IsAttackMotion(k.attackAnimationName))
            e["attack"].Problem("not an attack motion (lunge, bite, slam, spin, shake, pounce)");
        k.minDungeon = e["minDungeon"].Int(k.minDungeon, 1, eng::kMaxDungeon);
        k.maxDungeon = e["maxDungeon"].Int(k.maxDungeon, 1, eng::kMaxDungeon);
        // Equal bounds are allowed and tie the kind to a single dungeon.
        if (k.maxDungeon < k.minDungeon) e["maxDungeon"].Problem("is below minDungeon");
        for (auto [field, out] : {std::pair{"strCoef", &k.strCoef}, std::pair{"hpCoef", &k.hpCoef}}) {
            // The range passed here lets 0 through, so it is refused separately below; the kind
            // then keeps its default of 1.
            const float v = e[field].Float(*out, 0, 100);
            if (v > 0)
                *out = v;
            else
                e[field].Problem("expected a number above 0 and at most 100, found 0");
        }
        k.weight = e["weight"].Int(k.weight, 0, eng::kMaxWeight);
        k.boss = e["boss"].Bool(false);
        // A repeated name is reported but its entry stays; Find returns the earlier one.
        if (!k.monsterName.empty() && !names.insert(k.monsterName).second) e["name"].Problem("used by an earlier monster");
    }
    return data.problems() == 0;
}

Monster* MonsterCatalogue::Find(const std::string& _name) const {
    for (const auto& m : monsters)
        if (m->monsterName == _name) return m.get();
    return nullptr;
}

bool MonsterCatalogue::Resolve(AreaCatalogue& _areas, eng::DataReport& report, const std::string& _areasFile) const {
    // Remembers the starting size, so problems already in the report do not make this call fail.
    const size_t before = report.size();
    _areas.monsters = this;
    for (size_t i = 0; i < monsters.size(); ++i) {
        const std::string& key = monsters[i]->areaKey;
        // An empty key is passed over here; only a key that names no area is reported.
        if (!key.empty() && std::find(_areas.keys.begin(), _areas.keys.end(), key) == _areas.keys.end())
            report.Add(file, "monsters[" + std::to_string(i) + "].area", "\"" + key + "\" is not the key of an area in " + _areasFile);
    }
    for (size_t a = 0; a < _areas.areas.size(); ++a) {
        Area& area = *_areas.areas[a];
        // Emptied first, so resolving again does not list each kind twice.
        area.monsterTemplates.clear();
        // Bosses are left out of the ordinary kinds and reach a dungeon only through its
        // bossNames.
        for (const auto& m : monsters)
            if (m->areaKey == area.key && !m->boss) area.monsterTemplates.push_back(m.get());
        if (area.monsterTemplates.empty())
            report.Add(file, "monsters", "area \"" + area.key + "\" has no monster that is not a boss");
        for (size_t d = 0; d < area.LocationDefinitions.size(); ++d) {
            LocationDef& def = area.LocationDefinitions[d];
            const std::string at = "areas[" + std::to_string(a) + "].dungeons[" + std::to_string(d) + "]";
            // Without a kind that may appear, floors fall back to the first listed one.
            const int dungeon = static_cast<int>(d + 1);
            // Adds up the weights of the kinds allowed in this dungeon. A kind for dungeons 1 to 3
            // adds nothing to dungeon 4, and one of weight 0 adds nothing anywhere.
            int weight = 0;
            for (const Monster* m : area.monsterTemplates)
                if (m->minDungeon <= dungeon && dungeon <= m->maxDungeon) weight += m->weight;
            // An area with no kinds at all was reported above, so it is not reported again for
            // each dungeon.
            if (weight <= 0 && !area.monsterTemplates.empty())
                report.Add(file, "monsters", "area \"" + area.key + "\": no monster with a positive weight may appear in dungeon " +
                                                 std::to_string(dungeon));
            def.BossMonsters.clear();
            for (size_t b = 0; b < def.bossNames.size(); ++b) {
                const std::string& name = def.bossNames[b];
                Monster* boss = Find(name);
                // The name must exist and also carry the boss flag; an ordinary monster is
                // refused.
                if (!boss || !boss->boss) {
                    report.Add(_areasFile, at + ".bosses[" + std::to_string(b) + "]",
                               "\"" + name + "\" is not a boss in " + file);
                    // The other names are still linked, so after an error BossMonsters can be
                    // shorter than bossNames and their positions need not match.
                    continue;
                }
                def.BossMonsters.push_back(boss);
            }
            // Tests the names as listed, not the bosses found, so a dungeon whose names all failed
            // gets no second message.
            if (def.bossNames.empty())
                report.Add(_areasFile, at + ".bosses", "expected at least one boss of " + file);
        }
    }
    return report.size() == before;
}

}  // namespace korvun
