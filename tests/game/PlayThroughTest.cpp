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

// The moves `next-tap` names, tapped at their place as a touch would, play the dungeon too: every
// named target is one that takes the tap right then.
TEST_F(PlayThroughTest, NextTapNamesTargetsThatPlayTheDungeonByTouch) {
    Start(16, {"store-set-int HP1 3"});  // a fall on the way: the game-over window's move too
    int taps = 0, gaveUp = 0;
    json move;
    for (int i = 0; i < 6000; ++i) {
        move = driver->Run("next-tap");
        ASSERT_TRUE(move["ok"].get<bool>()) << move.dump();
        if (move["move"] == "left") break;
        if (move["move"] == "tap") {
            const json hit = driver->Run("tap-at " + move["x"].dump() + " " + move["y"].dump());
            ASSERT_EQ(hit["hit"], move["id"]) << move.dump();
            ++taps;
            gaveUp += move["id"] == "gameover.giveup";
        }
        driver->Run("advance " + move["settle"].dump());
    }
    ASSERT_EQ(move["move"], "left");
    EXPECT_GT(taps, 5);
    EXPECT_EQ(gaveUp, 1);
    EXPECT_TRUE(InWindows(driver->Run("state"), "mainMenu"));
}

TEST_F(PlayThroughTest, AHeroWhoFallsGivesUpAndKeepsWhatWasSaved) {
    // Without his armour, whose hit points would carry him through.
    Start(3, {"store-set-int HP1 3", "store-set-string EquippedArmor 000023047000"});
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

// The last moments of a finished dungeon, scripted: a long story read page by page, a chest that
// pays out over many taps, a moment of the floor fading, then the menu. Each takes its time,
// yet the screen keeps changing, so the player must not call any of it stuck.
struct FinishedDungeonScreen {
    int pages = 12, chestPays = 15, fadeRounds = 8;
    int page = 0, pageAge = 0, paid = 0, faded = 0;
    double time = 0;
    enum class Phase { story, chest, fade, menu } phase = Phase::story;

    json operator()(const std::string& cmd) {
        if (cmd == "state") {
            json windows = json::array();
            if (phase == Phase::menu) windows.push_back("mainMenu");
            else windows.push_back("dungeon");
            if (phase == Phase::story) windows.push_back("story");
            if (phase == Phase::chest) windows.push_back("chest");
            const json dungeon = phase == Phase::menu ? json(nullptr)
                                                      : json{{"ActualSector", {{"Index", 0}}}, {"tiles", json::array()}};
            return {{"ok", true}, {"time", time}, {"windows", windows}, {"dungeon", dungeon},
                    {"globals", {{"actualDungeonFloor", 8}}}, {"hero", {{"strength", 10}}},
                    {"playerStats", {{"gems", {paid, 0, 0, 0}}}}};
        }
        if (cmd == "buttons") {
            json buttons = json::array();
            if (phase == Phase::story && pageAge >= 2) buttons.push_back({{"id", page + 1 < pages ? "story.next" : "story.close"}});
            if (phase == Phase::chest) buttons.push_back({{"id", "chest.tap"}});
            return {{"ok", true}, {"buttons", buttons}};
        }
        if (cmd == "tap story.next" || cmd == "tap story.close") {
            pageAge = 0;
            if (++page == pages) phase = Phase::chest;
        } else if (cmd == "tap chest.tap") {
            if (++paid == chestPays) phase = Phase::fade;
        } else if (cmd.rfind("advance", 0) == 0) {
            time += 0.5;
            ++pageAge;
            if (phase == Phase::fade && ++faded == fadeRounds) phase = Phase::menu;
        }
        return {{"ok", true}};
    }
};

TEST(PlayStrategyTest, ALongStoryAndChestAreNotTakenForBeingStuck) {
    FinishedDungeonScreen screen;
    korvun::PlayStrategy player([&screen](const std::string& cmd) { return screen(cmd); });
    const korvun::PlayStrategy::Result r = player.PlayDungeon();
    EXPECT_TRUE(r.left) << r.stuck;
    EXPECT_EQ(r.stuck, "");
    EXPECT_EQ(r.storyTaps, screen.pages);
    EXPECT_EQ(r.chestTaps, screen.chestPays);
}

// A screen that never changes and offers nothing is stuck, and said to be soon.
TEST(PlayStrategyTest, AFloorWithNothingToTapIsStuck) {
    FinishedDungeonScreen screen;
    screen.phase = FinishedDungeonScreen::Phase::fade;
    screen.fadeRounds = 1000;
    int rounds = 0;
    korvun::PlayStrategy player([&](const std::string& cmd) {
        rounds += cmd == "state";
        return screen(cmd);
    });
    const korvun::PlayStrategy::Result r = player.PlayDungeon();
    EXPECT_FALSE(r.left);
    EXPECT_EQ(r.stuck, "nothing to tap on floor 8");
    EXPECT_LE(rounds, 30);
}

}  // namespace

namespace {

// Dungeons 1 to 3 of a strong hero one after another by the driver's play-through: each is left,
// and the encounters on their floors are used on the way (the imp's video, the quest giver, the
// merchant's card and the rest).
TEST_F(PlayThroughTest, DungeonsOneToThreeAreEachLeftWithTheirEncountersUsed) {
    Start(5, {"store-set-int LocationsFinished0 2", "store-set-int HP1 900", "store-set-int STR1 200"});
    int encounters = 0;
    for (int dungeon = 1; dungeon <= 3; ++dungeon) {
        SCOPED_TRACE("dungeon " + std::to_string(dungeon));
        if (dungeon > 1) {
            ASSERT_EQ(driver->Run("tap menu.play")["hit"], "menu.play");
            driver->Run("advance 0.5");
            const std::string id = "select.dungeon." + std::to_string(dungeon);
            ASSERT_EQ(driver->Run("tap " + id)["hit"], id);
            driver->Run("advance 1");
            ASSERT_EQ(driver->Run("state")["globals"]["actualDungeon"], dungeon);
        }
        const json r = driver->Run("play-through");
        ASSERT_TRUE(r["left"].get<bool>()) << r.dump();
        EXPECT_FALSE(r["died"].get<bool>());
        EXPECT_GE(r["encounters"].get<int>(), 1) << "each dungeon's floors hold encounters";
        encounters += r["encounters"].get<int>();
        driver->Run("advance 3");
        ASSERT_TRUE(driver->Run("state")["dungeon"].is_null());
    }
    EXPECT_GE(encounters, 4) << "encounters met on the way";
}

}  // namespace

namespace {

// One sector with a monster and the closed stairs, seen by the players of each kind: what each
// taps first is its way of playing.
json OneMonsterFloor(int heroHP, int heroStrength, int monsterHP, int monsterStrength, bool artefactReady) {
    auto tile = [](int row, int column, const char* contains, const char* state) {
        return json{{"row", row}, {"column", column}, {"sector", 0}, {"contains", contains}, {"state", state},
                    {"interactable", true}, {"unlocked", false}};
    };
    json monster = tile(2, 2, "monster", "shown");
    monster["monster"] = {{"HP", monsterHP}, {"strength", monsterStrength}, {"boss", false}, {"monsterIndex", 3}};
    json tiles = json::array({tile(0, 3, "stairsOrChest", "shown"), monster, tile(4, 4, "treasure", "hidden")});
    tiles[2]["interactable"] = false;
    return {{"windows", json::array({"dungeon"})},
            {"dungeon", {{"ActualSector", {{"Index", 0}}}, {"tiles", tiles}}},
            {"globals", {{"ActualLocationDef", "d"}, {"actualDungeonFloor", 2}}},
            {"hero", {{"strength", heroStrength}, {"run", {{"HP", heroHP}, {"strength", heroStrength}, {"addedStrength", 0}}}}},
            {"artefacts", {{"armed", nullptr}, {"slots", json::array({{{"slot", 1}, {"ready", artefactReady}}})}}}};
}

TEST(PlayStrategyTest, EachKindOfPlayerMeetsAMonsterItsOwnWay) {
    using Style = korvun::PlayStrategy::Style;
    struct Case {
        const char* what;
        Style style;
        int heroHP, monsterHP;
        bool artefactReady;
        const char* first;
    } cases[] = {
        // 30 hit points at 5 a blow take six exchanges, each a blow back: 6 x 4 = 24 damage.
        {"careful, a fight he survives", Style::Careful, 25, 30, false, "tile.2.2"},
        {"careful, a fight he would lose", Style::Careful, 24, 30, false, "hud.pause"},
        {"careful, a ready artefact first", Style::Careful, 25, 30, true, "hud.artefact.1"},
        {"careless, a fight he would lose", Style::Careless, 5, 30, true, "tile.2.2"},
        {"scripted, a fight he would lose", Style::Scripted, 5, 30, false, "tile.2.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        korvun::PlayStrategy player([](const std::string&) { return json{{"ok", true}}; }, c.style);
        const auto m = player.Next(OneMonsterFloor(c.heroHP, 5, c.monsterHP, 4, c.artefactReady), json::object());
        EXPECT_EQ(m.id, c.first);
        if (m.id == "tile.2.2") {
            EXPECT_EQ(player.lastFoe().monster, 3);
            EXPECT_EQ(player.lastFoe().floor, 2);
        }
    }
}

// Leaving on purpose goes through the pause menu and its question; only the careful player takes it.
TEST(PlayStrategyTest, TheCarefulPlayerLeavesThroughThePauseMenu) {
    using Style = korvun::PlayStrategy::Style;
    const json buttons = {{"buttons", json::array({{{"id", "pause.leave"}}, {{"id", "pause.resume"}}, {{"id", "leave.yes"}}})}};
    json pause = OneMonsterFloor(5, 5, 30, 4, false);
    pause["windows"].push_back("pause");
    json question = pause;
    question["windows"].push_back("leaveDungeon");
    korvun::PlayStrategy careful([](const std::string&) { return json{{"ok", true}}; }, Style::Careful);
    korvun::PlayStrategy careless([](const std::string&) { return json{{"ok", true}}; }, Style::Careless);
    EXPECT_EQ(careful.Next(pause, buttons).id, "pause.leave");
    EXPECT_EQ(careful.Next(question, buttons).id, "leave.yes");
    EXPECT_EQ(careless.Next(pause, buttons).id, "pause.resume");
}

}  // namespace
