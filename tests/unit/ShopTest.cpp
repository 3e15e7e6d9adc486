/*
 * Tests the shop's rules: prices, bonuses, refresh times, the drawing of stock and sales,
 * purchases and the gold paid for videos. The first tests call static functions with tables of
 * numbers. The fixture tests start a whole game session on a clock pinned to 10:00 on 1 January
 * 2025, then drive its shop directly. Shop and tests share Globals::playerStats, so a test sets
 * the progress, gems or stored times it depends on, acts, and reads the result back from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/time/Random.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSession.h"
#include "TestSupport.h"

namespace {

using eng::DateTime;
using eng::DateTimeKind;
using korvun::Globals;
using korvun::ShopManager;
using korvun::ShopSlot;

DateTime At(int day, int hour, int minute = 0) { return DateTime::FromCivil(2025, 1, day, hour, minute, 0, DateTimeKind::Local); }

// The fraction of a gem is dropped, not rounded to the nearest: 9 x 8 is 72, less 40 per cent is
// 43.2, so 43; 19 x 6 is 114, less 10 per cent is 102.6, so 102.
TEST(ShopPrices, MaterialPriceIsUnitsTimesUnitPriceLessTheSaleInWholeGems) {
    const struct {
        int quantity, unit, off, price;
    } cases[] = {
        {13, 10, 30, 91},   // 130 x 0.7 in floats is 90.99...
        {13, 10, 0, 130},   {9, 8, 40, 43},  {19, 6, 10, 102}, {22, 40, 20, 704},
        {10, 10, -5, 100},  // a broken sale amount takes nothing off
        {10, 10, 150, 0},   // nor makes a price negative
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopSlot::MaterialPrice(c.quantity, c.unit, c.off), c.price) << c.quantity << " x " << c.unit << " less " << c.off;
}

TEST(ShopPrices, GoldBonusIsTenPerCentPerFinishedDungeon) {
    EXPECT_EQ(ShopSlot::GoldBonus(200, 0), 0);
    EXPECT_EQ(ShopSlot::GoldBonus(200, 3), 60);
    EXPECT_EQ(ShopSlot::GoldBonus(15, 1), 1);  // whole gold, rounded down
}

// The new time lies a whole number of hours from the stored one and is the latest such time no
// more than three hours after now. With 10:00 stored and 20:00 on the clock that gives 23:00,
// thirteen hours on, so the step kept is the hour, not a multiple of three. A stored time still
// ahead moves the same way: 12:00 seen at 10:30 becomes 13:00.
TEST(ShopRefreshTime, TheNextStockKeepsTheThreeHourRhythmAndIsAtMostThreeHoursAway) {
    const struct {
        DateTime next, now, expected;
        const char* what;
    } cases[] = {
        {DateTime::MinValue(), At(1, 10), At(1, 13), "a new record at 10:00"},
        {At(1, 10), At(1, 10), At(1, 13), "exactly at the old time"},
        {At(1, 10), At(1, 10, 30), At(1, 13), "half an hour late"},
        {At(1, 10), At(1, 20), At(1, 23), "ten hours past: thirteen after the old one"},
        {At(1, 10), At(3, 9, 59), At(3, 12), "two days past"},
        {At(1, 12), At(1, 10, 30), At(1, 13), "drawn early, an hour and a half before"},
    };
    for (const auto& c : cases) {
        const DateTime got = ShopManager::NextRefresh(c.next, c.now);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.ToIso8601();
        EXPECT_GT(got - c.now, 2 * 3600.0 - 1) << c.what;
        EXPECT_LE(got - c.now, 3 * 3600.0) << c.what;
    }
}

// The game scene's shop on a pinned clock, on a new record.
struct ShopTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    ShopManager* shop = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        eng::Clock::Set(At(1, 10));
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        game->Step();
        shop = ShopManager::instance;
        ASSERT_NE(shop, nullptr);
        ASSERT_GE(shop->shopSlotsMaterials.size(), 4u);
        eng::Log::sink = [this](const std::string& line) { log.push_back(line); };
    }
    void TearDown() override {
        // The sink holds this fixture's address, and log, declared last, is destroyed before game.
        // Clearing it here keeps a line written while the session closes from reaching a dead
        // vector.
        eng::Log::sink = nullptr;
        eng::Clock::UseSystemClock();
    }
    // Heroes count from 1 and the array from 0: Finish({1, 3}) clears it, then sets entries 0 and
    // 2. Clearing first keeps one case from leaking into the next.
    static void Finish(std::vector<int> heroes) {
        auto& f = Globals::playerStats.finishedDungeon;
        std::fill(f.begin(), f.end(), 0);
        for (int h : heroes) f[static_cast<size_t>(h - 1)] = 1;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Slot i, counted from 0, offers i + 9 to i + 19 units: 9 to 19 in slot 0, 12 to 22 in slot 3. If
// these eleven values are equally likely, 400 draws will practically never miss one.
TEST_F(ShopTest, EachSlotOffersItsOwnRangeOfUnits) {
    const size_t n = shop->shopSlotsMaterials.size();
    std::vector<std::vector<bool>> seen(n, std::vector<bool>(11, false));
    for (int draw = 0; draw < 400; ++draw) {
        shop->GenerateNewItems();
        const auto& q = Globals::playerStats.shopMaterialsQuantities;
        ASSERT_EQ(q.size(), n);
        for (size_t i = 0; i < n; ++i) {
            const int low = static_cast<int>(i) + 9;
            ASSERT_GE(q[i], low) << "slot " << i;
            ASSERT_LE(q[i], low + 10) << "slot " << i;
            seen[i][static_cast<size_t>(q[i] - low)] = true;
            EXPECT_EQ(Globals::playerStats.shopMaterialsTypes[i], shop->shopSlotsMaterials[i]->PurchasedTreasure->index);
        }
    }
    for (size_t v = 0; v <= 10; ++v) EXPECT_TRUE(seen[0][v]) << "slot 0 never offered " << v + 9;
    for (size_t v = 0; v <= 10; ++v) EXPECT_TRUE(seen[3][v]) << "slot 3 never offered " << v + 12;
}

// The rate windows reach 0.08 either side of 0.34, 0.50 and 0.75. Over 600 draws one standard
// deviation is about 0.02, so a shop with those shares stays inside by about four of them. Two
// finished heroes open slot 2, three open slot 3 and raise the share to a half, four open the
// rest.
TEST_F(ShopTest, TheSaleFallsOnlyOnSlotsThePlayerSeesAndAsOftenAsHisProgressSays) {
    const int n = static_cast<int>(shop->shopSlotsMaterials.size());
    const struct {
        std::vector<int> finished;
        int highestSlot;
        double lowRate, highRate;
    } cases[] = {
        {{}, 1, 0.26, 0.42},          // one slot, a sale a third of the time
        {{1}, 1, 0.26, 0.42},         // the first hero's own progress opens nothing
        {{1, 2}, 2, 0.26, 0.42},
        {{1, 2, 3}, 3, 0.42, 0.58},
        {{1, 2, 3, 4}, n, 0.67, 0.83},
    };
    for (const auto& c : cases) {
        Finish(c.finished);
        int sales = 0;
        std::vector<bool> hit(static_cast<size_t>(n + 1), false);
        const int draws = 600;
        for (int draw = 0; draw < draws; ++draw) {
            shop->GenerateNewItems();
            const auto& ps = Globals::playerStats;
            if (ps.shopSlotInSale == 0) {
                EXPECT_EQ(ps.shopSaleAmount, 0);
                continue;
            }
            ++sales;
            ASSERT_GE(ps.shopSlotInSale, 1);
            ASSERT_LE(ps.shopSlotInSale, c.highestSlot) << c.finished.size() << " heroes finished";
            ASSERT_TRUE(ShopManager::MaterialSlotVisible(static_cast<size_t>(ps.shopSlotInSale - 1)));
            EXPECT_TRUE(ps.shopSaleAmount == 10 || ps.shopSaleAmount == 20 || ps.shopSaleAmount == 30 || ps.shopSaleAmount == 40)
                << ps.shopSaleAmount;
            hit[static_cast<size_t>(ps.shopSlotInSale)] = true;
            // The slot on sale shows the reduced price; the others the full one.
            for (ShopSlot* s : shop->shopSlotsMaterials) {
                const int full = s->itemQuantity * s->treasure->price;
                // Both index and shopSlotInSale count from 1, unlike MaterialSlotVisible above,
                // which counts from 0. With 10 units at 8 gems and a sale of 20, the slot on sale
                // shows 64 and the others keep their full price.
                EXPECT_EQ(s->WholePrice(), s->index == ps.shopSlotInSale ? ShopSlot::MaterialPrice(s->itemQuantity, s->treasure->price, ps.shopSaleAmount) : full);
            }
        }
        const double rate = static_cast<double>(sales) / draws;
        EXPECT_GT(rate, c.lowRate) << c.finished.size() << " heroes finished";
        EXPECT_LT(rate, c.highRate) << c.finished.size() << " heroes finished";
        for (int s = 1; s <= c.highestSlot; ++s) EXPECT_TRUE(hit[static_cast<size_t>(s)]) << "slot " << s << " never on sale";
    }
}

// RegenerateIfDue does two things here. A refresh time too far ahead is pulled back within three
// hours, the stock stays and the result is false. Once the time has passed, a new period starts
// and the result is true.
TEST_F(ShopTest, AClockSetBackBringsTheNextStockWithinThreeHours) {
    auto& ps = Globals::playerStats;
    shop->GenerateNewItems();
    const std::vector<int32_t> stock = ps.shopMaterialsQuantities;
    ps.nextShopRefresh = At(20, 10);  // stored by a clock running far ahead
    EXPECT_FALSE(shop->RegenerateIfDue());
    EXPECT_EQ(ps.nextShopRefresh, At(1, 13));
    EXPECT_EQ(ps.shopMaterialsQuantities, stock) << "no new stock for going back";
    EXPECT_TRUE(Logged("more than 3 hours"));
    // Set back by a part of an hour: still the old schedule's whole hours.
    ps.nextShopRefresh = At(1, 20, 0);
    eng::Clock::Set(At(1, 10, 20));
    // 20:00 seen at 10:20 moves back seven whole hours to 13:00, which is 2 h 40 min away; 14:00
    // would be too far.
    EXPECT_FALSE(shop->RegenerateIfDue());
    EXPECT_EQ(ps.nextShopRefresh, At(1, 13));
    eng::Clock::Set(At(1, 13, 1));
    EXPECT_TRUE(shop->RegenerateIfDue());
    EXPECT_EQ(ps.nextShopRefresh, At(1, 16));
}

// A saved material number with no treasure behind it makes Refresh draw the stock again, so that
// no slot is left without a treasure. The refresh time may move, but by whole hours.
TEST_F(ShopTest, AStoredStockNamingAnUnknownMaterialIsDrawnAnew) {
    auto& ps = Globals::playerStats;
    shop->GenerateNewItems();
    const eng::DateTime next = ps.nextShopRefresh;
    for (const int broken : {0, 99, -3}) {
        ps.shopMaterialsTypes[1] = broken;
        log.clear();
        shop->Refresh(true);
        EXPECT_EQ(ps.shopMaterialsTypes[1], shop->shopSlotsMaterials[1]->PurchasedTreasure->index) << broken;
        EXPECT_TRUE(Logged("catalogue lacks")) << broken;
        const double away = ps.nextShopRefresh - eng::Clock::Now();
        EXPECT_GT(away, 2 * 3600.0) << broken;
        EXPECT_LE(away, 3 * 3600.0) << broken;
        EXPECT_EQ(std::fmod(ps.nextShopRefresh - next, 3600.0), 0.0) << "the hourly rhythm stays";
        for (ShopSlot* slot : shop->shopSlotsMaterials) ASSERT_NE(slot->treasure, nullptr);
    }
}

// With a price of 91, say, the first pass holds 90 gems, is refused and keeps them; the second
// holds 91 and ends at 0 with the units added.
TEST_F(ShopTest, APurchaseTakesExactlyItsPriceAndIsRefusedOneGemShort) {
    auto& ps = Globals::playerStats;
    Finish({});
    shop->GenerateNewItems();
    ShopSlot* slot = shop->shopSlotsMaterials[0];
    const int price = slot->WholePrice();
    ASSERT_GT(price, 0);
    const size_t kind = static_cast<size_t>(slot->treasure->index - 1);
    for (const int short_by : {1, 0}) {
        ps.gems[0] = price - short_by;
        const int materials = ps.materials[kind];
        // Order matters: the balance is set first, Refresh follows it, PurchaseConfirm names the
        // slot, and PurchaseItem, which takes no argument, then buys. Clearing the log last ties a
        // refusal to PurchaseItem.
        shop->Refresh(false);
        EXPECT_EQ(slot->Affordable(), short_by == 0);
        shop->PurchaseConfirm(slot);
        log.clear();
        const bool bought = shop->PurchaseItem();
        EXPECT_EQ(bought, short_by == 0);
        EXPECT_EQ(ps.gems[0], short_by == 0 ? 0 : price - 1);
        EXPECT_EQ(ps.materials[kind], materials + (short_by == 0 ? slot->itemQuantity : 0));
        EXPECT_EQ(Logged("refused"), short_by != 0);
        EXPECT_GE(ps.gems[0], 0);
    }
    // A gold offer pays its bonus too and is priced in gems.
    Finish({1});
    ps.selectedChar = 1;
    ShopSlot* gold = shop->shopSlotsGold[0];
    ps.gems[0] = 100;
    const int goldBefore = ps.gold[0];
    shop->Refresh(false);
    ASSERT_GT(gold->bonus, 0);
    shop->PurchaseConfirm(gold);
    ASSERT_TRUE(shop->PurchaseItem());
    EXPECT_EQ(ps.gold[0], goldBefore + gold->itemQuantity + gold->bonus);
    EXPECT_EQ(ps.gems[0], 100 - gold->WholePrice());
}

// The first answer pays and sets watchedAdInShop, whatever the result; a later answer or request
// in the period adds nothing. GenerateNewItems clears the flag, and the dungeon's with it, so the
// next period pays again.
TEST_F(ShopTest, TheShopVideoPaysOncePerStockPeriodWhateverTheResult) {
    using R = korvun::AdsManager::ShowResult;
    auto& ps = Globals::playerStats;
    ps.selectedChar = 1;
    shop->GenerateNewItems();
    const int amount = Globals::goldWatchAd();
    ASSERT_GT(amount, 0);
    const int before = ps.gold[0];
    shop->startedFromShop = true;
    shop->RewardWithGold(R::Failed);  // a failure pays too
    EXPECT_EQ(ps.gold[0], before + amount);
    EXPECT_TRUE(ps.watchedAdInShop);
    EXPECT_FALSE(shop->VideoReady());
    shop->RewardWithGold(R::Finished);  // a second answer for the same video
    shop->WatchAdInShop();              // and a second request in the period
    EXPECT_EQ(ps.gold[0], before + amount);
    shop->GenerateNewItems();
    EXPECT_FALSE(ps.watchedAdInShop);
    EXPECT_FALSE(ps.watchedAdInGame);
    shop->startedFromShop = true;
    shop->RewardWithGold(R::Skipped);
    EXPECT_EQ(ps.gold[0], before + 2 * amount) << "the next period pays again";

    // The dungeon's video (its advert fails at once today) pays once per period too, apart from the shop's.
    const int dungeon = korvun::Calculations::WatchAdInGameGold();
    shop->WatchAdInGame();
    shop->WatchAdInGame();
    EXPECT_EQ(ps.gold[0], before + 2 * amount + dungeon);
    EXPECT_TRUE(ps.watchedAdInGame);
    EXPECT_TRUE(ps.watchedAdInShop);
}

}  // namespace

namespace {

// The rules' stream is moved only by a stock the player sees: a due period found while the shop
// is closed waits, undrawn, for the shop to open.
TEST_F(ShopTest, ANewPeriodFoundWithTheShopClosedDrawsItsStockOnlyWhenTheShopOpens) {
    auto& ps = Globals::playerStats;
    shop->GenerateNewItems();
    eng::Clock::Set(At(1, 13, 1));
    // The first value after seeding with 42 is noted and the seed set again. Had RegenerateIfDue
    // drawn from the stream, the value read after it would be a later one.
    eng::Random::Seed(42);
    const float expected = eng::Random::value();
    eng::Random::Seed(42);
    EXPECT_TRUE(shop->RegenerateIfDue());
    EXPECT_EQ(ps.nextShopRefresh, At(1, 16));
    EXPECT_FALSE(shop->StockDrawn());
    EXPECT_FALSE(ps.watchedAdInShop);
    EXPECT_EQ(eng::Random::value(), expected) << "nothing drawn for a closed shop";

    shop->Show();
    EXPECT_TRUE(shop->StockDrawn());
    for (size_t i = 0; i < ps.shopMaterialsQuantities.size(); ++i) {
        EXPECT_GE(ps.shopMaterialsQuantities[i], static_cast<int>(i) + 9);
        EXPECT_LE(ps.shopMaterialsQuantities[i], static_cast<int>(i) + 19);
    }
    EXPECT_EQ(ps.nextShopRefresh, At(1, 16)) << "opening draws the stock, not a new period";
    const std::vector<int32_t> stock = ps.shopMaterialsQuantities;
    // Closing and reopening must not draw afresh, or a player could reopen the shop until a better
    // offer came up.
    shop->Hide();
    shop->Show();
    EXPECT_EQ(ps.shopMaterialsQuantities, stock) << "drawn once per period";
}

}  // namespace
