#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// A player who knows the game (intro, notice and hints seen), in a store of its own.
void KnownPlayer(const std::string& dir) {
    DrivenGame setup(dir, 1);
    for (const char* c : {"store-set-int IntroPlayed 1", "store-set-int LegalNoticeShown 1",
                          "store-set-string TutorialStates 001001001001001001001001001001001001"})
        setup.Do(c);
}

// Launches (with the seed, or without one) and enters dungeon 1; the game, on its first floor.
std::unique_ptr<DrivenGame> EnterDungeonOne(const std::string& dir, std::optional<uint64_t> seed) {
    auto game = std::make_unique<DrivenGame>(dir, seed.value_or(0), seed.has_value());
    game->Do("advance 5");
    EXPECT_EQ(game->Do("tap menu.play")["hit"], "menu.play");
    game->Do("advance 0.5");
    EXPECT_EQ(game->Do("tap select.dungeon.1")["hit"], "select.dungeon.1");
    game->Do("advance 1");
    return game;
}

// What the floor holds, tile by tile.
json Layout(const json& state) {
    json tiles = json::array();
    for (const auto& t : state["dungeon"]["tiles"])
        tiles.push_back({t["row"], t["column"], t["contains"], t["key"], t["locks"], t.value("monster", json())});
    return tiles;
}

// Every key of the store with its value.
json Store(DrivenGame& game) {
    json all = json::object();
    const json keys = game.Do("store-keys");
    for (const auto& key : keys["keys"]) {
        json v = game.Do("store-get " + key.get<std::string>());
        v.erase("ok");
        all[key.get<std::string>()] = v;
    }
    return all;
}

// The same seed and the same commands give the same game: a whole dungeon played through, and
// the state and store it ends with.
TEST(DeterminismTest, TheSameSeedAndCommandsGiveTheSameGame) {
    json ends[2], stores[2];
    for (int run = 0; run < 2; ++run) {
        TempDir dir;
        KnownPlayer(dir.path());
        auto game = EnterDungeonOne(dir.path(), 424242);
        const json played = game->Do("play-through");
        ASSERT_TRUE(played["left"].get<bool>()) << played.dump();
        ends[run] = game->Do("state");
        stores[run] = Store(*game);
        EXPECT_EQ(ends[run]["seed"], 424242);
        EXPECT_EQ(ends[run]["playerStats"]["finishedDungeon"][0], 1);
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(stores[0], stores[1]);
}

// A launch without a seed plays a new game, and reports the seed it drew: a launch with that
// seed plays the same first floor again.
TEST(DeterminismTest, LaunchesWithoutASeedDifferAndReportTheirSeed) {
    TempDir dir;
    KnownPlayer(dir.path());
    json first[2];
    uint64_t seeds[2] = {0, 0};
    std::vector<std::string> log;
    eng::Log::sink = [&log](const std::string& line) { log.push_back(line); };
    for (int run = 0; run < 2; ++run) {
        auto game = EnterDungeonOne(dir.path(), std::nullopt);
        const json state = game->Do("state");
        ASSERT_TRUE(state["dungeon"].is_object());
        first[run] = Layout(state);
        EXPECT_EQ(first[run].size(), 96u);  // two sectors of 8 x 6
        seeds[run] = state["seed"].get<uint64_t>();
        // The log says which seed this launch plays, so a player's game can be played again.
        EXPECT_NE(std::find(log.begin(), log.end(), "info: random seed " + std::to_string(seeds[run]) + " (drawn)"), log.end());
    }
    eng::Log::sink = nullptr;
    EXPECT_NE(seeds[0], seeds[1]);
    EXPECT_NE(first[0], first[1]);

    auto again = EnterDungeonOne(dir.path(), seeds[1]);
    EXPECT_EQ(Layout(again->Do("state")), first[1]);
}

}  // namespace
