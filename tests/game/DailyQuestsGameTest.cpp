/*
 * Checks two sources of reward in the running game: the chest that pays once and then locks for
 * four hours, and the quests that a finished dungeon makes claimable. Both tests start from a
 * known player at a fixed clock time, tap buttons by id, let time pass and read the state back as
 * JSON. Gold is compared before and after to show what was paid, and greyed buttons are tapped as
 * well to show that they pay nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// A known player on the main menu at 2025-01-01 10:00, the day's first launch.
struct DailyQuestsGameTest : ::testing::Test {
    // Declared before the game, so it is destroyed after it and the folder outlives the running
    // game.
    TempDir dir;
    std::unique_ptr<DrivenGame> game;

    void SetUp() override {
        testing_support::KnownPlayerStore(dir.path());
        game = std::make_unique<DrivenGame>(testing_support::ClockedOptions(dir.path(), 7, "2025-01-01T10:00:00"));
        game->Do("advance 5");
        // A fatal failure in SetUp skips the test body, so no test runs against a game that never
        // reached the menu.
        ASSERT_TRUE(game->HasWindow("mainMenu"));
    }
    json State() { return game->Do("state"); }
    json Tap(const std::string& id, double settle = 1) { return game->TapAndSettle(id, settle); }
    std::string Offer(const std::string& id, std::string* reason = nullptr) { return game->Offer(id, reason); }
    json TapGreyed(const std::string& id, double settle = 1) { return game->TapGreyed(id, settle); }
    static int Gold(const json& s) { return s["playerStats"]["gold"][0].get<int>(); }
    // Adds up all kinds, so the caller needn't know which kind of gem the chest paid.
    static int Gems(const json& s) {
        int n = 0;
        for (const json& g : s["playerStats"]["gems"]) n += g.get<int>();
        return n;
    }
};

TEST_F(DailyQuestsGameTest, TheDailyChestPaysOnceThenLocksForExactlyFourHours) {
    json s = State();
    EXPECT_FALSE(s["dailyReward"]["locked"].get<bool>());
    EXPECT_TRUE(s["dailyReward"]["badge"].get<bool>()) << "a new player's chest is ready at once";
    const int gold = Gold(s), gems = Gems(s);

    s = Tap("menu.chest");
    ASSERT_TRUE(DrivenGame::Has(s, "dailyReward"));
    EXPECT_EQ(s["overflowingTexts"], json::array());
    ASSERT_EQ(Offer("daily.take"), "offered");
    const json never = s["playerStats"]["lastTreasureGeneration"];
    s = Tap("daily.take", 1.5);
    ASSERT_TRUE(DrivenGame::Has(s, "chest"));
    EXPECT_FALSE(s["dailyReward"]["badge"].get<bool>());
    EXPECT_TRUE(s["dailyReward"]["picking"].get<bool>());
    // Gems, materials, gold, then the close: the time is stored once the gold is paid, and the
    // lock starts when the chest has closed.
    for (int tap = 0; tap < 4 && DrivenGame::Has(s, "chest"); ++tap) {
        // The state is looked at before the tap. At tap 2 the gold is still unpaid; that tap pays
        // it, so the stored time first differs at tap 3, whose own tap closes the chest. The bound
        // of four keeps a chest that never closes from looping on.
        if (tap < 3)
            EXPECT_EQ(s["playerStats"]["lastTreasureGeneration"], never) << tap;
        else
            EXPECT_NE(s["playerStats"]["lastTreasureGeneration"], never);
        EXPECT_TRUE(s["dailyReward"]["picking"].get<bool>());
        EXPECT_FALSE(s["dailyReward"]["locked"].get<bool>());
        s = Tap("chest.tap", 1.5);
    }
    s = State();
    ASSERT_FALSE(DrivenGame::Has(s, "chest"));
    EXPECT_GT(Gold(s), gold);
    EXPECT_GT(Gems(s), gems);
    EXPECT_TRUE(s["dailyReward"]["locked"].get<bool>());
    EXPECT_FALSE(s["dailyReward"]["badge"].get<bool>());
    const std::string countDown = s["dailyReward"]["countDown"];
    // Four hours less the few seconds since the gold was paid: two settles of 1.5 s leave about
    // 3:59:57, so the last digit is left open.
    EXPECT_EQ(countDown.rfind("3:59:5", 0), 0u) << countDown;

    // Taken once: the panel greys the button and a tap on it opens nothing.
    s = Tap("menu.chest");
    std::string reason;
    EXPECT_EQ(Offer("daily.take", &reason), "greyed");
    EXPECT_FALSE(reason.empty());
    const int paid = Gold(s);
    s = TapGreyed("daily.take", 1.5);
    EXPECT_FALSE(DrivenGame::Has(s, "chest"));
    EXPECT_EQ(Gold(s), paid);

    // Frames move the clock too: measure from the stored second, one frame at a time.
    const std::string taken = s["playerStats"]["lastTreasureGeneration"];
    game->Do("clock-set " + taken);
    // Four hours are 14400 s, so 14399 leaves one second, and the further second below reaches the
    // unlock. The single frame lets the game take up the new time while adding hardly any of its
    // own.
    game->Do("clock-advance 14399");
    game->Do("frames 1");
    s = State();
    EXPECT_TRUE(s["dailyReward"]["locked"].get<bool>());
    EXPECT_EQ(s["dailyReward"]["countDown"], "0:00:01");
    EXPECT_FALSE(s["dailyReward"]["badge"].get<bool>());
    EXPECT_EQ(Offer("daily.take"), "greyed");
    game->Do("clock-advance 1");
    game->Do("frames 1");
    s = State();
    EXPECT_FALSE(s["dailyReward"]["locked"].get<bool>());
    EXPECT_TRUE(s["dailyReward"]["badge"].get<bool>());
    // The panel has stayed open since the greyed tap, so the same button changes to offered in
    // place.
    EXPECT_EQ(Offer("daily.take"), "offered");
    s = Tap("daily.take", 1.5);
    EXPECT_TRUE(DrivenGame::Has(s, "chest"));
}

TEST_F(DailyQuestsGameTest, AfterADungeonAReachedQuestPaysOnceAndItsBadgeFollows) {
    json s = State();
    EXPECT_FALSE(s["questsBadge"].get<bool>());
    Tap("menu.play");
    Tap("select.dungeon.1", 3);
    game->Do("play-through 3000");
    ASSERT_GE(game->Until([](const json& st) { return DrivenGame::Has(st, "mainMenu") && !DrivenGame::Has(st, "dungeon"); }, 20), 0);
    game->Do("advance 2");  // the menu's buttons slide back in
    s = State();
    ASSERT_EQ(s["playerStats"]["finishedDungeon"][0], 1);

    // The first quest reached.
    int claim = 0;
    // Quest indices start at 1, so 0 can stand for none found, and index 1 is element 0 of the
    // array below.
    for (const json& q : s["quests"])
        if (q["claimable"].get<bool>() && claim == 0) claim = q["index"].get<int>();
    ASSERT_NE(claim, 0) << s["quests"].dump();
    EXPECT_TRUE(s["questsBadge"].get<bool>());

    s = Tap("menu.quests");
    ASSERT_TRUE(DrivenGame::Has(s, "quests"));
    EXPECT_EQ(s["overflowingTexts"], json::array());
    for (const json& q : s["quests"]) {
        std::string reason;
        const std::string id = "quests.claim." + std::to_string(q["index"].get<int>());
        EXPECT_EQ(Offer(id, &reason), q["claimable"].get<bool>() ? "offered" : "greyed") << id;
        if (!q["claimable"].get<bool>()) {
            EXPECT_FALSE(reason.empty()) << id;
        }
    }

    const json before = s["quests"][claim - 1];
    const int gold = Gold(s);
    const std::string id = "quests.claim." + std::to_string(claim);
    s = Tap(id);
    const json after = s["quests"][claim - 1];
    EXPECT_EQ(Gold(s), gold + before["reward"].get<int>());
    EXPECT_GT(before["reward"].get<int>(), 0);
    EXPECT_EQ(after["level"], 1);
    // The checks below need a quest whose next level isn't reached yet; otherwise its button would
    // rightly be offered again after the claim.
    ASSERT_LT(after["statistic"].get<int>(), after["threshold"].get<int>()) << "one dungeon reached level 2";
    EXPECT_FALSE(after["claimable"].get<bool>());

    // The same level again: greyed, and a tap pays nothing.
    EXPECT_EQ(Offer(id), "greyed");
    s = TapGreyed(id);
    EXPECT_EQ(Gold(s), gold + before["reward"].get<int>());
    EXPECT_EQ(s["quests"][claim - 1]["level"], 1);

    // One dungeon may reach several quests, so the badge has to stay if another is still claimable
    // and vanish otherwise.
    bool waiting = false;
    for (const json& q : s["quests"]) waiting = waiting || q["claimable"].get<bool>();
    s = Tap("quests.close");
    EXPECT_FALSE(DrivenGame::Has(s, "quests"));
    EXPECT_EQ(s["questsBadge"].get<bool>(), waiting);
}

}  // namespace
