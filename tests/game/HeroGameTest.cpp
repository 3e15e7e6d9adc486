#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::HeadlessApp;
using testing_support::IndexedText;
using testing_support::TempDir;

// A player past the intro and the notice, with the given store entries, in the main menu.
struct HeroGameTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::App> app;
    std::unique_ptr<korvun::Driver> driver;

    void Start(const std::vector<std::string>& store,
               const std::string& hints = "001001001001001001001001001001001001") {
        driver.reset();
        app.reset();
        testing_support::KnownPlayerStore(dir.path(), store, hints);
        app = HeadlessApp(dir.path(), 5);
        driver = std::make_unique<korvun::Driver>(*app);
        driver->Run("advance 5");
    }
    json State() { return driver->Run("state"); }
    json Info() { return State()["characterInfo"]; }
    json Tap(const std::string& id) {
        const json r = driver->Run("tap " + id);
        EXPECT_EQ(r["hit"], id);
        driver->Run("advance 1");
        return State();
    }
    // Among the buttons that take a tap now (true), shown greyed (false), or neither (null).
    json Offered(const std::string& id) {
        const json list = driver->Run("buttons");
        for (const json& b : list["buttons"])
            if (b["id"] == id) return true;
        for (const json& b : list["disabled"])
            if (b["id"] == id) return false;
        return nullptr;
    }
    // Enters dungeon n of the selected hero and plays it to its end.
    json PlayThrough(int n) {
        EXPECT_EQ(Offered("menu.play"), json(true)) << State()["windows"].dump();
        Tap("menu.play");
        Tap("select.dungeon." + std::to_string(n));
        EXPECT_TRUE(testing_support::DrivenGame::Has(State(), "dungeon"));
        const json r = driver->Run("play-through 4000");
        driver->Run("advance 2");
        return r;
    }
};

TEST_F(HeroGameTest, ALevelIsOfferedAtGoldEqualToItsPriceAndNotOneLess) {
    Start({});
    const int price = Info()["price"];
    ASSERT_GT(price, 0);

    Start({"store-set-string Gold " + IndexedText({price - 1, 0, 0, 0})});
    json info = Info();
    EXPECT_FALSE(info["canUpgrade"].get<bool>());
    EXPECT_EQ(Offered("hero.upgrade"), json(false));
    driver->Run("tap hero.upgrade");
    driver->Run("advance 1");
    EXPECT_EQ(Info()["level"], 1);
    EXPECT_EQ(State()["playerStats"]["gold"][0], price - 1);

    Start({"store-set-string Gold " + IndexedText({price, 0, 0, 0})});
    EXPECT_TRUE(Info()["canUpgrade"].get<bool>());
    EXPECT_EQ(Offered("hero.upgrade"), json(true));
    const json st = Tap("hero.upgrade");
    EXPECT_EQ(st["characterInfo"]["level"], 2);
    EXPECT_EQ(st["playerStats"]["gold"][0], 0);
    EXPECT_EQ(driver->Run("store-get Level1")["int"], 2);
    EXPECT_EQ(Offered("hero.upgrade"), json(false)) << "the next level costs more";
}

// The panel's slots open the detail of what is worn there, and the panel shows what the detail changed.
TEST_F(HeroGameTest, ASlotOpensItsDetailAndThePanelShowsWhatChangedThere) {
    std::string artefacts = "001";
    for (int i = 1; i < 23; ++i) artefacts += "000";
    Start({"store-set-string Artefacts " + artefacts});
    json info = Info();
    EXPECT_EQ(info["equipment"][0]["index"], 17);
    EXPECT_EQ(Offered("hero.slot.shield"), json(false)) << "nothing is worn there";
    EXPECT_EQ(info["artefacts"][0]["index"], 1);
    EXPECT_EQ(Offered("hero.artefact.2"), json(false));

    json st = Tap("hero.slot.weapon");
    ASSERT_TRUE(testing_support::DrivenGame::Has(st, "itemDetail"));
    EXPECT_EQ(st["itemDetail"]["index"], 17);
    driver->Run("key back");
    driver->Run("advance 1");

    st = Tap("hero.artefact.1");
    ASSERT_TRUE(testing_support::DrivenGame::Has(st, "artefactDetail"));
    Tap("artefact.equip.3");
    driver->Run("key back");
    driver->Run("advance 1");
    st = State();
    EXPECT_FALSE(testing_support::DrivenGame::Has(st, "artefactDetail"));
    EXPECT_EQ(st["characterInfo"]["artefacts"][0]["index"], nullptr);
    EXPECT_EQ(st["characterInfo"]["artefacts"][2]["index"], 1);
    EXPECT_EQ(Offered("hero.artefact.3"), json(true));
}

// Every hero is strong enough for the dungeons he plays here, and hero 1 may enter his first six.
// Hero 2 is freed by hero 1's second dungeon, heroes 3 and 4 are bought for gems.
TEST_F(HeroGameTest, HeroesTwoToFourAreLookedAtUnlockedSelectedAndPlayed) {
    // Asked for a review once, so the prompt a veteran may get after a dungeon stays away.
    std::vector<std::string> store{"store-set-int LocationsFinished0 5", "store-set-int Reviewed 1",
                                   "store-set-string Gems " + IndexedText({200})};
    for (int hero = 1; hero <= 4; ++hero) {
        store.push_back("store-set-int HP" + std::to_string(hero) + " 400");
        store.push_back("store-set-int STR" + std::to_string(hero) + " 60");
    }
    // Every hint seen but the one of hero 2's freeing.
    Start(store, "001001001001001000001001001001001001");

    // Every hero can be looked at; a locked one says what frees him and cannot be played.
    const struct {
        int hero;
        const char* freedBy;
        int price;
        bool canUnlock;
    } locked[] = {{2, "Halls of the Weeping Saint", 40, true},
                  {3, "Bonewright's Workshop", 80, true},
                  {4, "Crypt of the Nine Kings", 120, true}};
    for (const auto& l : locked) {
        SCOPED_TRACE(l.hero);
        const json st = Tap("hero.next");
        EXPECT_TRUE(testing_support::DrivenGame::Has(st, "characterInfo"));
        const json& info = st["characterInfo"];
        EXPECT_EQ(info["hero"], l.hero);
        EXPECT_FALSE(info["unlocked"].get<bool>());
        EXPECT_EQ(info["freedBy"], l.freedBy);
        EXPECT_EQ(info["unlockPrice"], l.price);
        EXPECT_EQ(info["unlockCurrency"], "gems");
        EXPECT_EQ(info["canUnlock"], l.canUnlock);
        EXPECT_EQ(Offered("menu.play"), json(false));
        EXPECT_EQ(Offered("hero.select." + std::to_string(l.hero)), json(false));
        EXPECT_EQ(st["overflowingTexts"], json::array());
    }
    EXPECT_EQ(Tap("hero.next")["characterInfo"]["hero"], 1);

    // Hero 1's second dungeon frees hero 2, whose hint then points at him.
    json r = PlayThrough(2);
    ASSERT_TRUE(r["left"].get<bool>()) << r.dump();
    json st = State();
    EXPECT_TRUE(testing_support::DrivenGame::Has(st, "mainMenu"));
    EXPECT_EQ(st["playerStats"]["unlockedCharacter"][1], 1);
    EXPECT_EQ(driver->Run("store-get CharacterUnlocked")["int"], 0);
    ASSERT_TRUE(testing_support::DrivenGame::Has(st, "tutorial"));
    EXPECT_EQ(st["tutorialStep"], 6);
    driver->Run("advance 2");
    st = Tap("tutorial.button");
    EXPECT_EQ(st["characterInfo"]["hero"], 2);
    EXPECT_TRUE(st["characterInfo"]["unlocked"].get<bool>());

    // Heroes 3 and 4 for their gems (the dungeons pay gems too); each is selected with his choice
    // and plays his first dungeon.
    for (int hero = 2; hero <= 4; ++hero) {
        SCOPED_TRACE(hero);
        if (hero > 2) {
            st = Tap("hero.next");
            ASSERT_EQ(st["characterInfo"]["hero"], hero);
            ASSERT_EQ(Offered("hero.unlock"), json(true));
            const int gems = st["playerStats"]["gems"][0];
            st = Tap("hero.unlock");
            EXPECT_TRUE(st["characterInfo"]["unlocked"].get<bool>());
            EXPECT_EQ(st["playerStats"]["gems"][0], gems - (hero == 3 ? 80 : 120));
            EXPECT_EQ(Offered("hero.unlock"), nullptr);
            Tap("hero.select.1");
            ASSERT_EQ(Offered("hero.select." + std::to_string(hero)), json(true));
            st = Tap("hero.select." + std::to_string(hero));
            EXPECT_EQ(st["characterInfo"]["hero"], hero);
        }
        r = PlayThrough(1);
        EXPECT_TRUE(r["left"].get<bool>()) << r.dump();
        st = State();
        EXPECT_TRUE(testing_support::DrivenGame::Has(st, "mainMenu"));
        EXPECT_EQ(st["dungeon"], nullptr);
        EXPECT_EQ(st["playerStats"]["finishedDungeon"][hero - 1], 1);
        EXPECT_EQ(st["characterInfo"]["hero"], hero);
    }
}

}  // namespace
