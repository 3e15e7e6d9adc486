#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

using testing_support::HeadlessApp;

bool InWindows(const json& state, const char* name) {
    for (const auto& w : state["windows"])
        if (w == name) return true;
    return false;
}

// Hero 1 enters dungeon 1 with the given store entries written first; the scripted player plays it.
// The store's indexed text: six digits per entry.
std::string IndexedText(const json& values) {
    std::string text;
    for (const auto& v : values) {
        std::string digits = std::to_string(v.get<int>());
        text += std::string(6 - digits.size(), '0') + digits;
    }
    return text;
}

struct PlayThroughTest : ::testing::Test {
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<korvun::App> app;
    std::unique_ptr<korvun::Driver> driver;

    void Start(uint64_t seed, const std::vector<std::string>& storeCommands) {
        driver.reset();
        app.reset();
        dir = std::make_unique<TempDir>();
        {
            auto first = HeadlessApp(dir->path(), seed);
            korvun::Driver setup(*first);
            ASSERT_TRUE(setup.Run("store-set-int LegalNoticeShown 1")["ok"].get<bool>());
            ASSERT_TRUE(setup.Run("store-set-int IntroPlayed 1")["ok"].get<bool>());
            // Every hint seen: this player knows the game (the hints have tests of their own).
            ASSERT_TRUE(setup.Run("store-set-string TutorialStates 001001001001001001001001001001001001")["ok"].get<bool>());
            for (const std::string& c : storeCommands) ASSERT_TRUE(setup.Run(c)["ok"].get<bool>()) << c;
        }
        app = HeadlessApp(dir->path(), seed);
        driver = std::make_unique<korvun::Driver>(*app);
        driver->Run("advance 5");
        ASSERT_EQ(driver->Run("tap menu.play")["hit"], "menu.play");
        driver->Run("advance 0.5");
        ASSERT_EQ(driver->Run("tap select.dungeon.1")["hit"], "select.dungeon.1");
        driver->Run("advance 1");
        const json start = driver->Run("state");
        ASSERT_FALSE(start["dungeon"].is_null());
        EXPECT_EQ(start["globals"]["actualDungeon"], 1);
    }
    korvun::PlayStrategy::Result Play() {
        korvun::PlayStrategy player([this](const std::string& cmd) {
            json r = driver->Run(cmd);
            EXPECT_TRUE(r["ok"].get<bool>()) << cmd << " -> " << r.dump();
            return r;
        });
        return player.PlayDungeon();
    }
};

TEST_F(PlayThroughTest, AScriptedPlayerFightsThroughTheFirstDungeonOfHeroOne) {
    for (uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        Start(seed, {});
        EXPECT_EQ(driver->Run("state")["playerStats"]["finishedDungeon"][0], 0);
        const korvun::PlayStrategy::Result r = Play();
        ASSERT_TRUE(r.left) << r.stuck;
        EXPECT_FALSE(r.died);
        EXPECT_GE(r.floorsSeen, 2);

        const json end = driver->Run("state");
        EXPECT_TRUE(end["dungeon"].is_null());
        EXPECT_TRUE(InWindows(end, "mainMenu"));
        EXPECT_EQ(end["playerStats"]["finishedDungeon"][0], 1);
        EXPECT_GT(end["globals"]["monstersKilled"].get<int>(), 0);
        EXPECT_GT(end["playerStats"]["totalDamageDealt"].get<int>(), 0);
        EXPECT_EQ(driver->Run("store-get LocationsFinished0")["int"], 1);

        // The chest paid gems, materials and gold, and the store holds exactly the record in play.
        EXPECT_GE(r.chestTaps, 4);
        EXPECT_EQ(r.storyTaps, 3);  // the three pages of the story, read before the chest opened
        const json& ps = end["playerStats"];
        auto sum = [](const json& a) {
            int total = 0;
            for (const auto& v : a) total += v.get<int>();
            return total;
        };
        EXPECT_GT(sum(ps["gems"]), 0);
        EXPECT_GT(sum(ps["materials"]), 0);
        EXPECT_GT(ps["gold"][0].get<int>(), 0);
        EXPECT_EQ(IndexedText(ps["gems"]), driver->Run("store-get Gems")["string"]);
        EXPECT_EQ(IndexedText(ps["materials"]), driver->Run("store-get Materials")["string"]);
        EXPECT_EQ(IndexedText(ps["gold"]), driver->Run("store-get Gold")["string"]);
        for (const char* key : {"TotalGoldCollected", "TotalRecourcesCollected", "TotalMonstersKilled", "TotalDamageDealt"}) {
            std::string field = key;
            field[0] = 't';
            EXPECT_EQ(driver->Run(std::string("store-get ") + key)["int"], ps[field]) << key;
        }
        EXPECT_EQ(ps["totalGoldCollected"], ps["gold"][0]);  // nothing was spent
        EXPECT_GT(ps["totalMonstersKilled"].get<int>(), 0);
    }
}

TEST_F(PlayThroughTest, AHeroWhoFallsGivesUpAndKeepsWhatWasSaved) {
    Start(3, {"store-set-int HP1 3"});
    const korvun::PlayStrategy::Result r = Play();
    ASSERT_TRUE(r.left) << r.stuck;
    EXPECT_TRUE(r.died);

    const json end = driver->Run("state");
    EXPECT_TRUE(end["dungeon"].is_null());
    EXPECT_TRUE(InWindows(end, "mainMenu"));
    EXPECT_FALSE(InWindows(end, "gameOver"));
    EXPECT_EQ(end["playerStats"]["finishedDungeon"][0], 0);
    EXPECT_EQ(driver->Run("store-get LocationsFinished0").value("int", 0), 0);
    // The record kept in the store is the one in play: what the run earned before the fall stays.
    EXPECT_EQ(driver->Run("store-get HP1")["int"], end["playerStats"]["HP"][0]);
    const json exp = driver->Run("store-get EXP1");
    EXPECT_EQ(exp.value("int", 0), end["playerStats"]["exp"][0].get<int>());

    // The next run starts afresh.
    driver->Run("advance 1");
    ASSERT_EQ(driver->Run("tap menu.play")["hit"], "menu.play");
    driver->Run("advance 0.5");
    ASSERT_EQ(driver->Run("tap select.dungeon.1")["hit"], "select.dungeon.1");
    driver->Run("advance 1");
    const json again = driver->Run("state");
    EXPECT_FALSE(again["dungeon"].is_null());
    EXPECT_FALSE(InWindows(again, "gameOver"));
}

}  // namespace
