#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

using testing_support::TempDir;

// A player who has seen the intro.
struct Player : testing_support::DrivenGame {
    explicit Player(const std::string& dir) : DrivenGame(Seen(dir), 7) {}
    static const std::string& Seen(const std::string& dir) {
        testing_support::MarkIntroPlayed(dir);
        return dir;
    }
};

// The grid is up for a moment while loading, before any floor exists: none of its tiles may
// take a tap then (a tap there once read the missing floor and crashed), nor be offered as one.
TEST(GameFlowTest, TheGridTakesNoTapWhileLoading) {
    TempDir dir;
    Player p(dir.path());
    p.Do("advance 0.7");
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(0.7 + 0.1 * i);
        const json buttons = p.Do("buttons");
        for (const auto& b : buttons["buttons"])
            EXPECT_NE(b["id"].get<std::string>().rfind("tile.", 0), 0u) << b.dump();
        // The grid covers the point, but a tile that takes no tap is not named as the one hit.
        for (const char* at : {"tap-at 180 320", "tap-at 100 200"}) {
            const json hit = p.Do(at)["hit"];
            if (hit.is_string()) {
                EXPECT_NE(hit.get<std::string>().rfind("tile.", 0), 0u) << at;
            }
        }
        EXPECT_TRUE(p.Do("state")["dungeon"].is_null());
        p.Do("advance 0.1");
    }
    p.Do("advance 4");
    EXPECT_TRUE(p.HasWindow("legalNotice"));
}

TEST(GameFlowTest, LaunchReachTheMenuEnterAndLeaveADungeon) {
    TempDir dir;
    Player p(dir.path());
    ASSERT_TRUE(p.app->ok());
    p.Do("advance 3");
    EXPECT_TRUE(p.HasWindow("loading"));
    p.Do("advance 2");
    EXPECT_TRUE(p.HasWindow("legalNotice"));
    json st = p.Do("state");
    EXPECT_EQ(st["playerStats"]["selectedChar"], 1);
    EXPECT_EQ(st["playerStats"]["HP"], json::array({45, 40, 35, 30}));
    EXPECT_EQ(st["playerStats"]["unlockedCharacter"][0], 1);
    EXPECT_EQ(st["dungeon"], nullptr);

    // The notice covers the menu: its play button takes no tap.
    json r = json::parse(p.driver->Execute("tap menu.play"));
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(p.Do("tap legal.accept")["hit"], "legal.accept");
    EXPECT_FALSE(p.HasWindow("legalNotice"));
    EXPECT_EQ(p.Do("store-get LegalNoticeShown")["int"], 1);

    p.Do("tap menu.play");
    p.Do("advance 0.5");
    EXPECT_TRUE(p.HasWindow("selectDungeon"));
    EXPECT_EQ(p.Do("tap select.dungeon.1")["hit"], "select.dungeon.1");
    p.Do("advance 1");
    st = p.Do("state");
    EXPECT_EQ(st["globals"]["actualDungeon"], 1);
    EXPECT_EQ(st["globals"]["actualDungeonFloor"], 1);
    ASSERT_TRUE(st["dungeon"].is_object());
    EXPECT_EQ(st["dungeon"]["tiles"].size(), 96u);  // the first dungeon always has two sectors of 8 x 6
    int entrances = 0;
    for (const auto& t : st["dungeon"]["tiles"]) {
        if (t["contains"] == "first") {
            ++entrances;
            EXPECT_EQ(t["row"], 0);
            EXPECT_EQ(t["state"], "shown");
        }
        if (t["row"] == 7) {
            EXPECT_EQ(t["type"], "upperWall");
        }
    }
    EXPECT_EQ(entrances, 1);
    EXPECT_EQ(p.Do("store-get Character")["int"], 1);
    EXPECT_EQ(p.Do("key back")["quit"], false);  // no quitting from a dungeon

    // A first floor's hint covers the screen; its button taps the tile above the entrance.
    EXPECT_TRUE(p.HasWindow("tutorial"));
    p.Do("advance 2");
    EXPECT_EQ(p.Do("tap tutorial.button")["hit"], "tutorial.button");
    EXPECT_FALSE(p.HasWindow("tutorial"));

    // The way out: pause, leave, confirm.
    p.Do("tap hud.pause");
    p.Do("advance 0.5");
    EXPECT_TRUE(p.HasWindow("pause"));
    p.Do("tap pause.leave");
    p.Do("advance 0.5");
    EXPECT_TRUE(p.HasWindow("leaveDungeon"));
    p.Do("tap leave.yes");
    p.Do("advance 1.5");
    st = p.Do("state");
    EXPECT_EQ(st["windows"], json::array({"mainMenu", "characterInfo"}));
    EXPECT_EQ(st["dungeon"], nullptr);
    EXPECT_EQ(json::parse(p.driver->Execute("tap-tile 0 0"))["error"], "no dungeon is shown");
    EXPECT_EQ(p.Do("key back")["quit"], true);
}

TEST(GameFlowTest, DriverAnswersEveryCommandWithOneJsonObject) {
    TempDir dir;
    Player p(dir.path());
    p.Do("store-set-int Gold 5");
    p.Do("store-set-string Name Korvun the Bold");
    EXPECT_EQ(p.Do("store-get Name")["string"], "Korvun the Bold");
    EXPECT_EQ(p.Do("store-keys")["keys"], json::array({"Gold", "IntroPlayed", "Name"}));
    p.Do("store-delete Gold");
    EXPECT_TRUE(p.Do("store-get Gold")["missing"].get<bool>());
    EXPECT_EQ(p.Do("clock-set 2027-01-02T03:04:05")["clock"], "2027-01-02T03:04:05");
    EXPECT_EQ(p.Do("clock-advance 60")["clock"], "2027-01-02T03:05:05");
    p.Do("frames 60");
    EXPECT_EQ(p.Do("state")["clock"], "2027-01-02T03:05:06");  // the clock moves with the frames
    for (const char* bad : {"", "jump", "advance x", "tap nothing.here", "store-set-int K notanumber", "clock-set soon"}) {
        json r = json::parse(p.driver->Execute(bad));
        EXPECT_FALSE(r["ok"].get<bool>()) << bad;
        EXPECT_TRUE(r["error"].is_string()) << bad;
    }
    const std::string shot = dir.path() + "/shot.png";
    p.Do("screenshot " + shot);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// Outside text never breaks the protocol: a line with bytes that are not UTF-8 and numbers
// past their ranges get an error answer, and change nothing.
TEST(GameFlowTest, DriverRefusesBadBytesAndOutOfRangeNumbers) {
    TempDir dir;
    Player p(dir.path());
    const json before = p.Do("state");
    const std::string bad[] = {
        "tap \xff",
        "store-set-string Key \xc3",            // a sequence cut short
        "store-set-string Key \xc0\xaf",        // an overlong '/'
        "store-set-string Key \xed\xa0\x80",    // a surrogate
        "screenshot " + dir.path() + "/\xfe.png",
        "\xef\xbf",
        "advance 1e10",
        "advance -1",
        "advance nan",
        "advance inf",
        "advance 0x10",
        "advance 2abc",
        "frames 5184001",
        "frames 99999999999",
        "frames -1",
        "frames 1.5",
        "tap-at 1e30 5",
        "tap-at 5 nan",
        "tap-tile 2 99999999999",
        "scroll inventory.grid 1e9",
        "store-set-int K 2147483648",
        "store-set-int K -2147483649",
        "store-set-int K 7x",
        "clock-advance 1e300",
        "clock-advance -inf",
        "play-through 0",
        "play-through many",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const std::string answer = p.driver->Execute(line);
        json r;
        ASSERT_NO_THROW(r = json::parse(answer)) << answer;
        EXPECT_FALSE(r["ok"].get<bool>()) << answer;
        EXPECT_TRUE(r["error"].is_string());
    }
    const json after = p.Do("state");
    EXPECT_EQ(after["frame"], before["frame"]) << "a refused command ran frames";
    EXPECT_EQ(after["clock"], before["clock"]);
    EXPECT_FALSE(p.Do("store-get Key").contains("string"));
    EXPECT_FALSE(p.Do("store-get K").contains("int"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/\xfe.png"));
    // The ends of each range still take.
    EXPECT_EQ(p.Do("frames 0")["frames"], 0);
    EXPECT_EQ(p.Do("advance 0")["frames"], 0);
    EXPECT_EQ(p.Do("store-set-int K -2147483648")["ok"], true);
    EXPECT_EQ(p.Do("store-get K")["int"], INT32_MIN);
    p.Do("store-set-string Key Ünïcødé ✓");
    EXPECT_EQ(p.Do("store-get Key")["string"], "Ünïcødé ✓");
}

// A key or value with bytes that are not UTF-8 (from a damaged or foreign store) lists with each
// such byte as U+FFFD, in this run and every later one.
TEST(GameFlowTest, StoreKeysWithBadBytesListReplaced) {
    TempDir dir;
    {
        Player p(dir.path());
        p.app->game().store().SetString("Bad\xff" "Key", "v\xfe");
        p.app->game().store().SetInt("Bad\xc3", 3);
        ASSERT_TRUE(p.app->game().store().Flush());
        const json keys = p.Do("store-keys")["keys"];
        EXPECT_NE(std::find(keys.begin(), keys.end(), "Bad\xef\xbf\xbd" "Key"), keys.end()) << keys.dump();
        EXPECT_NE(std::find(keys.begin(), keys.end(), "Bad\xef\xbf\xbd"), keys.end()) << keys.dump();
        EXPECT_TRUE(p.Do("state")["ok"].get<bool>());
    }
    Player again(dir.path());
    const json keys = again.Do("store-keys")["keys"];
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Bad\xef\xbf\xbd" "Key"), keys.end()) << keys.dump();
}

}  // namespace
