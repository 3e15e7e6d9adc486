#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "game/core/FieldCount.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/persistence/PlayerRecord.h"
#include "game/scenes/GameSession.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// One store, and a fresh start of the game on it for each `Start`: what a restart reloads.
struct RecordTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<DrivenGame> game;

    // Writes store entries through a first start of the game, as a player's earlier runs would.
    void Prepare(const std::vector<std::string>& commands) {
        game.reset();
        DrivenGame setup(dir.path(), 3);
        for (const char* c : {"store-set-int IntroPlayed 1", "store-set-int LegalNoticeShown 1",
                              "store-set-string TutorialStates 001001001001001001001001001001001001"})
            setup.Do(c);
        for (const std::string& c : commands) setup.Do(c);
    }
    // Starts the game again on the same store and waits for the main menu.
    json Start() {
        game.reset();
        game = std::make_unique<DrivenGame>(dir.path(), 3);
        game->Do("advance 5");
        return game->Do("state");
    }
    void EnterDungeon(int number) {
        ASSERT_EQ(game->Do("tap menu.play")["hit"], "menu.play");
        game->Do("advance 0.5");
        const std::string id = "select.dungeon." + std::to_string(number);
        ASSERT_EQ(game->Do("tap " + id)["hit"], id);
        game->Do("advance 1");
        ASSERT_TRUE(game->Do("state")["dungeon"].is_object());
    }
};

TEST_F(RecordTest, HeroesUnlockedByFinishingDungeonsStayUnlockedAfterARestart) {
    // A strong first hero who may enter dungeons 1 to 6.
    Prepare({"store-set-int LocationsFinished0 5", "store-set-int HP1 5000", "store-set-int STR1 500"});
    struct Step {
        int dungeon;
        std::vector<int> unlocked;
    };
    const std::vector<Step> steps = {{2, {1, 1, 0, 0}}, {4, {1, 1, 1, 0}}, {6, {1, 1, 1, 1}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "dungeon " << s.dungeon);
        Start();
        EnterDungeon(s.dungeon);
        const korvun::PlayStrategy::Result r = korvun::PlayStrategy([this](const std::string& c) {
                                                   return game->Do(c);
                                               }).PlayDungeon();
        ASSERT_TRUE(r.left && !r.died) << r.stuck;

        const json again = Start();
        EXPECT_EQ(again["playerStats"]["unlockedCharacter"], json(s.unlocked));
    }
}

TEST_F(RecordTest, AStoredHeroOutsideOneToFourStartsAsHeroOne) {
    for (const int stored : {0, -1, 5, 1000}) {
        SCOPED_TRACE(stored);
        Prepare({"store-set-int Character " + std::to_string(stored)});
        const json st = Start();
        EXPECT_TRUE(DrivenGame::Has(st, "mainMenu"));
        EXPECT_EQ(st["playerStats"]["selectedChar"], 1);
        EXPECT_EQ(st["hero"]["number"], 1);
        // Hero 1's first dungeon is there to play.
        EnterDungeon(1);
        EXPECT_EQ(game->Do("state")["globals"]["actualDungeon"], 1);
    }
}

// Progress from a damaged store reads as the nearest a hero can have: none below his first
// dungeon, none past his area's last.
TEST_F(RecordTest, StoredProgressOutsideTheAreaReadsAsTheNearestDungeon) {
    struct Case {
        std::string stored;
        int finished;  // -1: all of the area's dungeons
    };
    for (const Case& c : std::vector<Case>{{"-1", 0}, {"-2147483648", 0}, {"1000", -1}, {"2147483647", -1}}) {
        SCOPED_TRACE(c.stored);
        Prepare({"store-set-int LocationsFinished0 " + c.stored});
        const json st = Start();
        const int all = static_cast<int>(game->app->game().areas().areas.at(0)->LocationDefinitions.size());
        EXPECT_EQ(st["playerStats"]["finishedDungeon"][0], c.finished < 0 ? all : c.finished);
        // The newest open dungeon is in view, and takes the hero in.
        const int newest = c.finished < 0 ? all : c.finished + 1;
        EnterDungeon(newest);
        EXPECT_EQ(game->Do("state")["globals"]["actualDungeon"], newest);
    }
}

// A record at the top of every range plays a dungeon to its end: no sum of its numbers wraps
// round (the sanitizer build stops at any that would), and the tops stay where they are.
TEST_F(RecordTest, ARecordAtTheTopOfEveryRangePlaysADungeon) {
    const std::string top = "2147483647";
    std::vector<std::string> commands = {"store-set-string Gold 999999999999999999999999"};
    for (const char* key : {"HP1", "STR1", "INI1", "EXP1", "Level1", "TotalMonstersKilled", "TotalHPHealed",
                            "TotalGoldCollected", "TotalGoldSpent", "TotalRecourcesCollected", "TotalRecourcesSpent",
                            "TotalDamageDealt", "TotalRevived", "TotalUpgradesPerformed"})
        commands.push_back(std::string("store-set-int ") + key + " " + top);
    Prepare(commands);
    Start();
    EnterDungeon(1);
    const korvun::PlayStrategy::Result r =
        korvun::PlayStrategy([this](const std::string& c) { return game->Do(c); }).PlayDungeon();
    ASSERT_TRUE(r.left && !r.died) << r.stuck << " died " << r.died << " after " << r.steps << " taps";
    const json stats = Start()["playerStats"];
    EXPECT_EQ(stats["gold"][0], 999999);
    for (const char* field : {"totalMonstersKilled", "totalDamageDealt", "totalGoldCollected", "HP", "strength"}) {
        SCOPED_TRACE(field);
        const json& v = stats[field];
        EXPECT_EQ(v.is_array() ? v[0] : v, 2147483647);
    }
}

TEST_F(RecordTest, StateListsEveryRecordFieldAndEveryRunField) {
    Prepare({});
    const json menu = Start();
    const json& record = menu["playerStats"];
    std::set<std::string> names;
    for (const korvun::PlayerRecord::Field& f : korvun::PlayerRecord::Fields()) {
        SCOPED_TRACE(f.name);
        names.insert(f.name);
        ASSERT_TRUE(record.contains(f.name));
        EXPECT_EQ(record[f.name], korvun::PlayerRecord::ValueJson(f, korvun::Globals::playerStats));
    }
    EXPECT_EQ(record.size(), names.size()) << "nothing listed beside the table";
    EXPECT_EQ(record["HP"], json::array({45, 40, 35, 30}));
    EXPECT_EQ(record["equippedArtefact1"].size(), 4u);

    // Every field of the run state but the record, which has its own entry.
    const json& globals = menu["globals"];
    EXPECT_EQ(globals.size() + 1, korvun::FieldCount<korvun::RunState>()) << globals.dump();
    EXPECT_TRUE(globals["EntranceLocation"].is_null());
    EXPECT_TRUE(globals["ExitLocation"].is_null());

    EnterDungeon(1);
    const json floor = game->Do("state");
    const json& entrance = floor["globals"]["EntranceLocation"];
    const json& exit = floor["globals"]["ExitLocation"];
    ASSERT_TRUE(entrance.is_object());
    ASSERT_TRUE(exit.is_object());
    EXPECT_EQ(entrance["sector"], floor["globals"]["EntranceSector"]["Index"]);
    EXPECT_EQ(exit["sector"], floor["globals"]["ExitSector"]["Index"]);
    for (const json& t : floor["dungeon"]["tiles"]) {
        const bool atEntrance = t["row"] == entrance["row"] && t["column"] == entrance["column"];
        const bool atExit = t["row"] == exit["row"] && t["column"] == exit["column"];
        EXPECT_EQ(t["contains"] == "first", atEntrance) << t.dump();
        EXPECT_EQ(t["contains"] == "stairsOrChest", atExit) << t.dump();
    }
}

}  // namespace
