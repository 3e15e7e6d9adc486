/*
 * Plays dungeon 1 through the text driver to check one artefact slot from its cool-down to its
 * use. A first app only fills the store; a second on the same folder loads it and is played. One
 * loop compares the slot's reported state with the list of tappable buttons before every move and
 * stops once the slot has been tapped. A second loop makes one more tap, after which nothing may
 * be armed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::HeadlessApp;
using testing_support::TempDir;

bool Listed(const json& buttons, const std::string& id) {
    for (const auto& b : buttons["buttons"])
        if (b["id"] == id) return true;
    return false;
}

// Hero 1 carries the fireball (index 6, level 1, cool-down 20) in slot 4, chosen under its own
// store key; the scripted player explores dungeon 1 while the slot is watched.
TEST(ArtefactSlotsGameTest, ATappedArtefactTakesATapExactlyWhenReadyAndArmsForTheNextTile) {
    TempDir dir;
    {
        // Scoped so that this app and its driver are gone before the second app opens the same
        // folder.
        auto first = HeadlessApp(dir.path(), 5);
        korvun::Driver setup(*first);
        for (const char* c : {"store-set-int LegalNoticeShown 1", "store-set-int IntroPlayed 1",
                              "store-set-string TutorialStates 001001001001001001001001001001001001",
                              "store-set-string EquippedArtefact4 006000000000"})
            ASSERT_TRUE(setup.Run(c)["ok"].get<bool>()) << c;
        std::string levels;
        // Three digits per artefact, counted from 1: five groups of 000, then 001 for artefact 6,
        // then seventeen more of 000, 69 digits in all.
        for (int i = 1; i <= 23; ++i) levels += i == 6 ? "001" : "000";
        ASSERT_TRUE(setup.Run("store-set-string Artefacts " + levels)["ok"].get<bool>());
    }
    auto app = HeadlessApp(dir.path(), 5);
    korvun::Driver driver(*app);
    driver.Run("advance 5");
    ASSERT_EQ(driver.Run("tap menu.play")["hit"], "menu.play");
    driver.Run("advance 0.5");
    ASSERT_EQ(driver.Run("tap select.dungeon.1")["hit"], "select.dungeon.1");
    driver.Run("advance 1");

    const json first = driver.Run("state");
    EXPECT_EQ(first["catalogues"]["artefacts"], 23);
    const json& slot4 = first["artefacts"]["slots"][3];
    ASSERT_EQ(slot4["artefact"], 6);
    EXPECT_EQ(slot4["power"], "p6_fireball");
    EXPECT_EQ(slot4["turnsLeft"], 20);
    // Slot 1 holds the fixed table's artefact 1, which this player has not found yet.
    EXPECT_TRUE(first["artefacts"]["slots"][0]["artefact"].is_null());

    // Starts at the count just asserted, so the first pass has a valid value to compare with.
    int lastLeft = 20;
    bool armedOnce = false;
    for (int step = 0; step < 600 && !armedOnce; ++step) {
        const json state = driver.Run("state");
        // Leaving the dungeon early ends the loop with armedOnce still false, which fails the
        // assertion after it.
        if (state["dungeon"].is_null()) break;
        const json buttons = driver.Run("buttons");
        const json& s = state["artefacts"]["slots"][3];
        // Equality checks both ways: a waiting slot must not be offered, and a ready one must be.
        ASSERT_EQ(Listed(buttons, "hud.artefact.4"), s["ready"].get<bool>()) << "step " << step;
        if (s["ready"].get<bool>()) {
            EXPECT_EQ(lastLeft, 1) << "ready only after the last counted turn";
            ASSERT_EQ(driver.Run("tap hud.artefact.4")["hit"], "hud.artefact.4");
            driver.Run("advance 0.2");
            const json armed = driver.Run("state");
            EXPECT_EQ(armed["artefacts"]["armed"], 6);
            // The tap itself restarts the count at 20, before any tile is touched.
            EXPECT_EQ(armed["artefacts"]["slots"][3]["turnsLeft"], 20);
            EXPECT_FALSE(Listed(driver.Run("buttons"), "hud.artefact.4"));
            armedOnce = true;
            break;
        }
        const int left = s["turnsLeft"].get<int>();
        // A move may cost no turn or one: after 20 the next reading is 20 or 19, never 18.
        EXPECT_TRUE(left == lastLeft || left == lastLeft - 1) << lastLeft << " then " << left;
        lastLeft = left;
        const json move = driver.Run("next-tap");
        if (move["move"] == "tap")
            driver.Run("tap " + move["id"].get<std::string>());
        else if (move["move"] == "left")
            break;
        driver.Run("advance " + std::to_string(move.value("settle", 0.5)));
    }
    ASSERT_TRUE(armedOnce) << "the slot never became ready";
    // The next tile tap disarms it, whatever the tile holds.
    for (int step = 0; step < 50; ++step) {
        // Anything but a tap is waited out in half-second steps, at most 50 times.
        const json move = driver.Run("next-tap");
        if (move["move"] == "tap") {
            driver.Run("tap " + move["id"].get<std::string>());
            break;
        }
        driver.Run("advance 0.5");
    }
    driver.Run("advance 1");
    EXPECT_TRUE(driver.Run("state")["artefacts"]["armed"].is_null());
}

}  // namespace
