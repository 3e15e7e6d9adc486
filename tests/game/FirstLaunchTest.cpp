#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// A new player on a new data directory.
struct Launch : testing_support::DrivenGame {
    explicit Launch(const std::string& dir) : DrivenGame(dir, 5) {}
};

TEST(FirstLaunchTest, IntroNoticeHintsThenLaterLaunchesSkipWhatWasSeen) {
    TempDir dir;
    {
        Launch p(dir.path());
        p.Do("frames 2");
        ASSERT_TRUE(Launch::Has(p.Do("state"), "intro"));
        EXPECT_EQ(p.Do("store-get IntroPlayed").value("int", 0), 0);

        // The intro plays to its end, then the loading screen brings the menu and the notice.
        ASSERT_GE(p.Until([](const json& s) { return !Launch::Has(s, "intro"); }, 60), 0);
        ASSERT_GE(p.Until([](const json& s) { return Launch::Has(s, "legalNotice"); }, 10), 0);
        EXPECT_TRUE(Launch::Has(p.Do("state"), "mainMenu"));
        p.Do("advance 1");  // the notice's own entrance

        // Accepting the notice: hint 1 on the play button half a second later.
        EXPECT_EQ(p.Do("tap legal.accept")["hit"], "legal.accept");
        p.Do("advance 0.4");
        EXPECT_FALSE(Launch::Has(p.Do("state"), "tutorial"));
        p.Do("advance 0.2");
        json s = p.Do("state");
        ASSERT_TRUE(Launch::Has(s, "tutorial"));
        EXPECT_EQ(s["tutorialStep"], 1);
        EXPECT_EQ(p.Do("store-get IntroPlayed")["int"], 1);

        // The hint's button presses play: the dungeon list, then dungeon 1 and the floor's hint.
        p.Do("advance 2");
        EXPECT_EQ(p.Do("tap tutorial.button")["hit"], "tutorial.button");
        p.Do("advance 0.5");
        ASSERT_TRUE(Launch::Has(p.Do("state"), "selectDungeon"));
        EXPECT_EQ(p.Do("tap select.dungeon.1")["hit"], "select.dungeon.1");
        ASSERT_GE(p.Until([](const json& st) { return st["tutorialStep"] == 3; }, 5), 0);
        EXPECT_FALSE(p.Do("state")["dungeon"].is_null());
        const std::string states = p.Do("store-get TutorialStates")["string"];
        ASSERT_GE(states.size(), 9u);
        EXPECT_EQ(states.substr(0, 9), "001000001");  // hints 1 and 3 seen, 2 never recorded
        p.Do("quit");
    }
    {
        // The next launch goes straight to the loading screen and shows no hint again.
        Launch p(dir.path());
        p.Do("frames 2");
        json s = p.Do("state");
        EXPECT_FALSE(Launch::Has(s, "intro"));
        EXPECT_TRUE(Launch::Has(s, "loading"));
        ASSERT_GE(p.Until([](const json& st) { return Launch::Has(st, "mainMenu"); }, 10), 0);
        p.Do("advance 2");
        s = p.Do("state");
        EXPECT_FALSE(Launch::Has(s, "legalNotice"));
        EXPECT_FALSE(Launch::Has(s, "tutorial"));
        EXPECT_EQ(p.Do("tap menu.play")["hit"], "menu.play");
        p.Do("advance 0.5");
        EXPECT_EQ(p.Do("tap select.dungeon.1")["hit"], "select.dungeon.1");
        p.Do("advance 2");
        s = p.Do("state");
        EXPECT_FALSE(s["dungeon"].is_null());
        EXPECT_FALSE(Launch::Has(s, "tutorial"));
    }
}

TEST(FirstLaunchTest, AnIntroSeenThenQuitCleanlyIsNotPlayedAgain) {
    TempDir dir;
    {
        Launch p(dir.path());
        p.Do("frames 2");
        ASSERT_TRUE(Launch::Has(p.Do("state"), "intro"));
        ASSERT_GE(p.Until([](const json& s) { return !Launch::Has(s, "intro"); }, 60), 0);
        p.Do("quit");  // before anything else was saved
    }
    Launch p(dir.path());
    p.Do("frames 2");
    EXPECT_FALSE(Launch::Has(p.Do("state"), "intro"));
}

}  // namespace
