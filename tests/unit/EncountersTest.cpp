/*
 * Checks the encounters a hero meets in a dungeon, first as bare rules and then in a running game.
 * The rule tests call static functions with fixed rolls or seeds and start no game session of
 * their own. The fixture tests start one, lay an empty floor, put an encounter on a tile and open
 * its window, then compare the hero's stats in Globals and the tile's interactable flag. Effects
 * take time to settle, so those tests step the session before they look at the tile.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/DataReader.h"
#include "engine/time/Random.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncounterCalculations.h"
#include "game/combat/EncounterTeleport.h"
#include "game/combat/EncounterWell.h"
#include "game/combat/EncounterWizard.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/ImpWatchAd.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/Treasure.h"
#include "game/online/AdsManager.h"
#include "game/persistence/PlayerRecord.h"
#include "engine/platform/Localisation.h"
#include "game/scenes/GameSession.h"
#include "HandLaidFloor.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::Location;
using korvun::SpecialEncounter;
using korvun::SpecialEncounterCalculations;
using korvun::SpecialEncounterTeleport;
using korvun::SpecialEncounterType;
using korvun::SpecialEncounterWell;
using korvun::SpecialEncounterWizard;
using korvun::Treasure;
using T = SpecialEncounterType;

TEST(EncounterRulesTest, TeleportsLandWhereTheyShould) {
    // The step to the next floor adds one to what FloorBeforeNext gives.
    struct Case {
        T type;
        int floor, floors;
        bool endless;
        int landsOn;  // 0: no move
    };
    const Case cases[] = {
        {T::teleport2floors, 1, 5, false, 3},
        {T::teleport2floors, 3, 5, false, 5},
        {T::teleport2floors, 4, 5, false, 5},  // second-to-last: the last floor, not beyond
        {T::teleport2floors, 5, 5, false, 5},
        {T::teleport2floors, 9, 3, true, 11},  // endless: always two down, never back up
        {T::teleport2floors, 1, 1, true, 3},
        {T::teleportToBottom, 1, 6, false, 6},
        {T::teleportToBottom, 5, 6, false, 6},
        {T::wizard, 1, 5, false, 0},
        {T::none, 1, 5, true, 0},
    };
    for (const Case& c : cases) {
        // A negative result means that the kind does not move the hero, which the table writes as
        // 0. From floor 4 of 5 the two-floor teleport must give 4 here, so that the added step
        // lands on 5.
        const int before = SpecialEncounterTeleport::FloorBeforeNext(c.type, c.floor, c.floors, c.endless);
        EXPECT_EQ(before < 0 ? 0 : before + 1, c.landsOn)
            << korvun::EncounterKindName(c.type) << " from " << c.floor << " of " << c.floors << (c.endless ? " endless" : "");
    }
}

TEST(EncounterRulesTest, TheWellHealsAtLeastFiveAndHurtsATwentiethToATenthOfBaseHitPoints) {
    struct Case {
        bool hurts;
        float roll;
        int baseHP, effect;
    };
    // A heal grows with the roll from 13 to 21 percent of base hit points, so a roll of 0.5 on 100
    // gives 17. On 10 the top roll comes to 2.1 and is lifted to 5. A hurt has no such minimum, so
    // a hero with 5 base points can lose nothing.
    const Case cases[] = {
        {false, 0.0f, 100, 13}, {false, 1.0f, 100, 21}, {false, 0.5f, 100, 17},
        {false, 1.0f, 10, 5},   {false, 0.0f, 0, 5},    // a weak hero still gets 5
        {true, 0.0f, 100, -5},  {true, 1.0f, 100, -10}, {true, 1.0f, 200, -20},
        {true, 0.0f, 5, 0},     // R(0.25) takes nothing
        {false, 7.0f, 100, 21}, // a roll out of range is held to the ends
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpecialEncounterWell::Effect(c.hurts, c.roll, c.baseHP), c.effect)
            << (c.hurts ? "hurt" : "heal") << " roll " << c.roll << " base " << c.baseHP;
}

TEST(EncounterRulesTest, TheWizardsPriceIsADiscountedLevelAndAtLeastOneGem) {
    // A level costs 16 gems a level in full; the wizard asks R(0.45 x full / 10) + 1.
    EXPECT_EQ(SpecialEncounterWizard::Price(0, 0.45f), 1);
    EXPECT_EQ(SpecialEncounterWizard::Price(1, 0.45f), 2);    // R(0.72) + 1
    // Level 10 costs 160 gems in full; 0.45 of that is 72, and a tenth of it is the 7.2 that gets
    // rounded.
    EXPECT_EQ(SpecialEncounterWizard::Price(10, 0.45f), 8);   // R(7.2) + 1
    EXPECT_EQ(SpecialEncounterWizard::Price(50, 0.45f), 37);  // R(36) + 1
    // A factor of 0 wipes out the product and leaves the one added gem.
    EXPECT_EQ(SpecialEncounterWizard::Price(10, 0.0f), 1);
    EXPECT_EQ(SpecialEncounterWizard::Price(-5, 0.45f), 1);  // never below one gem
}

TEST(EncounterRulesTest, TheAnswerGoesOnItsButtonAndTheWrongOnesKeepTheirOrder) {
    using A = std::array<int, 3>;
    // The last argument is the answer's button, counted from 1. With button 2 the 7 goes in the
    // middle, and 1 and 2 fill the places left over in the order they were passed.
    EXPECT_EQ(SpecialEncounterCalculations::ButtonOrder(7, 1, 2, 1), (A{7, 1, 2}));
    EXPECT_EQ(SpecialEncounterCalculations::ButtonOrder(7, 1, 2, 2), (A{1, 7, 2}));
    EXPECT_EQ(SpecialEncounterCalculations::ButtonOrder(7, 1, 2, 3), (A{1, 2, 7}));
}

TEST(EncounterRulesTest, RiddlesAreRightAndTheirWrongAnswersDifferFromItAndEachOther) {
    // A fixed seed deals the same riddles on each run, so a failure can be repeated.
    eng::Random::Seed(3);
    std::set<char> signs;
    bool zeroOrBelow = false;
    for (int i = 0; i < 3000; ++i) {
        const SpecialEncounterCalculations::Riddle r = SpecialEncounterCalculations::MakeRiddle();
        int a = 0, b = 0;
        char sign = 0;
        // Reading the text back proves that the sum shown is the one whose answer is stored. The
        // test stops if fewer than three fields are read, since the checks below need both numbers
        // and the sign.
        ASSERT_EQ(std::sscanf(r.text.c_str(), "%d %c %d = ?", &a, &sign, &b), 3) << r.text;
        signs.insert(sign);
        // The largest number allowed on either side depends on the sign: 29 for sums, 14 for
        // differences and 8 for products.
        const int top = sign == '+' ? 29 : sign == '-' ? 14 : 8;
        ASSERT_TRUE(a >= 1 && a <= top && b >= 1 && b <= top) << r.text;
        EXPECT_EQ(r.answer, sign == '+' ? a + b : sign == '-' ? a - b : a * b) << r.text;
        // Gathered over the whole run, because a single riddle need not go that low; 1 - 14 gives
        // -13.
        zeroOrBelow = zeroOrBelow || r.answer <= 0;
        EXPECT_NE(r.wrong1, r.answer) << r.text;
        EXPECT_NE(r.wrong2, r.answer) << r.text;
        EXPECT_NE(r.wrong1, r.wrong2) << r.text;
        // Wrong answers are bounded by the largest operand and not by the answer: 8 x 8 is 64, yet
        // its wrong answers must be 8 or less.
        for (int w : {r.wrong1, r.wrong2}) EXPECT_TRUE(w >= -1 && w <= top) << r.text << " wrong " << w;
        // This has to stop the test, because the button number, less one, is the index used on the
        // next line.
        ASSERT_TRUE(r.correctButton >= 1 && r.correctButton <= 3);
        EXPECT_EQ(r.buttons[static_cast<size_t>(r.correctButton - 1)], r.answer);
    }
    EXPECT_EQ(signs, (std::set<char>{'+', '-', 'x'}));
    EXPECT_TRUE(zeroOrBelow) << "a subtraction may come to 0 or below";
}

TEST(EncounterRulesTest, ThePrizeAmountFollowsTheKindOfTreasure) {
    eng::Random::Seed(5);
    auto of = [](Treasure::TreasureType type) {
        Treasure t;
        t.treasureType = type;
        t.basicAmount = 10;
        return t;
    };
    Treasure gems = of(Treasure::TreasureType::gems), material = of(Treasure::TreasureType::material),
             chest = of(Treasure::TreasureType::chest), strength = of(Treasure::TreasureType::strength),
             gold = of(Treasure::TreasureType::gold);
    std::set<int> gemAmounts, materialAmounts;
    // Enough draws for the rare ends of each range to turn up, since the checks below want the
    // ends reached and not merely respected.
    for (int i = 0; i < 2000; ++i) {
        gemAmounts.insert(SpecialEncounterCalculations::GenerateAmount(&gems));
        materialAmounts.insert(SpecialEncounterCalculations::GenerateAmount(&material));
    }
    // The set is sorted, so its first element is the smallest amount drawn and its last the
    // largest. With a basic amount of 10, gems run from 6 to 17.
    EXPECT_EQ(*gemAmounts.begin(), 6);
    EXPECT_EQ(*gemAmounts.rbegin(), 17);
    EXPECT_EQ(materialAmounts, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(SpecialEncounterCalculations::GenerateAmount(&chest), 1);
    // A missing treasure counts as an amount of one.
    EXPECT_EQ(SpecialEncounterCalculations::GenerateAmount(nullptr), 1);
    EXPECT_EQ(SpecialEncounterCalculations::GenerateAmount(&strength), korvun::Calculations::GetTreasureAmount(&strength));
    // Gold pays double the ordinary treasure amount, while strength above pays it once. Both
    // comparisons need GetTreasureAmount to give the same result on two calls in a row.
    EXPECT_EQ(SpecialEncounterCalculations::GenerateAmount(&gold), 2 * korvun::Calculations::GetTreasureAmount(&gold));
}

TEST(EncounterRulesTest, EveryKindHasANameTheDataCanGive) {
    for (int t = 1; t <= 8; ++t) {
        // Starting from none shows up a parse that reports success without writing its result.
        T parsed = T::none;
        ASSERT_TRUE(korvun::ParseEncounterKind(korvun::EncounterKindName(static_cast<T>(t)), parsed)) << t;
        EXPECT_EQ(parsed, static_cast<T>(t));
    }
    // Starting from wizard lets the last check prove that a refused name leaves the output
    // untouched. The capital in "Wizard" is enough for a refusal.
    T parsed = T::wizard;
    EXPECT_FALSE(korvun::ParseEncounterKind("none", parsed));
    EXPECT_FALSE(korvun::ParseEncounterKind("Wizard", parsed));
    EXPECT_EQ(parsed, T::wizard);
}

// The game scene in dungeon 1 of the first hero on an empty hand-laid floor, with one encounter
// tile at (2, 2).
struct EncountersTest : ::testing::Test {
    // Declared before game and so destroyed after it, because the session's options are built on
    // this directory.
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    korvun::AreaManager* am = nullptr;
    korvun::Player* player = nullptr;
    // The tile gets the address of this one object, so a later call to Tile also changes what a
    // tile set up earlier sees.
    SpecialEncounter kind;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        game->Step();
        am = korvun::AreaManager::instance;
        player = korvun::Player::instance;
        testing_support::ChooseDungeonOne();
        // Gives the choice of dungeon time to take effect before the floor is replaced.
        Run(1.1f);
        testing_support::LayEmptyFloor(am);
        am->SetTotalMonstersInDungeon(0);
    }
    void Run(float seconds) { testing_support::StepSeconds(*game, seconds); }
    // Sets state and interactable as well as the kind, so a tile that was used up can be used
    // again. The loops over seeds and over answers depend on that.
    Location* Tile(T type) {
        kind.type = type;
        Location* t = am->FindLocation(2, 2);
        t->contains = Location::Contains::specialEncounter;
        t->specialEncounter = &kind;
        t->state = Location::State::shown;
        t->interactable = true;
        return t;
    }
    // A reference into the first hero's stats, so tests can set the gems as well as read them.
    int& Gems() { return Globals::playerStats.gems[0]; }
};

TEST_F(EncountersTest, TheFountainAbsorbsThreeBlowsAndIsUsedOnce) {
    Location* t = Tile(T::fountain);
    t->ShowSpecialEncounter();
    Run(0.3f);
    EXPECT_EQ(player->invincibleFor(), 3);
    EXPECT_FALSE(t->interactable);
    // Compared through the localisation table, so the check does not depend on the wording of the
    // text.
    EXPECT_EQ(korvun::ObjectLinks::instance->dungeonMessage->lastText(), eng::Localisation::Get("spell_invulnerability"));
}

TEST_F(EncountersTest, TheWizardSellsOneLevelOnlyForGemsThatCoverIt) {
    Location* t = Tile(T::wizard);
    auto* w = SpecialEncounterWizard::instance;
    const int level = Globals::playerStats.level[0];
    const int price = SpecialEncounterWizard::Price(level, 0.45f);
    // One gem below the price is the closest case that must be refused; the exact price, further
    // down, is the closest that must be accepted.
    Gems() = price - 1;
    t->ShowSpecialEncounter();
    ASSERT_TRUE(w->shown);
    EXPECT_EQ(w->priceForUpgrade, price);
    EXPECT_FALSE(w->canUpgrade);
    w->LevelUp();  // refused: one gem short
    EXPECT_EQ(Gems(), price - 1);
    EXPECT_EQ(Globals::playerStats.level[0], level);
    EXPECT_TRUE(w->shown);
    w->Close();
    Run(0.3f);
    EXPECT_TRUE(t->interactable) << "closed without buying: the wizard stays";

    Gems() = price;
    // Opening the window again has to work out canUpgrade afresh, since the gems have changed
    // since it was last shown.
    t->ShowSpecialEncounter();
    EXPECT_TRUE(w->canUpgrade);
    // One call takes the gems, raises the level and closes the window; no separate Close follows.
    w->LevelUp();
    Run(0.3f);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Globals::playerStats.level[0], level + 1);
    EXPECT_FALSE(w->shown);
    EXPECT_FALSE(t->interactable);
}

TEST_F(EncountersTest, TheWellChangesHitPointsByItsRuleAndIsUsedOnce) {
    const int base = Globals::playerStats.HP[0];
    std::set<int> effects;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        eng::Random::Seed(seed);
        Location* t = Tile(T::well);
        // Starting each drink from 1000 makes the change a plain difference and leaves ample room
        // for a hurt.
        player->HP = player->initialHP = 1000;
        t->ShowSpecialEncounter();
        SpecialEncounterWell::instance->DrinkFormTheWell();
        Run(1.5f);
        const int change = player->HP - 1000;
        EXPECT_EQ(change, SpecialEncounterWell::instance->lastEffect);
        if (change > 0) {
            // The 13 percent bound is cut down to a whole number, so rounding in the rule cannot
            // fall below it. A base of 100 gives 13, and a small base falls back on the minimum of
            // 5.
            EXPECT_GE(change, std::max(5, static_cast<int>(0.13 * base)));
        } else if (change < 0) {
            // A tenth of the base, rounded to the nearest whole number, is the most a hurt may
            // take: 10 for a base of 100.
            EXPECT_LE(-change, static_cast<int>(0.1 * base + 0.5));
        }
        // Only the direction is kept, with 0 for a drink that changed nothing.
        effects.insert(change > 0 ? 1 : change < 0 ? -1 : 0);
        EXPECT_FALSE(SpecialEncounterWell::instance->shown);
        EXPECT_FALSE(t->interactable);
    }
    EXPECT_TRUE(effects.count(1) && effects.count(-1)) << "both a heal and a hurt in forty drinks";
}

TEST_F(EncountersTest, TheRiddlePaysOnlyTheRightAnswer) {
    auto* r = SpecialEncounterCalculations::instance;
    // The first round gives a wrong answer, the second the right one.
    for (int right = 0; right < 2; ++right) {
        Location* t = Tile(T::calculations);
        t->ShowSpecialEncounter();
        ASSERT_TRUE(r->shown);
        ASSERT_NE(r->PriceTreasure, nullptr);
        // The prize can be of different kinds, so the whole saved record is compared as text. Hit
        // points and strength are also read from the player, as a prize may go there instead.
        const std::string before = korvun::PlayerRecord::ToJson(Globals::playerStats).dump();
        const int hp = player->HP, strength = player->strength;
        // The remainder picks the next button round, which is a wrong one: 1 gives 2, 2 gives 3
        // and 3 gives 1.
        r->ButtonChosen(right ? r->CorrectButton : r->CorrectButton % 3 + 1);
        Run(0.3f);
        const bool changed = korvun::PlayerRecord::ToJson(Globals::playerStats).dump() != before ||
                             player->HP != hp || player->strength != strength;
        EXPECT_EQ(changed, right == 1) << r->PriceTreasure->name << " x" << r->PrizeAmount;
        EXPECT_EQ(r->outcome, right ? SpecialEncounterCalculations::Outcome::won : SpecialEncounterCalculations::Outcome::lost);
        EXPECT_FALSE(t->interactable);
        r->ButtonChosen(r->CorrectButton);  // no second answer
        EXPECT_EQ(r->outcome, right ? SpecialEncounterCalculations::Outcome::won : SpecialEncounterCalculations::Outcome::lost);
        EXPECT_TRUE(r->shown) << "the window stays until closed";
        r->Close();
    }
}

TEST_F(EncountersTest, TheImpPaysOnceAndOnlyForAFinishedVideo) {
    auto* imp = korvun::ImpWatchAd::instance;
    Location* t = am->FindLocation(3, 3);
    // Set up by hand because Tile makes a specialEncounter tile, while the imp stands on one of
    // kind watchAd.
    t->contains = Location::Contains::watchAd;
    t->state = Location::State::shown;
    t->interactable = true;
    imp->Show(t);
    const int gold = korvun::Calculations::WatchAdInGameGold();
    EXPECT_EQ(korvun::ImpWatchAd::goldAmount, gold);
    const int before = Globals::playerStats.gold[0];
    using R = korvun::AdsManager::ShowResult;
    imp->Watch();  // no advert service yet: it fails at once
    // A skipped video pays nothing and leaves the window open, so the finished one below can still
    // be paid for.
    imp->VideoEnded(t, static_cast<int>(R::Skipped));
    EXPECT_EQ(Globals::playerStats.gold[0], before);
    EXPECT_TRUE(imp->shown);
    EXPECT_FALSE(imp->paid);
    imp->VideoEnded(am->FindLocation(4, 4), static_cast<int>(R::Finished));  // another imp's video
    EXPECT_EQ(Globals::playerStats.gold[0], before);
    imp->VideoEnded(t, static_cast<int>(R::Finished));
    imp->VideoEnded(t, static_cast<int>(R::Finished));  // a second answer, or a second tap's
    imp->Watch();
    Run(0.3f);
    // Two finished answers and one more call to Watch add up to a single payment.
    EXPECT_EQ(Globals::playerStats.gold[0], before + gold);
    EXPECT_TRUE(Globals::playerStats.watchedAdInGame);
    EXPECT_FALSE(imp->shown);
    EXPECT_FALSE(t->interactable);

    // The same tile on a later floor holds a new imp, who pays again.
    korvun::SpecialEncountersManager::instance->ResetAll();
    // The payment cleared this flag, and the test puts it back by hand before showing the imp
    // again.
    t->interactable = true;
    imp->Show(t);
    imp->VideoEnded(t, static_cast<int>(R::Finished));
    EXPECT_EQ(Globals::playerStats.gold[0], before + 2 * gold);
}

}  // namespace
