/*
 * Drives the shop window through real launches at a fixed seed and a chosen clock, and reads the
 * results back from the driver's JSON state. ShopGame prepares a store, launches up to the main
 * menu and forwards taps and offer queries to its DrivenGame. The tests follow the stock and the
 * video through one refresh, buy with exactly enough gems and with one too few, and relaunch on
 * one directory to see which stock is kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::IndexedText;
using testing_support::TempDir;

// A known player whose record has never seen the shop, on the main menu at 2025-01-01 10:00.
struct ShopGame {
    // Declared before the game, so it is destroyed after it and the directory outlives the running
    // game. The constructor that takes a directory leaves it unused.
    TempDir ownDir;
    std::unique_ptr<DrivenGame> game;

    explicit ShopGame(const std::vector<std::string>& store = {}) {
        testing_support::KnownPlayerStore(ownDir.path(), store);
        Launch(ownDir.path(), "2025-01-01T10:00:00");
    }
    // A later launch on a store that already holds a record.
    ShopGame(const std::string& dir, const std::string& clock) { Launch(dir, clock); }
    void Launch(const std::string& dir, const std::string& clock) {
        // The seed is fixed at 7, so launches with the same clock and a fresh record offer the
        // same stock. The purchase test depends on this when it learns the price from one launch
        // and spends it in another.
        game = std::make_unique<DrivenGame>(testing_support::ClockedOptions(dir, 7, clock));
        game->Do("advance 5");
        EXPECT_TRUE(game->HasWindow("mainMenu"));
    }
    json State() { return game->Do("state"); }
    json Tap(const std::string& id, double settle = 1) { return game->TapAndSettle(id, settle); }
    std::string Offer(const std::string& id, std::string* reason = nullptr) { return game->Offer(id, reason); }
    json TapGreyed(const std::string& id, double settle = 1) { return game->TapGreyed(id, settle); }
    static int Gems(const json& s) { return s["playerStats"]["gems"][0].get<int>(); }
};

TEST(ShopGameTest, ANewRecordGetsAStockUntilOnePmAndTheNextComesThreeHoursLater) {
    ShopGame g;
    json s = g.Tap("menu.shop");
    ASSERT_TRUE(DrivenGame::Has(s, "shop"));
    EXPECT_EQ(s["overflowingTexts"], json::array());
    // This reference and `first` below point into s, so they are good only until s is assigned
    // again for the gold page.
    const json& shop = s["shop"];
    EXPECT_EQ(shop["nextRefresh"], "2025-01-01T13:00:00");
    // The launch and the tap have used about six seconds since 10:00:00, which leaves about
    // 2:59:54. Only the hours and minutes are compared, so small changes in the waits do no harm.
    EXPECT_EQ(shop["countDown"].get<std::string>().substr(0, 5), "2:59:") << shop["countDown"];
    const json& first = shop["stock"][0];
    EXPECT_TRUE(first["visible"].get<bool>());
    EXPECT_GE(first["quantity"].get<int>(), 9);
    EXPECT_LE(first["quantity"].get<int>(), 19);
    EXPECT_EQ(g.Offer("shop.material.1"), "greyed") << "a new player has no gems";
    // Only the first material shows before the second hero has finished a dungeon.
    for (size_t i = 1; i < shop["stock"].size(); ++i) {
        // The stock counts from 0 and the button ids from 1: stock[1] belongs to shop.material.2.
        EXPECT_FALSE(shop["stock"][i]["visible"].get<bool>()) << i;
        EXPECT_EQ(g.Offer("shop.material." + std::to_string(i + 1)), "absent") << i;
    }
    for (const json& slot : shop["stock"]) {
        if (slot["sale"].get<int>() != 0) {
            EXPECT_EQ(slot["slot"], 1) << "a sale only on the slot the player sees";
        }
    }

    // The gold page: gem offers and the video, watched through the advert window.
    s = g.Tap("shop.tab.2");
    EXPECT_EQ(s["shop"]["category"], 1);
    EXPECT_EQ(g.Offer("shop.tab.1"), "offered");
    EXPECT_FALSE(s["shop"]["video"]["watched"].get<bool>());
    ASSERT_EQ(g.Offer("shop.video"), "offered");
    const int pays = s["shop"]["video"]["gold"].get<int>();
    ASSERT_GT(pays, 0);
    const int goldBefore = s["playerStats"]["gold"][0].get<int>();
    s = g.Tap("shop.video");
    ASSERT_TRUE(DrivenGame::Has(s, "advert"));
    EXPECT_EQ(s["playerStats"]["gold"][0], goldBefore) << "nothing paid before the advert ends";
    g.game->Do("advance 6");  // the count-down runs out
    s = g.State();
    EXPECT_FALSE(DrivenGame::Has(s, "advert"));
    EXPECT_EQ(s["advert"]["lastOutcome"], "finished");
    EXPECT_EQ(s["playerStats"]["gold"][0], goldBefore + pays);
    EXPECT_TRUE(s["shop"]["video"]["watched"].get<bool>());
    std::string reason;
    EXPECT_EQ(g.Offer("shop.video", &reason), "greyed") << "once per period";
    EXPECT_FALSE(reason.empty());
    s = g.TapGreyed("shop.video");
    EXPECT_FALSE(DrivenGame::Has(s, "advert"));
    EXPECT_EQ(s["playerStats"]["gold"][0], goldBefore + pays);

    // Three hours on, with the shop open: a new stock and a new period with its video.
    const json oldStock = s["shop"]["stock"];
    // 10800 seconds are three hours. With the few seconds already played the clock lands just past
    // 13:00:00, so the refresh is due, the next one is at 16:00 and the count-down again starts
    // with 2:59.
    g.game->Do("clock-advance 10800");
    g.game->Do("advance 1");
    s = g.State();
    EXPECT_EQ(s["shop"]["nextRefresh"], "2025-01-01T16:00:00");
    EXPECT_EQ(s["shop"]["countDown"].get<std::string>().substr(0, 5), "2:59:");
    EXPECT_FALSE(s["playerStats"]["watchedAdInShop"].get<bool>());
    EXPECT_FALSE(s["shop"]["video"]["watched"].get<bool>());
    EXPECT_EQ(g.Offer("shop.video"), "offered");
    EXPECT_NE(s["shop"]["stock"], oldStock);
    EXPECT_GE(s["shop"]["stock"][0]["quantity"].get<int>(), 9);
    EXPECT_LE(s["shop"]["stock"][0]["quantity"].get<int>(), 19);

    s = g.Tap("shop.close");
    EXPECT_FALSE(DrivenGame::Has(s, "shop"));
    EXPECT_TRUE(DrivenGame::Has(s, "mainMenu"));
}

TEST(ShopGameTest, APurchaseTakesExactlyItsPriceInGemsAndIsRefusedOneGemShort) {
    int price = 0, quantity = 0, material = 0;
    {
        // A throwaway launch reads what the first slot will cost. Its block ends the game and
        // removes its store before the launches that pay.
        ShopGame probe;
        const json s = probe.Tap("menu.shop");
        price = s["shop"]["stock"][0]["price"].get<int>();
        quantity = s["shop"]["stock"][0]["quantity"].get<int>();
        material = s["shop"]["stock"][0]["material"].get<int>();
    }
    ASSERT_GT(price, 0);
    // With a price of 30, the first round starts with 30 gems and must end with 0 and the
    // material; the second starts with 29 and must keep all 29 and gain nothing.
    for (const int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy ? "one gem short" : "exactly the price");
        ShopGame g({"store-set-string Gems " + IndexedText({price - shortBy})});
        json s = g.Tap("menu.shop");
        ASSERT_EQ(s["shop"]["stock"][0]["price"], price) << "the same seed and clock give the same stock";
        // Material numbers start at 1 while the list of owned materials starts at 0.
        const int before = s["playerStats"]["materials"][material - 1].get<int>();
        if (shortBy) {
            std::string reason;
            ASSERT_EQ(g.Offer("shop.material.1", &reason), "greyed");
            EXPECT_FALSE(reason.empty());
            s = g.TapGreyed("shop.material.1");
            EXPECT_FALSE(DrivenGame::Has(s, "purchaseConfirm"));
        } else {
            s = g.Tap("shop.material.1");
            ASSERT_TRUE(DrivenGame::Has(s, "purchaseConfirm"));
            EXPECT_EQ(s["overflowingTexts"], json::array());
            s = g.Tap("confirm.buy");
            EXPECT_FALSE(DrivenGame::Has(s, "purchaseConfirm"));
            EXPECT_TRUE(DrivenGame::Has(s, "shop"));
        }
        EXPECT_EQ(ShopGame::Gems(s), shortBy ? price - 1 : 0);
        EXPECT_EQ(s["playerStats"]["materials"][material - 1].get<int>(), before + (shortBy ? 0 : quantity));
    }
}

TEST(ShopGameTest, TheStockSurvivesARestartUntilItsTimeAndAClockSetBackWaitsAtMostThreeHours) {
    TempDir dir;
    testing_support::KnownPlayerStore(dir.path());
    // Keeps only what makes up the offer of a slot. Whether a slot is visible is left out of the
    // comparison.
    auto stockOf = [](const json& s) {
        json stock = json::array();
        for (const json& slot : s["shop"]["stock"]) stock.push_back({slot["material"], slot["quantity"], slot["price"], slot["sale"]});
        return stock;
    };
    json first;
    {
        ShopGame g(dir.path(), "2025-01-01T10:00:00");
        first = g.Tap("menu.shop");
    }
    // The rows build on each other, as each launch opens the store the one before it left, so
    // their order matters. Where the refresh time moves, it is expected three hours after the full
    // hour of the launch: 23:30 gives 02:00 the next day, and 08:00 gives 11:00.
    const struct {
        const char* clock;
        bool sameStock;
        const char* next;
    } launches[] = {
        {"2025-01-01T12:59:00", true, "2025-01-01T13:00:00"},   // before its time: the stored stock
        {"2025-01-01T23:30:00", false, "2025-01-02T02:00:00"},  // long after: a new stock, the rhythm kept
        {"2024-12-31T08:00:00", true, "2024-12-31T11:00:00"},   // the clock went back: no new stock, but soon
    };
    json previous = first;
    for (const auto& l : launches) {
        SCOPED_TRACE(l.clock);
        ShopGame g(dir.path(), l.clock);
        const json s = g.Tap("menu.shop");
        EXPECT_EQ(s["shop"]["nextRefresh"], l.next);
        if (l.sameStock) {
            EXPECT_EQ(stockOf(s), stockOf(previous));
        }
        // The third launch is thus compared with the stock drawn in the second, not with the very
        // first one.
        previous = s;
    }
}

}  // namespace
