#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

std::unique_ptr<korvun::App> MakeApp(const std::string& dir) {
    korvun::AppOptions o;
    o.headless = true;
    o.storeDir = dir;
    o.dataDir = KORVUN_SOURCE_DATA_DIR;
    o.seed = 3;
    o.seeded = true;
    o.clock = "2026-12-23T10:00:00";
    return std::make_unique<korvun::App>(o);
}

TEST(PlayThroughTest, AScriptedPlayerFinishesTheFirstDungeonOfHeroOne) {
    TempDir dir;
    {
        auto app = MakeApp(dir.path());
        korvun::Driver driver(*app);
        ASSERT_TRUE(driver.Run("store-set-int LegalNoticeShown 1")["ok"].get<bool>());
    }
    auto app = MakeApp(dir.path());
    korvun::Driver driver(*app);
    driver.Run("advance 5");
    ASSERT_EQ(driver.Run("tap menu.play")["hit"], "menu.play");
    driver.Run("advance 1");
    const json start = driver.Run("state");
    ASSERT_FALSE(start["dungeon"].is_null());
    EXPECT_EQ(start["globals"]["actualDungeon"], 1);
    EXPECT_EQ(start["playerStats"]["finishedDungeon"][0], 0);

    int taps = 0;
    korvun::PlayStrategy player([&](const std::string& cmd) {
        json r = driver.Run(cmd);
        if (cmd.rfind("tap-tile", 0) == 0) ++taps;
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd << " -> " << r.dump();
        return r;
    });
    const korvun::PlayStrategy::Result r = player.PlayDungeon();
    ASSERT_TRUE(r.left) << r.stuck;
    EXPECT_GE(r.floorsSeen, 2);

    const json end = driver.Run("state");
    EXPECT_TRUE(end["dungeon"].is_null());
    bool menu = false;
    for (const auto& w : end["windows"]) menu = menu || w == "mainMenu";
    EXPECT_TRUE(menu);
    EXPECT_EQ(end["playerStats"]["finishedDungeon"][0], 1);
    EXPECT_GT(end["globals"]["monstersKilled"].get<int>(), 0);
    EXPECT_EQ(driver.Run("store-get LocationsFinished0")["int"], 1);
}

}  // namespace
