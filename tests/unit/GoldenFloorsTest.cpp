#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/time/Random.h"
#include "game/combat/Encounter.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

// Golden floors: for a fixed list of seeds, areas, dungeons and floors, the generated floor is
// kept as text in tests/golden/floors and compared tile by tile. Any change in what generation
// draws shows here. When generation changes on purpose, tests/golden/rewrite-floors.sh writes the
// files anew (it sets KORVUN_REWRITE_GOLDEN), and the diff shows what changed.

namespace {

using korvun::Globals;
using korvun::Location;

struct Case {
    int area, dungeon, floor;
    uint64_t seed;
};

// Each hero's area; a first floor, a middle one, and the last floor of the last dungeon (boss
// and chest); two seeds each.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    const int plan[][2] = {{1, 1}, {3, 2}, {7, 5}, {12, 8}};
    for (int area = 1; area <= 4; ++area)
        for (const auto& [dungeon, floor] : plan)
            for (uint64_t seed : {7u, 90210u}) cases.push_back({area, dungeon, floor, seed});
    return cases;
}

std::string FileName(const Case& c);
void PrintTo(const Case& c, std::ostream* os) { *os << FileName(c); }

std::string FileName(const Case& c) {
    return "area" + std::to_string(c.area) + "-dungeon" + std::to_string(c.dungeon) + "-floor" +
           std::to_string(c.floor) + "-seed" + std::to_string(c.seed) + ".txt";
}

std::string At(const Location* t) { return t ? std::to_string(t->row) + "." + std::to_string(t->column) : "-"; }

const char* ContainsName(Location::Contains c) {
    static const char* names[] = {"nothing", "first", "stairsOrChest", "treasure", "material", "monster", "special",
                                  "city", "key", "specialEncounter", "spell", "watchAd", "doorLeft", "doorRight"};
    const auto i = static_cast<size_t>(c);
    return i < std::size(names) ? names[i] : "unknown";
}

// One line per used tile: row, column, wall or floor, what it holds, the monster's kind and
// numbers, the key it holds (by the door that key opens) and its locks. Last, the rules' next
// draw, so that even a draw whose result nothing keeps moves the text.
std::string Describe(const korvun::AreaManager& am, const Case& c) {
    std::ostringstream out;
    out << "# area " << c.area << ", dungeon " << c.dungeon << ", floor " << c.floor << ", seed " << c.seed << "\n";
    out << "sectors " << Globals::NumberOfActualSectors << " start " << Globals::ActualSector->Index << " entrance "
        << At(Globals::EntranceLocation) << " exit " << At(Globals::ExitLocation) << "\n";
    for (int r = 0; r < am.TotalRows(); ++r)
        for (int col = 0; col < am.TotalCollumns(); ++col) {
            const Location* t = am.FindLocation(r, col);
            if (t->Sector >= Globals::NumberOfActualSectors) continue;
            out << r << " " << col << " " << (t->type == Location::Type::upperWall ? "wall" : "floor") << " "
                << ContainsName(t->contains);
            const korvun::MonsterLocation* m = t->monsterLocation;
            if (t->contains == Location::Contains::monster && m) {
                out << " " << (m->monster ? m->monster->monsterName : "?") << (m->boss ? "(boss)" : "") << " hp"
                    << m->monsterHP << " str" << m->monsterStrength;
            }
            if (t->treasure) out << " treasure:" << t->treasure->name;
            if (t->spell) out << " spell:" << t->spell->spellName;
            if (t->specialEncounter) out << " encounter:" << static_cast<int>(t->specialEncounter->type);
            const korvun::Key* key = t->HoldsKey ? t->HoldsKey : (m && t->contains == Location::Contains::monster ? m->HoldsKey : nullptr);
            if (key) out << " key>" << At(key->unlocksLocation);
            if (t->locksCount > 0) out << " locks" << t->locksCount;
            out << "\n";
        }
    out << "next-draw " << eng::Random::Range(0, 1 << 30) << "\n";
    return out.str();
}

// The first line where the texts part, so a failure says where generation went another way.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ": fixture '" + (ha ? la : "<end>") + "', generated '" +
                   (hb ? lb : "<end>") + "'";
    }
}

struct GoldenFloorsTest : ::testing::TestWithParam<Case> {};

TEST_P(GoldenFloorsTest, FloorMatchesItsFixture) {
    const Case c = GetParam();
    testing_support::TempDir dir;
    korvun::GameSession game(testing_support::GameOptions(dir, 1));
    game.Step();
    korvun::AreaManager* am = korvun::AreaManager::instance;
    Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas.at(static_cast<size_t>(c.area - 1));
    Globals::playerStats.selectedChar = c.area;
    Globals::actualDungeon = c.dungeon;
    Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(static_cast<size_t>(c.dungeon - 1));
    Globals::actualDungeonFloor = c.floor;
    eng::Random::Seed(c.seed);
    am->PlayDungeon();
    ASSERT_NE(Globals::ActualSector, nullptr);
    const std::string got = Describe(*am, c);

    const std::string path = std::string(KORVUN_GOLDEN_DIR) + "/floors/" + FileName(c);
    if (const char* rewrite = std::getenv("KORVUN_REWRITE_GOLDEN"); rewrite && *rewrite == '1') {
        std::ofstream(path) << got;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path << " is missing; tests/golden/rewrite-floors.sh writes it";
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(FirstDifference(want.str(), got), "") << path;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GoldenFloorsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = FileName(info.param);
                             name = name.substr(0, name.size() - 4);
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
