/*
 * Checks the combat, loot, hero and equipment formulas of Calculations against numbers worked out
 * by hand. The formulas take much of their input from Globals, so a test writes the state it needs
 * there, calls the formula and compares. Random formulas go through tables of cases: a setup fills
 * Globals, a draw is repeated many times, and the smallest and largest results must hit both ends
 * of the expected range. Where a formula also depends on a manager or on the player, the test
 * brings that object in by constructing it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/Curve.h"
#include "engine/time/Random.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/Monster.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"

namespace {

using korvun::Calculations;
using korvun::Globals;
using korvun::Treasure;
using Type = korvun::Treasure::TreasureType;

// Globals is shared by the whole test program, so it is reset on both sides of a test: nothing
// left over gets in, and nothing set here gets out. The fixed seed makes a failing range fail the
// same way on the next run.
struct CalcTest : ::testing::Test {
    void SetUp() override {
        Globals::Reset();
        // MakeArtefact writes into this list by index and does not grow it, so the entries must
        // exist first. Thirty of them allow artefact indices 1 to 30.
        Globals::playerStats.artefacts.assign(30, 0);
        eng::Random::Seed(20240611);
    }
    void TearDown() override { Globals::Reset(); }
};

Treasure MakeTreasure(Type type, int32_t basicAmount) {
    Treasure t;
    t.treasureType = type;
    t.basicAmount = basicAmount;
    return t;
}

// One random formula: its settings, and the smallest and largest result it can give.
struct RangeCase {
    std::string what;
    std::function<void()> setup;
    std::function<int32_t()> draw;
    int32_t lo, hi;
    // Set for amounts that are doubled after rounding and so can only be even. The two ends would
    // not show this by themselves: a draw doubled before rounding could also run from 36 to 58,
    // with odd values in between.
    bool evenOnly = false;
};

// The formulas read the dungeon and the floor from Globals and not from arguments, so this has to
// run before the first draw.
void Place(int32_t dungeon, int32_t floor) {
    Globals::actualDungeon = dungeon;
    Globals::actualDungeonFloor = floor;
}

// Enough draws that every end value of these ranges turns up.
constexpr int kDraws = 4000;

// Both ends are compared for equality, so a range that is too narrow fails just as one that is too
// wide. The set keeps its values sorted, which puts the smallest first and the largest last, and
// it cannot be empty because kDraws is above zero.
void ExpectRange(const RangeCase& c) {
    // Clears what the previous case set, such as doubleGold or infiniteDungeon. A setup therefore
    // has to state everything its case depends on, and must run after this reset.
    Globals::Reset();
    c.setup();
    std::set<int32_t> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(c.draw());
    EXPECT_EQ(*seen.begin(), c.lo) << c.what;
    EXPECT_EQ(*seen.rbegin(), c.hi) << c.what;
    if (c.evenOnly) {
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int32_t v) { return v % 2 == 0; })) << c.what;
    }
}

TEST_F(CalcTest, MonsterStatsStayWithinTheirScaledRanges) {
    korvun::Monster plain, strong, weak, feeble;
    strong.hpCoef = 2.0f;
    weak.hpCoef = 0.5f;
    weak.strCoef = 0.5f;
    feeble.strCoef = 0.2f;
    // The last two numbers of a row are the ends of its range, rounded to nearest. For hit points
    // and strength the range is a times 0.75 to a times 1.25. A boss multiplies a by 1.5 for hit
    // points and by 1.25 for strength: on dungeon 1, floor 1, 6.385 x 1.5 = 9.58, so draws lie in
    // [7.18, 11.97] and give 7 to 12.
    const std::vector<RangeCase> cases = {
        // a = 3.7 + 0.185 + 2.5 = 6.385, draws in [4.79, 7.98].
        {"hp d1 f1", [] { Place(1, 1); }, [&] { return Calculations::EnemyHP(&plain, 3, 2, false); }, 5, 8},
        {"hp d1 f1 boss", [] { Place(1, 1); }, [&] { return Calculations::EnemyHP(&plain, 0, 0, true); }, 7, 12},
        // a = 19.52, coefficient 2: [29.28, 48.8].
        {"hp d4 f3 x2", [] { Place(4, 3); }, [&] { return Calculations::EnemyHP(&strong, 0, 0, false); }, 29, 49},
        // a = 58, boss 87, coefficient 0.5: [32.625, 54.375].
        {"hp d10 f10 boss x0.5", [] { Place(10, 10); }, [&] { return Calculations::EnemyHP(&weak, 0, 0, true); }, 33,
         54},
        // a = 0.55 + 0.8 + 0.04 = 1.39: [1.0425, 1.7375].
        {"str d1 f1", [] { Place(1, 1); }, [&] { return Calculations::EnemyStrength(&plain, 0, 0, false); }, 1, 2},
        // Draws below 1 give 1 (here [0.52, 0.87]).
        {"str d1 x0.5", [] { Place(1, 1); }, [&] { return Calculations::EnemyStrength(&weak, 0, 0, false); }, 1, 1},
        // Even where nearest would give 0 ([0.21, 0.35]).
        {"str d1 x0.2", [] { Place(1, 1); }, [&] { return Calculations::EnemyStrength(&feeble, 0, 0, false); }, 1, 1},
        // Base 0.85 in dungeon 2: a = 2.53, [1.8975, 3.1625].
        {"str d2 f1", [] { Place(2, 1); }, [&] { return Calculations::EnemyStrength(&plain, 0, 0, false); }, 2, 3},
        // Base 1.2 from dungeon 3: a = 4.08, boss [3.825, 6.375].
        {"str d3 f4 boss", [] { Place(3, 4); }, [&] { return Calculations::EnemyStrength(&plain, 0, 0, true); }, 4,
         6},
        // a = 5.6: [4.2, 7.0].
        {"str d5 f2", [] { Place(5, 2); }, [&] { return Calculations::EnemyStrength(&plain, 0, 0, false); }, 4, 7},
        // [0.18, 0.42] lifted to 1.
        {"ini d1", [] { Place(1, 1); }, [&] { return Calculations::EnemyInitiative(&plain, 0, 0, false); }, 1, 1},
        {"ini d10", [] { Place(10, 7); }, [&] { return Calculations::EnemyInitiative(&plain, 0, 0, true); }, 2, 4},
        {"ini d20", [] { Place(20, 1); }, [] { return Calculations::EnemyInitiative(nullptr, 0, 0, false); }, 4, 8},
        // a = 6.8875: [6.2, 8.265].
        {"bomb d1 f1", [] { Place(1, 1); }, [] { return Calculations::BombPower(); }, 6, 8},
        // a = 31.5: [28.35, 37.8].
        {"bomb d8 f5", [] { Place(8, 5); }, [] { return Calculations::BombPower(); }, 28, 38},
    };
    // The draws hold references to the monsters above, so the cases have to run while those are
    // still in scope.
    for (const RangeCase& c : cases) ExpectRange(c);
}

TEST_F(CalcTest, TreasureAmountsByType) {
    Treasure health5 = MakeTreasure(Type::health, 5), gold10 = MakeTreasure(Type::gold, 10),
                    gems2 = MakeTreasure(Type::gems, 2), strength3 = MakeTreasure(Type::strength, 3),
                    strength4 = MakeTreasure(Type::strength, 4);
    // The gold rows are 10 x d rounded, plus 1. In dungeon 2, d from 1.8 to 3.8 gives 18 to 38 and
    // so 19 to 39.
    const std::vector<RangeCase> cases = {
        // 3 + nearest(max(d, 1) x 5), d in [0.85, 1.35].
        {"health d1", [] { Place(1, 1); }, [&] { return Calculations::GetTreasureAmount(&health5); }, 8, 10},
        // d in [1.8, 3.8].
        {"gold d2", [] { Place(2, 3); }, [&] { return Calculations::GetTreasureAmount(&gold10); }, 19, 39},
        {"gold d2 double",
         [] {
             // Doubling comes before the final 1 is added: 18 to 38 becomes 36 to 76, and the
             // amount is 37 to 77, not 38 to 78.
             Place(2, 3);
             Globals::playerStats.doubleGold = true;
         },
         [&] { return Calculations::GetTreasureAmount(&gold10); }, 37, 77},
        // Endless floor 4: m = 1.3; d in [0.9, 1.9] is lifted to 1.
        {"gold endless f4",
         [] {
             // 10 x 1.3 x 1 = 13 gives 14 at the low end, and 10 x 1.3 x 1.9 = 24.7 rounds to 25
             // and gives 26 at the high end.
             Place(1, 4);
             Globals::infiniteDungeon = true;
         },
         [&] { return Calculations::GetTreasureAmount(&gold10); }, 14, 26},
        // The floor only counts in the endless dungeon.
        {"gold d1 f4", [] { Place(1, 4); }, [&] { return Calculations::GetTreasureAmount(&gold10); }, 11, 20},
        // d in [7, 12], whatever the dungeon; double gold does not apply.
        {"gems",
         [] {
             Place(9, 1);
             Globals::playerStats.doubleGold = true;
         },
         [&] { return Calculations::GetTreasureAmount(&gems2); }, 14, 24},
        // d = 25 / 50 x [0.8, 1.3] + 1: a fraction, not integer division.
        {"strength d25", [] { Place(25, 1); }, [&] { return Calculations::GetTreasureAmount(&strength4); }, 6, 7},
        {"strength d1", [] { Place(1, 1); }, [&] { return Calculations::GetTreasureAmount(&strength3); }, 3, 3},
    };
    for (const RangeCase& c : cases) ExpectRange(c);

    // Treasures without a random part: the basic amount comes back as it is, except that material
    // is doubled along with gold. Chests and keys ignore doubleGold.
    struct Fixed {
        Type type;
        int32_t basic;
        bool doubleGold;
        int32_t expected;
    };
    for (Fixed f : {Fixed{Type::material, 4, false, 4}, Fixed{Type::material, 4, true, 8},
                    Fixed{Type::chest, 7, true, 7}, Fixed{Type::crate, 3, false, 3},
                    Fixed{Type::localKey, 1, false, 1}, Fixed{Type::stairsKey, 2, true, 2}}) {
        // Written on every pass, because a true left by one row would otherwise carry over to the
        // next.
        Globals::playerStats.doubleGold = f.doubleGold;
        Treasure t = MakeTreasure(f.type, f.basic);
        EXPECT_EQ(Calculations::GetTreasureAmount(&t), f.expected) << static_cast<int>(f.type);
    }
    EXPECT_EQ(Calculations::GetTreasureAmount(nullptr), 0);
}

// Selected character 1 has finished `finished` dungeons and plays dungeon `dungeon`.
void Chest(int32_t dungeon, int32_t finished, bool doubleGold = false) {
    Place(dungeon, 1);
    // A dungeon counts as a first time while the finished number is below it. With dungeon 4,
    // finished 3 still pays the first-time amount, while 4 and 9 pay the repeat.
    Globals::playerStats.finishedDungeon[0] = finished;
    Globals::playerStats.doubleGold = doubleGold;
}

TEST_F(CalcTest, ChestContentsDependOnAFirstTimeAndTheDailyReward) {
    // Filled in by the loop at the end. The daily setups hold a reference to this pointer, not a
    // copy, so they reach the manager of the case being run although the table is built before any
    // manager exists.
    korvun::TreasureManager* treasures = nullptr;
    const auto daily = [&treasures](int32_t finished) {
        // The finished number is copied because this inner function runs after the outer call has
        // returned.
        return [finished, &treasures] {
            Chest(0, finished);
            treasures->dailyReward = true;
        };
    };
    const auto gold = [] { return Calculations::GoldFromChest(nullptr); };
    const auto material = [] { return Calculations::MaterialFromChest(nullptr); };
    const auto gems = [] { return Calculations::GemsFromChest(nullptr); };
    // Chest amounts are doubled after rounding, unlike gold lying about in GetTreasureAmount: 18
    // to 29 becomes 36 to 58, even values only.
    const std::vector<RangeCase> cases = {
        {"gold d4 first", [] { Chest(4, 0); }, gold, 18, 29},
        {"gold d4 first double", [] { Chest(4, 3, true); }, gold, 36, 58, true},
        {"gold d4 repeat", [] { Chest(4, 4); }, gold, 4, 7},
        {"gold d4 after more", [] { Chest(4, 9); }, gold, 4, 7},
        {"gold d4 repeat double", [] { Chest(4, 4, true); }, gold, 8, 14, true},
        // Paid as a first time of dungeon finished + 1, whatever dungeon is set: d = 3.
        {"gold daily", daily(2), gold, 16, 24},
        {"material first", [] { Chest(2, 1); }, material, 2, 5},
        {"material first double", [] { Chest(2, 1, true); }, material, 4, 10, true},
        {"material repeat", [] { Chest(2, 2); }, material, 1, 1},
        {"material repeat double", [] { Chest(2, 2, true); }, material, 2, 2},
        {"material daily", daily(7), material, 2, 5},
        // nearest([0.6, 1.7] x 10); double gold does not apply to gems.
        {"gems first double", [] { Chest(3, 0, true); }, gems, 6, 17},
        {"gems repeat", [] { Chest(3, 3); }, gems, 1, 1},
        {"gems daily", daily(5), gems, 6, 17},
    };
    // A new manager for each case keeps a dailyReward set by one row out of the next. Nothing
    // passes the manager to the formulas; its existence is enough for them to see the flag. The
    // pointer must be set before ExpectRange, which runs the setup.
    for (const RangeCase& c : cases) {
        korvun::TreasureManager manager;
        treasures = &manager;
        ExpectRange(c);
    }
}

TEST_F(CalcTest, FightOddsAndBlows) {
    int first = 0, treasure = 0;
    constexpr int n = 20000;
    for (int i = 0; i < n; ++i) {
        first += Calculations::PlayerAttacksFirst(nullptr) ? 1 : 0;
        treasure += Calculations::MonsterDiedShowTreasure(false) ? 1 : 0;
        EXPECT_FALSE(Calculations::MonsterDiedShowTreasure(true));
    }
    // The tolerances are a little over four standard deviations for 20000 tries: about 0.0035 for
    // odds of 0.5 and 0.0028 for 0.19. Lowering n means widening them. The cast keeps the division
    // from being done in integers, which would give 0.
    EXPECT_NEAR(first / static_cast<double>(n), 0.5, 0.015);
    EXPECT_NEAR(treasure / static_cast<double>(n), 0.19, 0.012);

    EXPECT_EQ(Calculations::MonsterHitStrength(7), 7);
    // The player's blow takes no argument and comes from this global, while the monster's strength
    // is passed in and returned unchanged.
    Globals::actualPlayersStrength = 12;
    EXPECT_EQ(Calculations::PlayerHitStrength(), 12);
}

TEST_F(CalcTest, CharacterProgress) {
    // The price is 16 gold per level, so level 0 costs nothing and level 25 costs 25 x 16 = 400.
    for (auto [level, price] : {std::pair{0, 0}, {1, 16}, {3, 48}, {25, 400}})
        EXPECT_EQ(Calculations::CharacterUpgradePrice(level), price) << level;

    Globals::playerStats.level = {1, 4, 10, 0};
    // Characters count from 1 and the level list from 0. The need is 9 x level + 15: character 3
    // is at level 10, which gives 105.
    for (auto [character, exp] : {std::pair{1, 24}, {2, 51}, {3, 105}, {4, 15}})
        EXPECT_EQ(Calculations::ExperienceForNextLevel(character), exp) << character;

    EXPECT_EQ(Calculations::GainPerLevelInitiative(2, 9), 1);

    // Before the hero records exist, a character gains the records' defaults.
    EXPECT_EQ(Calculations::GainPerLevelHP(1, 5), 3);
    // Must come after the check of the defaults above, since from here on the gains are read from
    // the two records.
    korvun::Player player;
    korvun::EquipCharacter c1, c2;
    c1.HPperLevel = 5;
    c2.HPperLevel = 7;
    c1.STRraiseEachXthLevel = 3;
    c2.STRraiseEachXthLevel = 5;
    player.equipCharacters = {&c1, &c2};
    // The second argument does not change the gain in hit points: the record's value comes back
    // for level 1 and for level 30 alike.
    EXPECT_EQ(Calculations::GainPerLevelHP(1, 1), 5);
    EXPECT_EQ(Calculations::GainPerLevelHP(2, 30), 7);

    struct Case {
        int32_t character, level, byHowMuch, expected;
    };
    // The gain is the number of multiples of the character's step among the levels from `level` to
    // `level + byHowMuch - 1`. The starting level itself counts, so level 3 with one step gives 1,
    // and a zero or negative count gives 0.
    for (Case c : {Case{1, 2, 4, 1},   // levels 2..5 hold only 3
                   Case{1, 3, 1, 1}, Case{1, 2, 1, 0}, Case{1, 3, 7, 3},  // 3, 6, 9
                   Case{1, 4, 0, 0}, Case{1, 3, -2, 0}, Case{2, 6, 9, 1},  // 6..14 holds 10
                   Case{2, 6, 10, 2}, Case{2, 5, 1, 1}}) {
        EXPECT_EQ(Calculations::GainPerLevelStrength(c.character, c.level, c.byHowMuch), c.expected)
            << c.character << " " << c.level << " " << c.byHowMuch;
    }
}

TEST_F(CalcTest, DungeonAndEquipmentNumbers) {
    // The values agree with half the dungeon, fraction dropped, but at least 2: dungeon 7 gives 3,
    // dungeon 3 gives 2.
    const int32_t shields[] = {2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5};  // dungeons 0 to 10
    for (int32_t d = 0; d <= 10; ++d) {
        Globals::actualDungeon = d;
        EXPECT_EQ(Calculations::Shield(), shields[d]) << d;
        EXPECT_EQ(Calculations::WatchAdInGameGold(), d * 12 + 150) << d;
    }

    // The rows fit 0.33 x level + class + 5, rounded. Level 50 gives 22.5 for class 1 and 23.5 for
    // class 2, which become 22 and 24; rounding halves up would give 23 for the first.
    struct Case {
        int32_t level, equipClass, material;
    };
    // Levels 50, 250 and 550 land on exact halves in float and go to the even neighbour.
    for (Case c : {Case{0, 1, 6}, Case{1, 1, 6}, Case{2, 1, 7}, Case{50, 1, 22}, Case{50, 2, 24},
                   Case{250, 1, 88}, Case{550, 2, 188}, Case{10, 4, 12}}) {
        korvun::Equipment e;
        e.Class = c.equipClass;
        EXPECT_EQ(Calculations::EquipUpgradeRequiredMaterial(&e, c.level), c.material) << c.level << "/" << c.equipClass;
        EXPECT_EQ(Calculations::EquipUpgradeRequiredGems(&e, c.level), 0);
        EXPECT_EQ(Calculations::EquipUpgradeRequiredGold(&e, c.level), 0);
    }
}

// The level is not part of the artefact. It is stored in Globals under index - 1, so a second call
// with the same index also changes the level seen through an earlier artefact. The byte holds
// levels up to 255.
korvun::Artefact MakeArtefact(int32_t index, int32_t level) {
    korvun::Artefact a;
    a.index = index;
    Globals::playerStats.artefacts[static_cast<size_t>(index - 1)] = static_cast<uint8_t>(level);
    return a;
}

TEST_F(CalcTest, ArtefactProbabilityFollowsTheCurveFromLevelTwo) {
    korvun::ArtefactsManager manager;  // linear curve
    EXPECT_EQ(Calculations::ArtefactProbability(nullptr), 10.0f);
    struct Case {
        int32_t level;
        float expected;
    };
    // k = level - 1 up to level 50, then 49; the curve is read at k / 50.
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{2, 11}, Case{26, 35}, Case{50, 59}, Case{51, 59}, Case{255, 59}}) {
        // Level 26 gives k = 25, the linear curve gives 0.5 there, and 0.5 x 50 + 10 = 35. From
        // level 50 on k stays at 49, so 59 is the highest value on this curve.
        korvun::Artefact a = MakeArtefact(4, c.level);
        EXPECT_FLOAT_EQ(Calculations::ArtefactProbability(&a), c.expected) << c.level;
    }

    // The curve's value is held within [0, 0.99999] and scaled by maxProbab.
    korvun::Artefact a = MakeArtefact(4, 20);
    a.maxProbab = 30;
    manager.upgradeCurve = eng::Curve::Constant(2.0f);
    // A curve value of 2 is cut to 0.99999, so the result stays just short of maxProbab + 10 = 40.
    EXPECT_FLOAT_EQ(Calculations::ArtefactProbability(&a), 0.99999f * 30 + 10);
    manager.upgradeCurve = eng::Curve::Constant(-1.0f);
    EXPECT_FLOAT_EQ(Calculations::ArtefactProbability(&a), 10.0f);
}

TEST_F(CalcTest, ArtefactStrengthGrowsByTruncatedSteps) {
    struct Case {
        int32_t defaultStrength;
        float coef;
        int32_t level, expected;
    };
    for (Case c : {Case{2, 1.0f, 0, 2}, Case{-3, 1.0f, 0, -3},  // unowned: the default as it stands
                   Case{2, 1.0f, 1, 3}, Case{2, 0.5f, 7, 5},       // trunc(3.5)
                   Case{2, 0.5f, 10, 7}, Case{2, 1.0f, 60, 52},    // levels count up to 50
                   Case{2, -1.0f, 10, 1}, Case{0, 0.3f, 1, 1},     // at least 1 once owned
                   Case{5, -0.5f, 3, 4}}) {                        // trunc(-1.5) = -1
        // An owned artefact has its default plus trunc(coef x level). 2 - 10 = -8 is lifted to 1,
        // and 5 with -1.5 gives 4 because truncation goes towards zero; rounding down would give
        // 3.
        korvun::Artefact a = MakeArtefact(9, c.level);
        a.defaultStrength = c.defaultStrength;
        a.strengthUpgradeCoef = c.coef;
        EXPECT_EQ(Calculations::ArtefactStrength(&a), c.expected) << c.defaultStrength << " " << c.coef << " " << c.level;
    }
}

TEST_F(CalcTest, ArtefactStrengthToleratesMissingEquipment) {
    korvun::EquipmentManager equipment;
    korvun::Equipment sword;
    sword.weaponAddonToArtefact = 2.0f;
    equipment.equipment = {&sword, nullptr};
    korvun::Artefact a = MakeArtefact(3, 4);
    // Character 2 wears artefact 3 in his second slot, so his weapon and shield are the ones that
    // could matter for it.
    Globals::playerStats.equippedArtefact2[1] = 3;
    // A catalogue weapon, an empty catalogue entry, and an index beyond the catalogue.
    for (uint8_t weapon : {1, 2, 40}) {
        // Equipment indices count from 1: 1 is the sword, 2 the null entry, and 40 lies past the
        // two entries. The strength is 6 in all three cases, so the sword's addon of 2 does not
        // show in it.
        Globals::playerStats.equippedWeapon[1] = weapon;
        Globals::playerStats.equippedShield[1] = weapon;
        EXPECT_EQ(Calculations::ArtefactStrength(&a), 6) << int{weapon};
    }
}

// The result is a character index counted from 0, or -1 when nobody wears the artefact or none is
// given. The slots are scanned in order and a later match replaces an earlier one, as the steps
// below show for slots 1, 2 and 4.
TEST_F(CalcTest, CharacterWearingAnArtefact) {
    auto& p = Globals::playerStats;
    korvun::Artefact a = MakeArtefact(5, 1);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(nullptr), -1);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), -1);

    p.equippedArtefact1[2] = 5;
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), 2);
    // Slot 2 is scanned after slot 1, so its match wins even for an earlier character.
    p.equippedArtefact2[0] = 5;
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), 0);
    p.equippedArtefact4[3] = 5;
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), 3);

    // Only a result above the number of hero figures is dropped.
    korvun::Player player;
    eng::GameObject* none = nullptr;
    // Null entries will do, since only the number of figures matters here. With three figures the
    // index 3 is still kept, and with two it becomes -1.
    player.playerCharacters.assign(3, none);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), 3);
    player.playerCharacters.assign(2, none);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(&a), -1);
}

TEST_F(CalcTest, ArtefactUpgradeMaterial) {
    EXPECT_EQ(Calculations::ArtefactUpgradeRequired(nullptr), 5);
    // The need is level + 6, so an unowned artefact at level 0 asks for 6, one more than the 5
    // given for a null artefact.
    for (auto [level, required] : {std::pair{0, 6}, {1, 7}, {7, 13}, {49, 55}}) {
        korvun::Artefact a = MakeArtefact(2, level);
        EXPECT_EQ(Calculations::ArtefactUpgradeRequired(&a), required) << level;
    }
}

}  // namespace
