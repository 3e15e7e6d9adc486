#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

bool HasButton(const json& buttons, const std::string& id) {
    for (const auto& b : buttons["buttons"])
        if (b["id"] == id) return true;
    return false;
}

// A weak hero without armour walks dungeon 1 by the driver's own moves until he falls; then the
// game-over window's video revival runs the house advert.
TEST(AdvertGameTest, AFallenHeroRisesByTheHouseAdvertOncePerDungeon) {
    TempDir dir;
    testing_support::KnownPlayerStore(dir.path(), {"store-set-int HP1 3", "store-set-string EquippedArmor 000023047000"});
    DrivenGame g(dir.path(), 16);
    g.Do("advance 5");
    ASSERT_EQ(g.Do("tap menu.play")["hit"], "menu.play");
    g.Do("advance 0.5");
    ASSERT_EQ(g.Do("tap select.dungeon.1")["hit"], "select.dungeon.1");
    g.Do("advance 1");

    const json idle = g.Do("state")["advert"];
    EXPECT_EQ(idle["showing"], false);
    EXPECT_EQ(idle["ready"], true);  // ready by default
    EXPECT_TRUE(idle["lastOutcome"].is_null());

    // Walk by the driver's moves until the game-over window stands.
    auto fallen = [&g] {
        for (int i = 0; i < 6000; ++i) {
            const json s = g.Do("state");
            if (DrivenGame::Has(s, "gameOver") && HasButton(g.Do("buttons"), "gameover.giveup")) return true;
            const json move = g.Do("next-tap");
            if (move["move"] == "left") { ADD_FAILURE() << "left " << s["windows"].dump() << move.dump(); return false; }
            if (move["move"] == "tap") {
                if (move["id"] == "gameover.giveup") { ADD_FAILURE() << "giveup " << move.dump(); return false; }  // never give up here
                g.Do("tap-at " + move["x"].dump() + " " + move["y"].dump());
            }
            g.Do("advance " + move.value("settle", json(0.1)).dump());
        }
        return false;
    };
    ASSERT_TRUE(fallen());
    ASSERT_TRUE(HasButton(g.Do("buttons"), "gameover.video"));
    ASSERT_EQ(g.Do("tap gameover.video")["hit"], "gameover.video");
    g.Do("advance 1");

    // The advert shows over a blocked game: its close button is the only target.
    json s = g.Do("state");
    EXPECT_TRUE(DrivenGame::Has(s, "advert"));
    EXPECT_EQ(s["advert"]["showing"], true);
    const float left = s["advert"]["countDown"].get<float>();
    EXPECT_GT(left, 3.0f);
    EXPECT_LT(left, 4.1f);
    const json during = g.Do("buttons");
    ASSERT_EQ(during["buttons"].size(), 1u) << during.dump();
    EXPECT_EQ(during["buttons"][0]["id"], "advert.close");
    EXPECT_EQ(s["hero"]["run"]["lifeState"], "dead");

    // Closed early: skipped, and the hero rises all the same, with half his health.
    ASSERT_EQ(g.Do("tap advert.close")["hit"], "advert.close");
    g.Do("advance 1");
    s = g.Do("state");
    EXPECT_FALSE(DrivenGame::Has(s, "advert"));
    EXPECT_FALSE(DrivenGame::Has(s, "gameOver"));
    EXPECT_EQ(s["advert"]["showing"], false);
    EXPECT_EQ(s["advert"]["lastOutcome"], "skipped");
    EXPECT_EQ(s["hero"]["run"]["lifeState"], "live");
    EXPECT_EQ(s["hero"]["run"]["HP"], (s["hero"]["run"]["initialHP"].get<int>() + 1) / 2);  // half, rounded
    EXPECT_FALSE(g.Do("buttons")["buttons"].empty());  // the dungeon takes taps again

    // The next fall offers no second video.
    ASSERT_TRUE(fallen());
    EXPECT_FALSE(HasButton(g.Do("buttons"), "gameover.video"));
}

}  // namespace
