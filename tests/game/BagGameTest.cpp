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

// A player past the intro, the notice and the hints, holding `units` of every material.
struct BagGameTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::App> app;
    std::unique_ptr<korvun::Driver> driver;

    void Start(int units) {
        driver.reset();
        app.reset();
        {
            auto first = HeadlessApp(dir.path(), 5);
            korvun::Driver setup(*first);
            setup.Run("store-set-int LegalNoticeShown 1");
            setup.Run("store-set-int IntroPlayed 1");
            setup.Run("store-set-string TutorialStates 001001001001001001001001001001001001");
            std::string materials;
            for (int i = 0; i < 8; ++i) {
                const std::string n = std::to_string(units);
                materials += std::string(6 - n.size(), '0') + n;
            }
            setup.Run("store-set-string Materials " + materials);
        }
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
    state = Tap("item.upgrade");
    EXPECT_EQ(state["itemDetail"]["level"], 2);
    EXPECT_EQ(state["itemDetail"]["held"], 0);
    EXPECT_EQ(state["playerStats"]["materials"][static_cast<size_t>(material - 1)], 0);
    EXPECT_EQ(state["playerStats"]["equipmentLevels"][16], 2);
    EXPECT_EQ(driver->Run("store-get TotalUpgradesPerformed")["int"], 1);
    state = Tap("itemDetail.close");
    EXPECT_FALSE(testing_support::DrivenGame::Has(state, "itemDetail"));
    EXPECT_EQ(state["inventory"]["slots"][0]["level"], 2);
}

}  // namespace
