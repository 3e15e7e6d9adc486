/*
 * Compares the driver's `buttons` reply with a listing worked out by the test oracle, screen by
 * screen on the way from loading to a dungeon floor. Screens is a DrivenGame whose Check runs the
 * oracle comparisons on the current session and returns the listed ids, so a test can also ask for
 * a particular button. The taps follow the order in which the game opens its windows, and each
 * relies on the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "HitTestOracle.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

// What `buttons` listed when it hit-tested every target on its own.
json OracleButtons(const eng::Session& s) {
    json list = json::array();
    // A target is listed only if it takes the tap at its own centre, is interactable and has an
    // id; one covered there by another window drops out.
    for (const auto& e : testing_support::OracleTouchTargets(s))
        if (e.takesTapAtCentre && e.target->interactable && !e.target->id.empty())
            list.push_back({{"id", e.target->id}, {"x", std::lround(e.centre.x)}, {"y", std::lround(e.centre.y)}});
    return list;
}

struct Screens : testing_support::DrivenGame {
    // Seen runs while the base's argument is being worked out, so the intro is marked as played
    // before the game starts on that store. It is static because no Screens exists yet at that
    // point.
    explicit Screens(const std::string& dir) : DrivenGame(Seen(dir), 7) {}
    static const std::string& Seen(const std::string& dir) {
        testing_support::MarkIntroPlayed(dir);
        return dir;
    }
    // The driver's list, the one-walk listing and the hit test all agree with the oracle here.
    // Returns the ids listed.
    std::vector<std::string> Check(const std::string& screen) {
        SCOPED_TRACE(screen);
        const eng::Session& s = app->session();
        testing_support::ExpectTouchTargetsMatchOracle(s);
        testing_support::ExpectHitTestMatchesOracle(s, 29.0f);
        json listed = json::array();
        std::vector<std::string> ids;
        const json reply = Do("buttons");  // kept: a range-for over a temporary's member dangles
        for (const auto& b : reply["buttons"]) {
            listed.push_back({{"id", b["id"]}, {"x", b["x"]}, {"y", b["y"]}});
            ids.push_back(b["id"]);
        }
        // JSON arrays compare element by element, so the order of the buttons must agree as well
        // as their ids and rounded centres.
        EXPECT_EQ(listed, OracleButtons(s));
        return ids;
    }
    static bool Lists(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST(TouchTargetsGameTest, ButtonsListWhatAHitTestPerTargetListedOnLoadingAndMenus) {
    testing_support::TempDir dir;
    Screens g(dir.path());
    ASSERT_TRUE(g.app->ok());
    g.Do("advance 0.5");
    g.Check("loading, early");
    g.Do("advance 0.7");
    g.Check("loading, the grid built");
    g.Do("advance 3.5");
    ASSERT_TRUE(g.HasWindow("legalNotice"));
    // The notice covers the menu, so the menu's buttons stand in the list of targets but take no tap.
    EXPECT_FALSE(Screens::Lists(g.Check("legal notice over the menu"), "menu.play"));
    g.Do("tap legal.accept");
    g.Do("advance 1");
    g.Check("the first hint, before its button is usable");
    g.Do("advance 2");
    // Compares the whole list, so any second button that could be tapped under the hint fails
    // here.
    EXPECT_EQ(g.Check("the first hint"), std::vector<std::string>{"tutorial.button"});
    g.Do("tap tutorial.button");
    g.Do("advance 1");
    EXPECT_TRUE(Screens::Lists(g.Check("dungeon list"), "select.dungeon.1"));
    g.Do("tap select.close");
    g.Do("advance 1");
    EXPECT_TRUE(Screens::Lists(g.Check("main menu"), "menu.play"));
    g.Do("tap menu.options");
    g.Do("advance 1");
    g.Check("options");
    testing_support::ExpectKindFlagsMatchClasses(g.app->session());
}

TEST(TouchTargetsGameTest, ButtonsListWhatAHitTestPerTargetListedOnAFloorAndItsWindows) {
    testing_support::TempDir dir;
    Screens g(dir.path());
    ASSERT_TRUE(g.app->ok());
    // The same 4.7 seconds that the menu test spends in three steps (0.5, 0.7 and 3.5) before the
    // legal notice is up.
    g.Do("advance 4.7");
    g.Do("tap legal.accept");
    // Covers the time in which the hint's button is not yet usable; the menu test waits 1 and then
    // 2 seconds here.
    g.Do("advance 3");
    g.Do("tap tutorial.button");  // presses PLAY
    g.Do("advance 1");
    g.Do("tap select.dungeon.1");
    g.Do("advance 2");
    ASSERT_TRUE(g.HasWindow("dungeon"));
    g.Check("first floor under its hint");
    g.Do("advance 2");
    g.Do("tap tutorial.button");
    g.driver->Execute("play-through 12");  // stops at its step limit, so it does not answer ok
    g.Do("advance 0.3");
    EXPECT_TRUE(Screens::Lists(g.Check("first floor, some tiles open"), "hud.pause"));
    g.Do("tap hud.pause");
    g.Do("advance 1");
    ASSERT_TRUE(g.HasWindow("pause"));
    g.Check("pause window over the floor");
    g.Do("tap pause.leave");
    g.Do("advance 1");
    g.Check("asked whether to leave");
    testing_support::ExpectKindFlagsMatchClasses(g.app->session());
}

}  // namespace
