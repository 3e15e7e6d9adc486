/*
 * Plays two offers, a local quest and a three-card special offer, through a running game and
 * checks them in the JSON that the state command returns. The fixture walks from the main menu
 * into dungeon 1, since both tests start from the dungeon window. Each test then calls the game's
 * singleton directly to raise its window, advances time so the window is up, and goes on by taps.
 * State is a snapshot, so it is fetched again after every step whose effect is checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Offer.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// A known player on the first floor of his first dungeon at 2025-01-01 10:00. The quest giver's
// and the merchant's tiles are opened straight through their entry points.
struct OffersGameTest : ::testing::Test {
    // Declared before the game, so it is destroyed after it and outlives the game that runs on its
    // path.
    TempDir dir;
    std::unique_ptr<DrivenGame> game;

    void SetUp() override {
        testing_support::KnownPlayerStore(dir.path());
        game = std::make_unique<DrivenGame>(testing_support::ClockedOptions(dir.path(), 11, "2025-01-01T10:00:00"));
        game->Do("advance 5");
        game->Do("tap menu.play");
        game->Do("advance 1");
        game->Do("tap select.dungeon.1");
        game->Do("advance 4");
        ASSERT_TRUE(game->HasWindow("dungeon"));
    }
    // A missed tap is recorded as a failure but does not stop the test; the returned state is the
    // one after the settling time.
    json Tap(const std::string& id, double settle = 1) {
        EXPECT_EQ(game->Do("tap " + id)["hit"], id);
        game->Do("advance " + std::to_string(settle));
        return game->Do("state");
    }
    static int Gold(const json& s) { return s["playerStats"]["gold"][0].get<int>(); }
};

TEST_F(OffersGameTest, AnAcceptedLocalQuestCountsItsKillsAndExpiresAfterAnHour) {
    korvun::LocalQuestManager* quests = korvun::LocalQuestManager::instance;
    ASSERT_NE(quests, nullptr);
    // Offers are drawn again until one is a kill quest, the kind that the EvaluateQuests calls
    // below can advance.
    do {
        quests->ShowNewQuest(nullptr, nullptr);
    } while (quests->newQuest.type != korvun::LocalQuestType::kill);
    game->Do("advance 1");
    json s = game->Do("state");
    ASSERT_TRUE(DrivenGame::Has(s, "localQuestOffer"));
    EXPECT_EQ(s["overflowingTexts"], json::array());
    s = Tap("quest.accept");
    EXPECT_FALSE(DrivenGame::Has(s, "localQuestOffer"));
    const json q = s["localQuests"][0];
    ASSERT_TRUE(q["active"].get<bool>());
    EXPECT_EQ(q["type"], "kill");
    // The first 17 characters end after the minutes, so acceptance at any second from 10:00:00 to
    // 10:00:59 passes.
    EXPECT_EQ(q["expires"].get<std::string>().substr(0, 17), "2025-01-01T11:00:") << "an hour from the acceptance";
    EXPECT_EQ(q["progress"], 0);

    // Kills as the fight reports them: the quest's kind counts, another does not.
    const int kind = q["target"].get<int>();
    quests->EvaluateQuests(kind, nullptr, 1);
    quests->EvaluateQuests(kind + 1, nullptr, 1);
    s = game->Do("state");
    EXPECT_EQ(s["localQuests"][0]["progress"], 1);

    game->Do("clock-advance 3600");
    game->Do("advance 1");
    s = game->Do("state");
    EXPECT_FALSE(s["localQuests"][0]["active"].get<bool>());
    EXPECT_TRUE(DrivenGame::Has(s, "dungeonMessage"));
}

TEST_F(OffersGameTest, TheOfferPaysOneTurnedCardAndKeepsTheOthersHidden) {
    ASSERT_NE(korvun::SpecialOffer::instance, nullptr);
    korvun::SpecialOffer::instance->Show(nullptr, nullptr);
    game->Do("advance 1");
    json s = game->Do("state");
    ASSERT_TRUE(DrivenGame::Has(s, "specialOffer"));
    EXPECT_EQ(s["overflowingTexts"], json::array());
    const json before = s["playerStats"];
    // Card ids count from 1 and the JSON array from 0: offer.card.2 is cards[1].
    s = Tap("offer.card.2");
    EXPECT_EQ(s["specialOffer"]["chosen"], 2);
    const json cards = s["specialOffer"]["cards"];
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_TRUE(cards[1]["turned"].get<bool>());
    EXPECT_FALSE(cards[0]["turned"].get<bool>());
    EXPECT_FALSE(cards[2]["turned"].get<bool>());
    EXPECT_GT(cards[1]["amount"].get<int>(), 0);
    // A second card takes no tap.
    game->driver->Execute("tap offer.card.1");
    game->Do("advance 1");
    s = game->Do("state");
    EXPECT_EQ(s["specialOffer"]["chosen"], 2);
    EXPECT_FALSE(s["specialOffer"]["cards"][0]["turned"].get<bool>());
    const std::string kind = cards[1]["treasure"].get<std::string>();
    // Health and strength cards are exempt, as a change in playerStats is demanded only of the
    // other treasures.
    if (kind.find("health") == std::string::npos && kind.find("strength") == std::string::npos) {
        EXPECT_NE(s["playerStats"], before) << kind << " paid nothing into the record";
    }
    s = Tap("specialOffer.close");
    EXPECT_FALSE(DrivenGame::Has(s, "specialOffer"));
}

}  // namespace
