/*
 * Launches the game headless on a temporary directory and checks, through the driver's JSON
 * answers, what a hero wears and how it feeds each dungeon run. The fixture seeds the store with
 * one app and plays with a second on the same directory. The test compares the starting equipment
 * with fixed indexes, then plays dungeons 1 to 3 in a row, so each run starts from what the
 * earlier ones left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::HeadlessApp;
using testing_support::TempDir;

// A new player (intro, notice and hints behind him) in the main menu, his first hero hardy enough
// that the scripted player finishes the first dungeons.
struct EquipmentGameTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::App> app;
    // Declared last so that it is destroyed first: the driver is built on a reference to the app,
    // and the app runs on the directory.
    std::unique_ptr<korvun::Driver> driver;

    void SetUp() override {
        {
            // The inner scope ends the seeding app before the next one opens the same directory,
            // so that launch starts with these entries.
            auto first = HeadlessApp(dir.path(), 5);
            korvun::Driver setup(*first);
            setup.Run("store-set-int LegalNoticeShown 1");
            setup.Run("store-set-int IntroPlayed 1");
            setup.Run("store-set-string TutorialStates 001001001001001001001001001001001001");
            setup.Run("store-set-int HP1 300");
            setup.Run("store-set-int STR1 12");
        }
        app = HeadlessApp(dir.path(), 5);
        driver = std::make_unique<korvun::Driver>(*app);
        driver->Run("advance 5");
    }
    // Needs the main menu on screen. It uses EXPECT because ASSERT cannot return from a function
    // with a result, so callers check that a dungeon really came up.
    json Enter(int dungeon) {
        EXPECT_EQ(driver->Run("tap menu.play")["hit"], "menu.play");
        driver->Run("advance 0.5");
        const std::string id = "select.dungeon." + std::to_string(dungeon);
        EXPECT_EQ(driver->Run("tap " + id)["hit"], id);
        driver->Run("advance 1");
        return driver->Run("state");
    }
};

TEST_F(EquipmentGameTest, ANewPlayerWearsTheDefaultsAndEachRunAddsWhatTheHeroWears) {
    const json menu = driver->Run("state");
    const json& worn = menu["equipment"];
    EXPECT_EQ(worn["weapons"], json({17, 41, 64, 85}));
    EXPECT_EQ(worn["armour"], json({1, 23, 47, 0}));
    EXPECT_EQ(worn["helmets"], json({0, 35, 58, 0}));
    EXPECT_EQ(worn["shields"], json({0, 29, 0, 0}));
    const json& levels = menu["playerStats"]["equipmentLevels"];
    ASSERT_EQ(levels.size(), menu["catalogues"]["equipment"].get<size_t>());
    for (size_t p = 0; p < levels.size(); ++p) {
        // A worn index is one more than its position here, and 0 means an empty slot: weapon 17 is
        // position 16, helmet 35 is position 34.
        const bool kit = p == 16 || p == 40 || p == 63 || p == 84 || p == 0 || p == 22 || p == 46 || p == 34 ||
                         p == 57 || p == 28;
        EXPECT_EQ(levels[p], kit ? 1 : 0) << "position " << p;
    }

    // Three dungeons in a row; each run starts from the stored values plus what is worn, and each
    // chest hands out an item of the hero's own.
    for (int dungeon = 1; dungeon <= 3; ++dungeon) {
        SCOPED_TRACE(dungeon);
        const json start = Enter(dungeon);
        ASSERT_FALSE(start["dungeon"].is_null());
        const json& run = start["hero"]["run"];
        EXPECT_EQ(run["strength"], start["hero"]["strength"].get<int>() + start["equipment"]["WeaponsPower"].get<int>());
        EXPECT_EQ(run["initialHP"], start["hero"]["HP"].get<int>() + start["equipment"]["ArmorPowerTotal"].get<int>());
        EXPECT_EQ(run["HP"], run["initialHP"]);
        EXPECT_EQ(run["addedStrength"], 0);
        // With no armour power the HP sum above would hold even if armour were ignored.
        EXPECT_GT(start["equipment"]["ArmorPowerTotal"].get<int>(), 0);

        korvun::PlayStrategy player([this](const std::string& cmd) { return driver->Run(cmd); });
        const korvun::PlayStrategy::Result r = player.PlayDungeon();
        // Stops here on a failed run, since the next pass has to find the menu again.
        ASSERT_TRUE(r.left) << r.stuck;
        ASSERT_FALSE(r.died);
        driver->Run("advance 2");
        const json end = driver->Run("state");
        EXPECT_EQ(end["playerStats"]["finishedDungeon"][0], dungeon);
        // What dungeon 1 and 2 hand out fills the empty helmet and shield slots.
        if (dungeon == 1) {
            EXPECT_EQ(end["equipment"]["helmets"][0], 7);
        } else if (dungeon == 2) {
            EXPECT_EQ(end["equipment"]["shields"][0], 12);
        }
    }
}

}  // namespace
