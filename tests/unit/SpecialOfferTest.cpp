/*
 * Runs the merchant's card offer inside a real game session and checks what cards may hold and
 * what turning one does. The static generators are called many times and compared with the current
 * area's treasure tables. The card tests follow one order of calls: Show, thirty frames until a
 * card takes a tap, FlipCard, and finally Hide. The fixture writes to globals the game reads too:
 * the clock, the chosen area and the chosen character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/gfx/Button.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Offer.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::SpecialOffer;
using korvun::SpecialOfferSlot;
using korvun::Treasure;
using Type = korvun::Treasure::TreasureType;

struct SpecialOfferTest : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    SpecialOffer* offer = nullptr;

    // The clock is pinned before the session is built, so the session starts at the same local
    // time on each run. The offer pointer is read after the first step, and two slots are demanded
    // because the tests index slots[0] and slots[1].
    void SetUp() override {
        eng::Clock::Set(eng::DateTime::FromCivil(2025, 1, 1, 10, 0, 0, eng::DateTimeKind::Local));
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        game->Step();
        offer = SpecialOffer::instance;
        ASSERT_NE(offer, nullptr);
        ASSERT_GE(offer->slots.size(), 2u);
        Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas.at(0);
        Globals::playerStats.selectedChar = 1;
    }
    // The clock is static, so a pinned time left behind would reach later tests in the same
    // process.
    void TearDown() override { eng::Clock::UseSystemClock(); }
    korvun::Area& area() const { return *Globals::actualMenuArea->area; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    // The first treasure of the area's tables of this kind.
    Treasure* OfKind(Type type) const {
        // Entries without a treasure are skipped, and a kind the area lacks gives null, which
        // callers must check.
        for (const auto* table : {&area().goldHealthStrengthInArea, &area().gemsInArea, &area().materialsInArea})
            for (const auto& e : *table)
                if (e.treasure && e.treasure->treasureType == type) return e.treasure;
        return nullptr;
    }
};

TEST_F(SpecialOfferTest, CardsHoldTheAreasTreasuresWithTheirAmounts) {
    auto inTable = [](const std::vector<korvun::Area::TreasuresInArea>& table, const Treasure* t) {
        for (const auto& e : table)
            if (e.treasure == t) return true;
        return false;
    };
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(inTable(area().goldHealthStrengthInArea, SpecialOfferSlot::GenerateTreasure(1)));
        EXPECT_TRUE(inTable(area().gemsInArea, SpecialOfferSlot::GenerateTreasure(2)));
        EXPECT_TRUE(inTable(area().materialsInArea, SpecialOfferSlot::GenerateTreasure(3)));
    }
    EXPECT_EQ(SpecialOfferSlot::GenerateTreasure(4), nullptr);
    const struct {
        Type type;
        int low, high;
    } cases[] = {{Type::gems, 6, 17}, {Type::material, 3, 6}};
    for (const auto& c : cases) {
        const Treasure* t = OfKind(c.type);
        ASSERT_NE(t, nullptr);
        int least = 1000, most = -1;
        // Equality on both ends needs enough draws for the lowest and the highest amount to come
        // up, and it also fails on a value outside them. For gems the draws must reach both 6 and
        // 17.
        for (int i = 0; i < 2000; ++i) {
            const int a = SpecialOfferSlot::GenerateAmount(t);
            least = std::min(least, a);
            most = std::max(most, a);
        }
        EXPECT_EQ(least, c.low) << static_cast<int>(c.type);
        EXPECT_EQ(most, c.high) << static_cast<int>(c.type);
    }
    Treasure key;
    key.treasureType = Type::localKey;
    EXPECT_EQ(SpecialOfferSlot::GenerateAmount(&key), 1);
}

TEST_F(SpecialOfferTest, OneTurnedCardPaysItsContentAndOnlyItShowsItsFace) {
    korvun::PlayerStats& ps = Globals::playerStats;
    const struct {
        Type type;
        // Treasure indexes count from 1 and the stores from 0, so index 3 is read at position 2.
        // Some lambdas use OfKind without a null check, so call them only once the kind is known
        // to exist.
        std::function<int()> measure;
    } cases[] = {
        {Type::gold, [&] { return ps.gold[0]; }},
        {Type::gems, [&] { return ps.gems.at(static_cast<size_t>(OfKind(Type::gems)->index - 1)); }},
        {Type::material, [&] { return ps.materials.at(static_cast<size_t>(OfKind(Type::material)->index - 1)); }},
        {Type::strength, [&] { return korvun::Player::instance->strength; }},
    };
    for (const auto& c : cases) {
        Treasure* t = OfKind(c.type);
        if (!t) continue;  // not every area deals every kind
        offer->Show(nullptr, nullptr);
        ASSERT_TRUE(offer->shown());
        SpecialOfferSlot* chosen = offer->slots[1];
        chosen->treasure = t;
        chosen->amount = 5;
        // Read before the early flip, so a payment made by that flip would also break the sum
        // below.
        const int before = c.measure();
        chosen->FlipCard();  // too early: ignored
        EXPECT_EQ(offer->selectedSlot, nullptr);
        Frames(30);
        EXPECT_TRUE(chosen->button->interactable);
        chosen->FlipCard();
        // No frame passes between the flip and this check: the content is paid within the call,
        // while the face is seen only later.
        EXPECT_EQ(c.measure(), before + 5) << static_cast<int>(c.type);
        offer->slots[0]->FlipCard();  // a second card: nothing
        EXPECT_EQ(offer->selectedSlot, chosen);
        for (SpecialOfferSlot* slot : offer->slots) EXPECT_FALSE(slot->button->interactable);
        EXPECT_FALSE(chosen->revealed());
        Frames(30);
        EXPECT_TRUE(chosen->revealed());
        for (SpecialOfferSlot* slot : offer->slots)
            EXPECT_TRUE(slot == chosen || !slot->revealed());
        offer->Hide();
    }
}

TEST_F(SpecialOfferTest, ClosingWithoutTurningLeavesTheMerchantAndATurnTakesHimAway) {
    eng::GameObject* merchant = korvun::MonstersManager::instance->specialOfferCharacter;
    ASSERT_NE(merchant, nullptr);
    merchant->SetActive(true);
    offer->Show(nullptr, nullptr);
    Frames(30);
    offer->Hide();
    EXPECT_TRUE(merchant->activeSelf());
    offer->Show(nullptr, nullptr);
    Frames(30);
    offer->slots[0]->FlipCard();
    offer->Hide();
    EXPECT_FALSE(merchant->activeSelf());
    EXPECT_FALSE(offer->shown());
}

}  // namespace
