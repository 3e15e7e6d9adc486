/*
 * Checks the daily chest and the quests in a real game scene whose clock stands still until a test
 * moves it. The chest tests set lastTreasureGeneration, move the clock and let Evaluate, Update or
 * a scene step decide whether the chest is locked. The quest tests set a running total, such as
 * monsters killed, and claim levels one at a time, a second counter recording how many were paid.
 * Both work on the shared Globals::playerStats. Two plain tests cover the count-down text and the
 * reading of broken quest files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/DataReader.h"
#include "engine/platform/DateTime.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/economy/DailyReward.h"
#include "game/economy/QuestsManager.h"
#include "game/scenes/GameData.h"
#include "game/scenes/GameSession.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::DailyReward;
using korvun::Globals;
using korvun::QuestsManager;

// The game scene on a pinned clock, with the shipped quests.
struct DailyAndQuestsTest : ::testing::Test {
    // Members are destroyed in reverse order, so the session goes before the folder it was given.
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    QuestsManager* quests = nullptr;
    DailyReward* daily = nullptr;

    void SetUp() override {
        // The clock is pinned before the session is built, so the scene never sees the real time
        // while it starts.
        eng::Clock::Set(eng::DateTime::FromCivil(2025, 1, 1, 10, 0, 0, eng::DateTimeKind::Local));
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        game->Step();
        quests = QuestsManager::instance;
        daily = DailyReward::instance;
        ASSERT_NE(quests, nullptr);
        ASSERT_NE(daily, nullptr);
        const korvun::GameData data(KORVUN_SOURCE_DATA_DIR);
        ASSERT_TRUE(data.valid());
        // The manager gets its own copy of the quests, which a test may change, as the short-quest
        // test does, without touching the shipped file.
        quests->catalogue = data.quests;
        korvun::PlayerStats& ps = Globals::playerStats;
        // Hero numbers start at 1 and gold slots at 0, so with hero 1 selected a claim pays into
        // gold[0], which is what Gold() reads.
        ps.selectedChar = 1;
        ps.gold.assign(4, 0);
    }
    // The clock is shared by the whole process; left pinned, it would stand still for tests that
    // follow.
    void TearDown() override { eng::Clock::UseSystemClock(); }
    int32_t Gold() const { return Globals::playerStats.gold[0]; }
};

// Negative time counts as zero, and hours run past 24 instead of turning into days: 90061 seconds
// are 25 * 3600 + 60 + 1, hence 25:01:01.
TEST(DailyRewardText, WholeHoursMinutesAndSecondsWithoutWrapping) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00:00"}, {-5, "0:00:00"}, {59, "0:00:59"}, {3600, "1:00:00"}, {14399, "3:59:59"},
                 {14400, "4:00:00"}, {90061, "25:01:01"}};
    for (const auto& c : cases) EXPECT_EQ(DailyReward::CountDownText(c.seconds), c.text) << c.seconds;
}

TEST_F(DailyAndQuestsTest, TheDailyChestIsReadyAtOnceThenEveryFourHoursStoredOnlyOncePaid) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.lastTreasureGeneration = eng::DateTime::MinValue();  // a new player
    daily->Show();
    EXPECT_FALSE(daily->locked());

    daily->PickReward();
    EXPECT_TRUE(daily->picking());
    // Picking alone stores nothing. Evaluate in between must neither lock the chest nor write a
    // time, or the player would lose a reward not yet paid.
    daily->Evaluate();  // the main menu showing again before the chest has paid
    EXPECT_FALSE(daily->locked());
    EXPECT_EQ(ps.lastTreasureGeneration, eng::DateTime::MinValue()) << "stored before the reward was paid";

    // No RewardPaid came before this, so closing the chest is what stores the time and starts the
    // wait of 14400 seconds.
    daily->FinishHidingChest();
    EXPECT_EQ(ps.lastTreasureGeneration, eng::Clock::Now());
    EXPECT_TRUE(daily->locked());
    EXPECT_EQ(daily->countDown(), "4:00:00");
    eng::Clock::Advance(1);
    daily->Update();
    EXPECT_EQ(daily->countDown(), "3:59:59");
    // Together with the first second this makes 14399, one short of the wait, so the chest is
    // still locked. The next second reaches 14400 exactly and opens it.
    eng::Clock::Advance(14398);
    daily->Update();
    EXPECT_TRUE(daily->locked());
    EXPECT_EQ(daily->countDown(), "0:00:01");
    eng::Clock::Advance(1);
    daily->Update();
    EXPECT_FALSE(daily->locked());
    daily->PickReward();  // ready again
    EXPECT_TRUE(daily->picking());

    // Paid: stored at once, though the lock waits for the chest to close.
    const eng::DateTime paid = eng::Clock::Now();
    daily->RewardPaid();
    EXPECT_EQ(ps.lastTreasureGeneration, paid);
    EXPECT_FALSE(daily->locked());
    eng::Clock::Advance(5);
    // The time was stored at payment, so closing only locks. Five of the 14400 seconds have
    // passed, which leaves 14395, or 3:59:55.
    daily->FinishHidingChest();
    EXPECT_EQ(ps.lastTreasureGeneration, paid) << "stored again at the close";
    EXPECT_TRUE(daily->locked());
    EXPECT_EQ(daily->countDown(), "3:59:55");
}

TEST_F(DailyAndQuestsTest, AClockSetBackWaitsFourHoursFromNowAndALockedChestCannotBeTaken) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.lastTreasureGeneration = eng::Clock::Now().AddSeconds(3 * 86400.0);  // taken "three days from now"
    // A stored time in the future would mean a wait of three days and four hours. Evaluate
    // replaces it with the current time, so the wait is the usual four hours.
    daily->Evaluate();
    EXPECT_TRUE(daily->locked());
    EXPECT_EQ(daily->countDown(), "4:00:00");
    EXPECT_EQ(ps.lastTreasureGeneration, eng::Clock::Now());
    eng::Clock::Advance(DailyReward::dailyRewardIntervalInSeconds);
    daily->Update();
    EXPECT_FALSE(daily->locked());

    ps.lastTreasureGeneration = eng::Clock::Now();
    daily->Evaluate();
    daily->PickReward();
    EXPECT_FALSE(daily->picking());
}

TEST_F(DailyAndQuestsTest, TheWaitIsKeptToTheStoredSecondAndRunsOnAfterADungeon) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.lastTreasureGeneration = eng::DateTime::MinValue();
    eng::Clock::Advance(0.75);  // paid in the middle of a second
    daily->Evaluate();
    daily->PickReward();
    daily->FinishHidingChest();
    // What a restart reads back is what counts now: the same whole second.
    EXPECT_EQ(ps.lastTreasureGeneration.Ticks() % eng::DateTime::kTicksPerSecond, 0);
    // The fraction is cut off, not rounded: 10:00:00.75 is stored as 10:00:00, where rounding
    // would give 10:00:01.
    EXPECT_EQ(ps.lastTreasureGeneration, eng::DateTime::FromCivil(2025, 1, 1, 10, 0, 0, eng::DateTimeKind::Local));
    EXPECT_TRUE(daily->locked());
    ASSERT_NE(daily->ReadyWarning, nullptr);
    EXPECT_FALSE(daily->ReadyWarning->activeSelf());

    // The main menu stops the count-down while a dungeon is played and starts it again on return.
    korvun::MainMenu* menu = korvun::MainMenu::instance;
    ASSERT_NE(menu, nullptr);
    menu->Hide();
    // Exactly four hours after the stored 10:00:00, so the chest must be ready as soon as the menu
    // returns.
    eng::Clock::Set(eng::DateTime::FromCivil(2025, 1, 1, 14, 0, 0, eng::DateTimeKind::Local));
    menu->Show();
    EXPECT_FALSE(daily->locked());
    ps.lastTreasureGeneration = eng::Clock::Now().AddSeconds(-14399.0);
    menu->Hide();
    menu->Show();
    EXPECT_TRUE(daily->locked());
    eng::Clock::Advance(1);
    // A step of the scene, not a direct Update, so this passes only if showing the menu has
    // started the chest's per-frame work again. One second of the wait was left.
    game->Step();
    EXPECT_FALSE(daily->locked()) << "the per-frame work stayed off after the menu came back";
    EXPECT_TRUE(daily->ReadyWarning->activeSelf());
    EXPECT_TRUE(daily->chestButton->interactable);
}

TEST_F(DailyAndQuestsTest, ARowOffersItsClaimExactlyWhenReachedAndShowsDoneAfterTheFifth) {
    korvun::PlayerStats& ps = Globals::playerStats;
    // Rows count from 0 and quests from 1, so rows[0] is the row that ClaimReward(1) changes.
    const QuestsManager::Row& row = quests->rows[0];
    ASSERT_NE(row.claim, nullptr);
    ASSERT_NE(quests->menuWarning, nullptr);
    const std::vector<int32_t>& levels = quests->catalogue.quests[0].levels;
    ps.totalMonstersKilled = levels[0] - 1;
    quests->Refresh();
    // One kill short, the button stays visible but disabled and carries a reason for it; it is
    // hidden only when the quest is done.
    EXPECT_TRUE(row.claim->gameObject()->activeSelf());
    EXPECT_FALSE(row.claim->interactable);
    EXPECT_FALSE(row.claim->disabledReason.empty());
    EXPECT_FALSE(quests->menuWarning->activeSelf());
    EXPECT_EQ(row.reward->text(), korvun::Helpers::NumberToString(quests->catalogue.goldRewards[0]));

    ps.totalMonstersKilled = levels[0];
    quests->Refresh();
    EXPECT_TRUE(row.claim->interactable);
    EXPECT_TRUE(quests->menuWarning->activeSelf());
    EXPECT_FALSE(quests->rows[1].claim->interactable);

    // A claim that leaves nothing waiting hides the badge at once.
    ASSERT_TRUE(quests->ClaimReward(1));
    EXPECT_FALSE(row.claim->interactable);
    EXPECT_FALSE(quests->menuWarning->activeSelf());
    EXPECT_EQ(row.stars[0]->color().a, 1.0f);
    EXPECT_LT(row.stars[1]->color().a, 1.0f);

    ps.totalMonstersKilled = levels[4];
    // Starts at 1 because the first level was claimed above.
    for (int level = 1; level < QuestsManager::kLevelCount; ++level) ASSERT_TRUE(quests->ClaimReward(1)) << level;
    EXPECT_FALSE(row.claim->gameObject()->activeSelf());
    EXPECT_TRUE(row.done->activeSelf());
    for (const eng::Image* star : row.stars) EXPECT_EQ(star->color().a, 1.0f);
    EXPECT_EQ(row.description->text(), eng::Localisation::Get("UI_completed"));
    EXPECT_EQ(row.status->text(), korvun::Helpers::NumberToString(levels[4]));
}

TEST_F(DailyAndQuestsTest, AQuestPaysLevelByLevelFromItsThresholdAndIsDoneAfterTheFifth) {
    korvun::PlayerStats& ps = Globals::playerStats;
    const korvun::QuestDef& kills = quests->catalogue.quests[0];
    ASSERT_EQ(kills.levels.size(), 5u);
    // questMonstersKilled holds the number of levels already paid, while totalMonstersKilled is
    // the progress. The next level is the one at the index of the paid count.
    ps.questMonstersKilled = 0;
    ps.totalMonstersKilled = kills.levels[0] - 1;
    EXPECT_FALSE(quests->ClaimableQuest(1));
    EXPECT_FALSE(quests->ClaimReward(1));
    EXPECT_EQ(Gold(), 0);
    ps.totalMonstersKilled = kills.levels[0];
    EXPECT_TRUE(quests->ClaimableQuest(1));
    EXPECT_TRUE(quests->ExistsClaimableQuest());
    EXPECT_EQ(quests->Status(1), std::to_string(kills.levels[0]) + " / " + std::to_string(kills.levels[0]));
    EXPECT_NE(quests->Description(1).find(std::to_string(kills.levels[0])), std::string::npos) << quests->Description(1);
    EXPECT_EQ(quests->Description(1).find("%quest%"), std::string::npos);

    // Far past every threshold: five claims in a row, each paying its own level.
    ps.totalMonstersKilled = kills.levels[4] + 7;
    int32_t paid = 0;
    for (int level = 0; level < 5; ++level) {
        // Reward is read before the claim, since the claim moves the quest on to its next level.
        EXPECT_EQ(quests->Reward(1), quests->catalogue.goldRewards[level]);
        ASSERT_TRUE(quests->ClaimReward(1)) << level;
        paid += quests->catalogue.goldRewards[level];
        EXPECT_EQ(ps.questMonstersKilled, level + 1);
        EXPECT_EQ(Gold(), paid);
    }
    EXPECT_FALSE(quests->ClaimableQuest(1));
    EXPECT_FALSE(quests->ClaimReward(1));
    EXPECT_EQ(Gold(), paid);
    // Once done, the status is the bare total, no longer "total / threshold".
    EXPECT_EQ(quests->Status(1), korvun::Helpers::NumberToString(kills.levels[4] + 7));
    EXPECT_GE(ps.totalGoldCollected, paid);
}

TEST_F(DailyAndQuestsTest, ClaimsOutsideTheNineQuestsOrOnAShortQuestAreRefused) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.totalRevived = 1000;
    ps.questRevivedTimes = 0;
    // Quest numbers run from 1 to 9, so 0 and 10 are the nearest values outside.
    for (int index : {0, -1, 10, 100}) {
        EXPECT_FALSE(quests->ClaimReward(index)) << index;
        EXPECT_FALSE(quests->ClaimableQuest(index)) << index;
    }
    EXPECT_EQ(Gold(), 0);

    quests->catalogue.quests[8].levels = {1, 2, 3};
    // The paid count equals the length of the list, so using it as an index would read past the
    // end.
    ps.questRevivedTimes = 3;  // past the end of the short list
    EXPECT_FALSE(quests->ClaimableQuest(9));
    EXPECT_FALSE(quests->ClaimReward(9));
    // Now the first threshold, 1, is far exceeded by 1000 revivals, yet the claim fails because
    // the list has three levels instead of five.
    ps.questRevivedTimes = 0;
    EXPECT_FALSE(quests->ClaimReward(9)) << "a quest without its five levels pays nothing";
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(ps.questRevivedTimes, 0);
}

TEST(QuestCatalogue, BrokenQuestFilesAreNamedLineByLine) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"goldRewards":[1,2,3,4,5],"quests":{"monstersKilled":{"text":"t","levels":[1,2,3,4]}}})", "levels"},
        {R"({"goldRewards":[1,2,3,4,5],"quests":{"monstersKilled":{"text":"t","levels":[5,4,6,7,8]}}})", "grow"},
        {R"({"goldRewards":[1,2],"quests":{}})", "goldRewards"},
        {R"({"goldRewards":[1,2,0,4,5],"quests":{}})", "goldRewards[2]"},
        {R"({"goldRewards":[5,4,6,7,8],"quests":{}})", "shrink"},
        {R"({"goldRewards":[1,2,3,4,5],"quests":{"dragonsTamed":{"text":"t","levels":[1,2,3,4,5]}}})", "no such quest"},
    };
    for (const auto& c : cases) {
        eng::DataReport report;
        korvun::QuestCatalogue catalogue;
        EXPECT_FALSE(catalogue.Read(eng::DataReader("quests.json", c.text, report))) << c.text;
        bool named = false;
        // One line with the expected word is enough, so other complaints about the same text do
        // not matter.
        for (const std::string& line : report.lines()) named = named || line.find(c.problem) != std::string::npos;
        EXPECT_TRUE(named) << c.text;
    }
}

}  // namespace
