#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "DrivenGame.h"
#include "TestSupport.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/dungeon/AreaManager.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/economy/TreasureManager.h"

namespace {

using nlohmann::json;
using testing_support::HeadlessApp;
using testing_support::TempDir;

// A player past the intro, the notice and the hints, holding `units` of every material.
struct BagGameTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::App> app;
    std::unique_ptr<korvun::Driver> driver;

    // `artefacts`: the level every artefact starts at (0 keeps them locked).
    void Start(int units, int artefacts = -1) {
        driver.reset();
        app.reset();
        std::string materials;
        for (int i = 0; i < 8; ++i) {
            const std::string n = std::to_string(units);
            materials += std::string(6 - n.size(), '0') + n;
        }
        std::vector<std::string> store = {"store-set-string Materials " + materials};
        if (artefacts >= 0) {
            std::string levels;
            for (int i = 0; i < 23; ++i) levels += "00" + std::to_string(artefacts);
            store.push_back("store-set-string Artefacts " + levels);
        }
        testing_support::KnownPlayerStore(dir.path(), store);
        app = HeadlessApp(dir.path(), 5);
        driver = std::make_unique<korvun::Driver>(*app);
        driver->Run("advance 5");
    }
    json Tap(const std::string& id) {
        EXPECT_EQ(driver->Run("tap " + id)["hit"], id);
        driver->Run("advance 1");
        return driver->Run("state");
    }
    bool Offered(const std::string& id) {
        const json list = driver->Run("buttons");
        for (const json& b : list["buttons"])
            if (b["id"] == id) return true;
        return false;
    }
    // Advances in steps of 0.1 s until the target takes a tap; false after `limit` seconds.
    bool WaitFor(const std::string& id, double limit = 3) {
        for (double t = 0; t <= limit; t += 0.1) {
            if (Offered(id)) return true;
            driver->Run("advance 0.1");
        }
        return false;
    }
};

TEST_F(BagGameTest, TheBagShowsTheStartingKitAndTheSwordUpgradesExactlyAtItsCost) {
    Start(5);
    json state = Tap("menu.bag");
    ASSERT_TRUE(testing_support::DrivenGame::Has(state, "inventory"));
    const json& slots = state["inventory"]["slots"];
    ASSERT_EQ(slots.size(), 10u);
    std::vector<int> shown;
    for (const json& s : slots) shown.push_back(s["index"]);
    EXPECT_EQ(shown, (std::vector<int>{17, 41, 64, 85, 29, 35, 58, 1, 23, 47}));
    // The treasures owned: every material kind, with its count; no text over a full grid.
    state = Tap("inventory.tab.3");
    ASSERT_EQ(state["inventory"]["slots"].size(), 8u);
    for (const json& s : state["inventory"]["slots"]) {
        EXPECT_EQ(s["contains"], "treasure");
        EXPECT_EQ(s["amount"], 5);
        EXPECT_FALSE(s["tappable"].get<bool>());
    }
    EXPECT_TRUE(state["inventory"]["emptyText"].is_null());
    Tap("inventory.tab.1");
    state = Tap("inventory.slot.1");
    ASSERT_TRUE(testing_support::DrivenGame::Has(state, "itemDetail"));
    const int required = state["itemDetail"]["required"];
    ASSERT_EQ(required, 6);  // one short of it
    EXPECT_FALSE(state["itemDetail"]["canUpgrade"].get<bool>());
    EXPECT_FALSE(Offered("item.upgrade"));

    Start(required);
    Tap("menu.bag");
    state = Tap("inventory.slot.1");
    const int material = state["itemDetail"]["material"];
    ASSERT_EQ(state["itemDetail"]["held"], required);
    ASSERT_TRUE(Offered("item.upgrade"));
    ASSERT_EQ(state["itemDetail"]["list"], json::parse(R"([{"index":17,"equipped":true}])"));
    state = Tap("item.upgrade");
    EXPECT_FALSE(state["itemDetail"]["upgrading"].get<bool>());  // a second on, the burst is over
    EXPECT_EQ(state["itemDetail"]["level"], 2);
    EXPECT_EQ(state["itemDetail"]["held"], 0);
    EXPECT_EQ(state["playerStats"]["materials"][static_cast<size_t>(material - 1)], 0);
    EXPECT_EQ(state["playerStats"]["equipmentLevels"][16], 2);
    EXPECT_EQ(driver->Run("store-get TotalUpgradesPerformed")["int"], 1);
    state = Tap("itemDetail.close");
    EXPECT_FALSE(testing_support::DrivenGame::Has(state, "itemDetail"));
    EXPECT_EQ(state["inventory"]["slots"][0]["level"], 2);
}

TEST_F(BagGameTest, ANewPlayersTreasureTabSaysWhereTreasuresComeFrom) {
    Start(0);
    Tap("menu.bag");
    const json state = Tap("inventory.tab.3");
    EXPECT_TRUE(state["inventory"]["slots"].empty());
    ASSERT_TRUE(state["inventory"]["emptyText"].is_string());
    EXPECT_NE(state["inventory"]["emptyText"].get<std::string>().find("Chests"), std::string::npos);
}

// All 23 artefacts owned: eight rows, more than the grid shows.
TEST_F(BagGameTest, TheArtefactGridScrollsToItsLastSlotAndEachTabStartsAtTheTop) {
    Start(0, 1);
    Tap("menu.bag");
    json state = Tap("inventory.tab.2");
    ASSERT_EQ(state["inventory"]["slots"].size(), 23u);
    const double max = state["inventory"]["scroll"]["max"];
    ASSERT_GT(max, 100);
    EXPECT_EQ(state["inventory"]["scroll"]["offset"], 0);
    EXPECT_TRUE(Offered("inventory.slot.1"));
    EXPECT_FALSE(Offered("inventory.slot.23"));

    // A short drag leaves the seventh row partly hidden: it is not listed, and a touch on its
    // hidden part does not reach it.
    json r = driver->Run("scroll inventory.grid 40");
    EXPECT_EQ(r["offset"], 40);
    EXPECT_FALSE(Offered("inventory.slot.20"));
    EXPECT_TRUE(Offered("inventory.slot.17"));
    r = driver->Run("tap-at 180 620");
    EXPECT_NE(r["hit"], "inventory.slot.20");
    EXPECT_FALSE(testing_support::DrivenGame::Has(driver->Run("state"), "artefactDetail"));

    // Tapping the last slot scrolls it into view first and opens its artefact.
    state = Tap("inventory.slot.23");
    ASSERT_TRUE(testing_support::DrivenGame::Has(state, "artefactDetail"));
    EXPECT_EQ(state["itemDetail"]["artefact"], 23);
    EXPECT_GT(state["inventory"]["scroll"]["offset"].get<double>(), max - 40);
    EXPECT_FALSE(Offered("inventory.slot.1"));
    Tap("artefactDetail.close");
    // Dragging far up stops at the top; another tab, and this one again, start at the top.
    EXPECT_EQ(driver->Run("scroll inventory.grid -2000")["offset"], 0);
    driver->Run("scroll inventory.grid 2000");
    state = Tap("inventory.tab.1");
    EXPECT_EQ(state["inventory"]["scroll"]["offset"], 0);
    driver->Run("scroll inventory.grid 50");
    state = Tap("inventory.tab.2");
    EXPECT_EQ(state["inventory"]["scroll"]["offset"], 0);
    EXPECT_FALSE(driver->Run("scroll nothing.here 10")["ok"].get<bool>());
}

// The dungeon's chest hands out an armour of the first hero's while he wears another: the
// window names it, and wearing it in the running game adds the armour's difference to his hit points.
TEST_F(BagGameTest, AnItemFoundInAChestIsAnnouncedOverItAndWornAtOnce) {
    Start(0);
    ASSERT_EQ(driver->Run("tap menu.play")["hit"], "menu.play");
    driver->Run("advance 0.5");
    ASSERT_EQ(driver->Run("tap select.dungeon.1")["hit"], "select.dungeon.1");
    driver->Run("advance 1");
    json state = driver->Run("state");
    ASSERT_TRUE(testing_support::DrivenGame::Has(state, "dungeon"));
    const int worn = state["equipment"]["armour"][0];
    // The chest's content, forced: the first armour of his that he does not own.
    korvun::Equipment* found = nullptr;
    for (korvun::Equipment* e : korvun::EquipmentManager::instance->equipment)
        if (e->PlayerIndex == 1 && e->equipmentType == korvun::Equipment::EquipmentType::armor && e->level() == 0) {
            found = e;
            break;
        }
    ASSERT_NE(found, nullptr);
    korvun::Globals::ActualLocationDef->FoundEquipment = found;
    korvun::TreasureManager::instance->PickChest(korvun::AreaManager::instance->FindLocation(1, 1),
                                                 app->game().areas().treasures->Find("chest"), {});
    ASSERT_TRUE(WaitFor("chest.tap"));
    driver->Run("tap chest.tap");
    state = driver->Run("state");
    ASSERT_TRUE(testing_support::DrivenGame::Has(state, "newEquipmentFound"));
    EXPECT_EQ(state["newEquipmentFound"]["index"], found->index);
    // Its name, not its text key.
    EXPECT_EQ(state["newEquipmentFound"]["text"], korvun::NewEquipmentFound::NameOf(found));
    EXPECT_EQ(state["newEquipmentFound"]["text"].get<std::string>().find('_'), std::string::npos);
    EXPECT_EQ(driver->Run("store-get NewArmorFound1")["int"], 1);
    EXPECT_EQ(state["equipment"]["armour"][0], worn);  // his own slot was full: nothing changed yet

    ASSERT_TRUE(WaitFor("newEquipment.equip"));
    state = driver->Run("state");
    const int hp = state["hero"]["run"]["HP"], armour = state["equipment"]["ArmorPowerTotal"];
    state = Tap("newEquipment.equip");
    EXPECT_EQ(state["equipment"]["armour"][0], found->index);
    const int gained = state["equipment"]["ArmorPowerTotal"].get<int>() - armour;
    EXPECT_NE(gained, 0);
    EXPECT_EQ(state["hero"]["run"]["HP"], hp + gained);
    EXPECT_FALSE(Offered("newEquipment.equip"));

    // Closed, the chest goes on with its gems.
    Tap("newEquipmentFound.close");
    ASSERT_TRUE(WaitFor("chest.tap"));
    EXPECT_EQ(driver->Run("tap chest.tap")["hit"], "chest.tap");
    EXPECT_FALSE(testing_support::DrivenGame::Has(driver->Run("state"), "newEquipmentFound"));
}

}  // namespace
