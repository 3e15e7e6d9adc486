#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Simulation.h"

namespace {

using nlohmann::json;

// The shipped data keeps the first rule of the balance target: a new player who plays carefully
// and spends what he has clears dungeon 1 of every hero at his first try. A few seeds per hero;
// the long check over many seeds is `korvun --simulate` in .ci/run.
TEST(BalanceTest, ANewCarefulSpenderClearsDungeonOneOfEveryHeroAtTheFirstTry) {
    for (int hero = 1; hero <= 4; ++hero)
        for (uint64_t seed : {101u, 202u}) {
            SCOPED_TRACE("hero " + std::to_string(hero) + ", seed " + std::to_string(seed));
            korvun::GamePlan plan;
            plan.hero = hero;
            plan.player = "spender";
            plan.seed = seed;
            plan.runs = 1;
            plan.gameData = KORVUN_SOURCE_DATA_DIR;
            const json game = korvun::PlayGame(plan);
            ASSERT_EQ(game["runs"].size(), 1u) << game.dump();
            const json& run = game["runs"][0];
            EXPECT_EQ(run["dungeon"], 1);
            EXPECT_TRUE(run.value("cleared", false)) << run.dump();
            EXPECT_FALSE(run.contains("stuck")) << run.dump();
        }
}

// Games made up run by run, to check what the report makes of them.
json Game(const std::string& player, int hero, uint64_t seed, const std::vector<std::pair<int, bool>>& runs) {
    json g = {{"player", player}, {"hero", hero}, {"seed", seed}, {"runs", json::array()}};
    int n = 0;
    for (const auto& [dungeon, cleared] : runs) {
        json r = {{"run", ++n}, {"dungeon", dungeon}, {"cleared", cleared}, {"died", !cleared},
                  {"entry", {{"level", n}, {"strength", 3}, {"HP", 45}}}, {"earned", {{"gold", 10 * n}, {"gems", 1}, {"materials", 2}}}};
        if (!cleared) r["foe"] = {{"monster", "Crypt Rat"}, {"boss", false}, {"floor", 2}};
        g["runs"].push_back(r);
    }
    return g;
}

const json* Find(const json& report, const std::string& player, int dungeon) {
    for (const json& d : report["dungeons"])
        if (d["player"] == player && d["dungeon"] == dungeon) return &d;
    return nullptr;
}

TEST(BalanceTest, TheReportCountsTriesClearsAndDeathsPerDungeon) {
    // Three spenders: one clears 1 and 2 at once; one needs three tries at 2; one falls at 1 once.
    const json report = korvun::Summarise({Game("spender", 1, 1, {{1, true}, {2, true}, {3, false}}),
                                           Game("spender", 1, 2, {{1, true}, {2, false}, {2, false}, {2, true}}),
                                           Game("spender", 1, 3, {{1, false}, {1, true}, {2, true}}),
                                           Game("careless", 1, 1, {{1, true}, {2, true}}),
                                           Game("careful", 1, 1, {{1, true}, {2, false}, {2, true}})});
    const json* d1 = Find(report, "spender", 1);
    const json* d2 = Find(report, "spender", 2);
    ASSERT_TRUE(d1 && d2);
    EXPECT_EQ((*d1)["attempts"], 4);
    EXPECT_EQ((*d1)["clears"], 3);
    EXPECT_DOUBLE_EQ((*d1)["winRate"].get<double>(), 0.75);
    EXPECT_NEAR((*d1)["firstTry"].get<double>(), 2.0 / 3, 1e-3);
    EXPECT_NEAR((*d1)["runsToClear"].get<double>(), 4.0 / 3, 1e-3);  // 1, 1, 2
    EXPECT_EQ((*d1)["deaths"], 1);
    EXPECT_EQ((*d1)["deathCauses"][0]["cause"], "Crypt Rat (floor 2)");
    EXPECT_NEAR((*d2)["runsToClear"].get<double>(), 5.0 / 3, 1e-3);  // 1, 3, 1
    EXPECT_EQ((*d2)["games"], 3);

    // The rules: dungeon 1 failed at the first try once in three; 2 needs 1.67 runs; the
    // careless player cleared dungeon 2 more often than the careful one.
    std::map<std::string, std::vector<bool>> holds;
    for (const json& r : report["balance"]) holds[r["rule"].get<std::string>()].push_back(r["holds"].get<bool>());
    EXPECT_EQ(holds["dungeon 1 cleared on the first try in at least 95 of 100 games"], std::vector<bool>{false});
    // Dungeon 2 holds; dungeon 3 was tried by one game that never cleared it: no mean to judge.
    EXPECT_EQ(holds["a later dungeon needs 1 to 4 runs on average"], std::vector<bool>{true});
    EXPECT_EQ(holds["the careless player clears no dungeon more often than the careful one"],
              (std::vector<bool>{true, false}));
    // Games this short cannot tell whether dungeon 12 comes within 150 runs.
    EXPECT_EQ(holds.count("dungeon 12 reached within 150 runs"), 0u);

    std::vector<std::pair<int, bool>> stuckAtTwo(150, {2, false}), toTwelve;
    for (int d = 1; d <= 12; ++d) toTwelve.push_back({d, true});
    const json longer = korvun::Summarise({Game("spender", 1, 1, toTwelve), Game("spender", 1, 2, stuckAtTwo)});
    for (const json& r : longer["balance"])
        if (r["rule"] == "dungeon 12 reached within 150 runs") {
            EXPECT_EQ(r["reached"], 1);
            EXPECT_EQ(r["missed"], 1);
            EXPECT_FALSE(r["holds"].get<bool>());
        }
}

TEST(BalanceTest, TheChartShowsTheWinRateOfEachKindOfPlayer) {
    const json report = korvun::Summarise({Game("spender", 1, 1, {{1, true}, {2, true}}), Game("careless", 1, 1, {{1, false}, {1, true}})});
    const std::string svg = korvun::ChartSvg(report);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("Win rate per dungeon"), std::string::npos);
    EXPECT_NE(svg.find("spender, hero 1"), std::string::npos);
    EXPECT_NE(svg.find("careless, hero 1"), std::string::npos);
    EXPECT_NE(svg.find("Crypt Rat (floor 2)"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>"), std::string::npos);
}

}  // namespace
