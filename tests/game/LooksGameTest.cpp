/*
 * Plays one fight through the driver and checks that the state's looks report the floor label, the
 * monster's number, the shake, the flashes and the floating labels. A first game seeds the store;
 * a second on the same directory enters dungeon 1, uncovers tiles until a monster can be tapped,
 * hits it and samples the looks frame by frame, since the effects are brief.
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

// What the driver tells of a fight is what the screen shows: a checker outside the process
// sees the labels with their text and colour, the shake, the flashes and the floor's label.
TEST(LooksGameTest, TheStateShowsAFightsLabelsShakeAndFlashes) {
    TempDir dir;
    {
        DrivenGame setup(dir.path(), 7);
        for (const char* c : {"store-set-int IntroPlayed 1", "store-set-int LegalNoticeShown 1",
                              "store-set-string TutorialStates 001001001001001001001001001001001001"})
            setup.Do(c);
    }
    DrivenGame game(dir.path(), 7);
    game.Do("advance 5");
    game.Do("tap menu.play");
    game.Do("advance 0.5");
    game.Do("tap select.dungeon.1");
    game.Do("advance 2");
    json looks = game.Do("state")["looks"];
    EXPECT_EQ(looks["floorLabel"]["text"], "Floor 1");
    EXPECT_TRUE(looks["floorLabel"]["outline"].get<bool>());
    EXPECT_FALSE(looks["shake"]["active"].get<bool>());
    EXPECT_TRUE(looks["boss"].is_null());

    // Light tiles until a monster stands within reach.
    json monster;
    // Each pass reads the tiles afresh, because a tap can change which ones are enabled. A monster
    // in reach wins over lighting another tile, and 60 passes bound the search.
    for (int step = 0; step < 60 && monster.is_null(); ++step) {
        const json tiles = game.Do("state")["dungeon"]["tiles"];
        json next;
        for (const auto& t : tiles) {
            if (t["contains"] == "monster" && t["state"] == "shown" && t["interactable"].get<bool>()) monster = t;
            if (next.is_null() && t["state"] == "enabled" && t["interactable"].get<bool>()) next = t;
        }
        // Ends with a monster found, or with nothing left to light; the assertion below tells the
        // two apart.
        if (!monster.is_null() || next.is_null()) break;
        game.Do("tap-tile " + std::to_string(next["row"].get<int>()) + " " + std::to_string(next["column"].get<int>()));
        game.Do("advance 1");
    }
    ASSERT_FALSE(monster.is_null());
    looks = game.Do("state")["looks"];
    // No time has passed since the monster was read, so its HP still matches the number drawn.
    EXPECT_EQ(looks["tileNumbers"]["text"], std::to_string(monster["monster"]["HP"].get<int>()));
    EXPECT_GE(looks["tileNumbers"]["size"].get<double>(), 16.0);
    EXPECT_TRUE(looks["tileNumbers"]["outline"].get<bool>());

    game.Do("tap-tile " + std::to_string(monster["row"].get<int>()) + " " + std::to_string(monster["column"].get<int>()));
    // Each flag stays set once seen, so the three effects need not fall on the same frame.
    bool shook = false, flashed = false, labelled = false;
    for (int f = 0; f < 40; ++f) {
        // Sampled before stepping, so the state right after the tap counts too.
        looks = game.Do("state")["looks"];
        shook = shook || looks["shake"]["active"].get<bool>();
        flashed = flashed || !looks["flashes"].empty();
        for (const auto& l : looks["labels"]) {
            EXPECT_TRUE(l["outline"].get<bool>()) << l.dump();
            EXPECT_GE(l["size"].get<double>(), 16.0) << l.dump();
            EXPECT_EQ(l["color"].get<std::string>().size(), 7u) << l.dump();
            labelled = labelled || l["over"] == "grid";
        }
        game.Do("frames 1");
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(labelled);
    // Shake and flashes must also end by themselves, with no further tap.
    game.Do("advance 2");
    looks = game.Do("state")["looks"];
    EXPECT_FALSE(looks["shake"]["active"].get<bool>());
    EXPECT_TRUE(looks["flashes"].empty());
}

}  // namespace
