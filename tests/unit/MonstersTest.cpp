/*
 * Puts monsters on an empty floor laid by hand and checks the rules around them: which kind is
 * drawn, how strong it becomes, how it locks its neighbours, what a blow takes and what a kill
 * leaves. The usual path is to place a monster while its cell is hidden, reveal it, strike it, let
 * the animations run and read the cell. Tests swap the area's list of kinds for their own, and
 * they clear and hide a cell again before they reuse it. Random numbers come from a shared stream
 * that is seeded where two results must match. The last test needs no game and reads catalogue
 * entries from text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/platform/Log.h"
#include "engine/platform/DataReader.h"
#include "game/combat/MonsterCatalogue.h"

#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/FightManager.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "HandLaidFloor.h"
#include "TestSupport.h"

namespace {

using korvun::AreaManager;
using korvun::Globals;
using korvun::Key;
using korvun::KeyState;
using korvun::Location;
using korvun::Monster;
using korvun::MonsterLocation;
using korvun::MonstersManager;
using C = korvun::Location::Contains;
using S = korvun::Location::State;
using testing_support::TempDir;

// The game scene with the first hero's area, dungeon 1, and an empty hand-laid floor of two
// sectors (0 and 1), sector 0 in view.
struct MonstersTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    // Borrowed from the running scene and fetched anew by SetUp for each test.
    AreaManager* am = nullptr;
    MonstersManager* mm = nullptr;
    korvun::Area* area = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        game->Step();
        am = AreaManager::instance;
        mm = MonstersManager::instance;
        // Comes before the area is read, since it is this choice that sets the current menu area.
        testing_support::ChooseDungeonOne();
        area = Globals::actualMenuArea->area;
        Run(1.1f);  // the grid hides itself after its first second
        testing_support::LayEmptyFloor(am);
        // The floor starts without monsters, so the total follows from what a test places.
        am->SetTotalMonstersInDungeon(0);
    }
    Location* At(int r, int c) { return am->FindLocation(r, c); }
    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    // A monster placed by generation and then revealed.
    MonsterLocation* Place(int r, int c, bool boss = false) {
        // The kind and the numbers are drawn in here, so the list of kinds, the current dungeon
        // and any seed must be set beforehand. Bosses are left out of the dungeon's total.
        Location* t = At(r, c);
        t->contains = C::monster;
        t->monsterLocation->InitForGame(t, true, boss);
        if (!boss) am->SetTotalMonstersInDungeon(am->TotalMonstersInDungeon() + 1);
        return t->monsterLocation;
    }
    MonsterLocation* Reveal(int r, int c) {
        Location* t = At(r, c);
        // The cell has to be enabled before it can be evaluated; the 0.6 seconds let the reveal
        // play out.
        t->EnableLocation(true);
        am->EvaluateSelectedLocation(t, false);
        Run(0.6f);
        return t->monsterLocation;
    }
    // Shown without the reveal, so that its neighbours stay hidden rather than reachable.
    MonsterLocation* ShowOnly(int r, int c) {
        Location* t = At(r, c);
        t->state = S::shown;
        t->interactable = true;
        // Showing the monster is also what locks its hidden neighbours.
        t->monsterLocation->ShowMonster();
        return t->monsterLocation;
    }
    // One exchange of blows with a hero who survives it and kills with his blow.
    void Kill(int r, int c) {
        // Set anew for each kill, so that earlier blows never add up to the hero's death. The cell
        // must already be shown and clickable.
        korvun::Player::instance->HP = 100000;
        korvun::Player::instance->strength = 100000;
        At(r, c)->LocationClicked();
        Run(1.2f);  // the blows, then the drop shows again
    }
    const std::string& LastMessage() const { return korvun::ObjectLinks::instance->dungeonMessage->lastText(); }

    // Catalogue-like kinds made by a test; the area's list is replaced by them.
    std::vector<std::unique_ptr<Monster>> kinds;
    // The fixture keeps the kind alive while the area's lists hold plain pointers to it. Each kind
    // has its own allocation, so these pointers stay valid when the vector grows. Kind(1, ...)
    // gets the index 1001, the form in which the expected values name it.
    Monster* Kind(int index, int minDungeon, int maxDungeon, int weight, float strCoef = 1, float hpCoef = 1) {
        auto m = std::make_unique<Monster>();
        m->monsterIndex = 1000 + index;
        m->monsterName = "test kind " + std::to_string(index);
        m->monsterSprite = {"emoji:🐀"};
        m->minDungeon = minDungeon;
        m->maxDungeon = maxDungeon;
        m->weight = weight;
        m->strCoef = strCoef;
        m->hpCoef = hpCoef;
        kinds.push_back(std::move(m));
        return kinds.back().get();
    }
};

// A kind's share is its weight over the sum of the weights valid in that dungeon, bounds included.
// In dungeon 2 that is 100 / 400 and 300 / 400; in dungeon 4 the first kind has ended at 3 and the
// last begins at 5, so the middle one stands alone.
TEST_F(MonstersTest, TheChoiceFollowsTheWeightsOfTheKindsValidInTheCurrentDungeon) {
    Monster* early = Kind(1, 1, 3, 100);
    Monster* common = Kind(2, 2, 60, 300);
    Monster* late = Kind(3, 5, 60, 100);
    area->monsterTemplates = {early, common, late};
    struct Case {
        int dungeon;
        std::map<int, double> share;  // by monsterIndex; a kind not listed never appears
    };
    const Case cases[] = {
        {1, {{1001, 1.0}}},
        {2, {{1001, 0.25}, {1002, 0.75}}},
        {4, {{1002, 1.0}}},
        {7, {{1002, 0.75}, {1003, 0.25}}},
    };
    for (const Case& c : cases) {
        Globals::actualDungeon = c.dungeon;
        std::map<int, int> seen;
        // With 4000 draws a share of 0.25 has a standard deviation of about 0.007, so the
        // tolerance of 0.03 leaves more than four of them.
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            Monster* figure = area->FindMonsterByWeight(true, false);
            ASSERT_NE(figure, nullptr);
            ++seen[figure->monsterIndex];
        }
        for (const auto& [index, count] : seen) {
            // A kind outside its range fails here even if it was drawn a single time.
            ASSERT_TRUE(c.share.count(index)) << "dungeon " << c.dungeon << " drew kind " << index;
            EXPECT_NEAR(count / static_cast<double>(draws), c.share.at(index), 0.03) << "dungeon " << c.dungeon;
        }
    }
}

TEST_F(MonstersTest, WithoutAValidKindTheFirstListedOneIsTakenAndAHoleFallsBackToTheCatalogue) {
    Monster* first = Kind(1, 5, 9, 100);
    Monster* second = Kind(2, 6, 9, 100);
    Globals::actualDungeon = 2;
    area->monsterTemplates = {first, second};
    // Dungeon 2 lies below both lower bounds, so no kind is valid. Twenty draws make it unlikely
    // that a random pick gives the first one each time.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(area->FindMonsterByWeight(true, false)->monsterIndex, first->monsterIndex);

    // A hole in the list: any catalogue kind that may already appear (its upper bound is ignored).
    Monster* tooLate = Kind(3, 3, 60, 100);
    // Its range ended with dungeon 1, but in the fallback only the lower bound counts, so it is
    // the one taken in dungeon 2; the other starts at 3.
    Monster* expired = Kind(4, 1, 1, 100);
    // The hole is in first place, which is where the choice ends up when nothing is valid.
    area->monsterTemplates = {nullptr, tooLate};
    mm->monsterTemplates = {tooLate, expired};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(area->FindMonsterByWeight(true, false)->monsterIndex, expired->monsterIndex);
}

// A figure is a reusable copy of its kind. Asking for one does not reserve it: until the caller
// sets assigned, the next request returns the same object.
TEST_F(MonstersTest, FiguresArePooledPerKindAndAllReleasedByReset) {
    Monster* rat = Kind(1, 1, 60, 100);
    Monster* bat = Kind(2, 1, 60, 100);
    Monster* a = mm->GetMonsterInstance(rat);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, rat);  // a copy standing in the scene, not the template
    EXPECT_EQ(a->monsterIndex, rat->monsterIndex);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(mm->GetMonsterInstance(rat), a);  // still free: the caller marks it assigned
    a->assigned = true;
    // The first figure is taken now, so the pool has to make a second of this kind.
    Monster* b = mm->GetMonsterInstance(rat);
    EXPECT_NE(b, a);
    b->assigned = true;
    Monster* c = mm->GetMonsterInstance(bat);
    EXPECT_EQ(c->monsterIndex, bat->monsterIndex);
    c->assigned = true;
    const size_t created = mm->monsters.size();
    // Gives back the figures of both kinds at once, without destroying any.
    mm->ResetMonsters();
    for (Monster* m : mm->monsters) {
        EXPECT_FALSE(m->assigned);
        EXPECT_FALSE(m->gameObject()->activeSelf());
    }
    EXPECT_EQ(mm->GetMonsterInstance(rat), a);
    // The request after the reset was served from the pool, which therefore did not grow.
    EXPECT_EQ(mm->monsters.size(), created);
}

TEST_F(MonstersTest, StatisticsScaleWithTheKindsCoefficientsAndTheBoss) {
    Globals::actualDungeon = 5;
    struct Case {
        float strCoef, hpCoef;
    };
    Monster* plain = Kind(0, 1, 60, 100);
    for (Case c : {Case{2.0f, 0.5f}, Case{0.5f, 3.0f}, Case{1.5f, 1.5f}}) {
        // The number of kinds made so far serves as the index, so the three scaled kinds get 1, 2
        // and 3 and never meet the plain one's 0.
        Monster* scaled = Kind(static_cast<int>(kinds.size()), 1, 60, 100, c.strCoef, c.hpCoef);
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            area->monsterTemplates = {plain};
            eng::Random::Seed(seed);
            MonsterLocation* p = Place(1, 1);
            // Copied now, because the second Place reuses the same cell and with it the same
            // MonsterLocation.
            const int plainHP = p->monsterHP, plainStrength = p->monsterStrength;
            At(1, 1)->Clear(false);
            area->monsterTemplates = {scaled};
            // The same seed as for the plain kind, so both get the same random part and differ
            // only by their coefficients.
            eng::Random::Seed(seed);
            MonsterLocation* s = Place(1, 1);
            // The plain value is itself rounded and may be off by 0.5, which the coefficient
            // enlarges; the fixed 1 covers the rounding of the scaled value. With a coefficient of
            // 3 the tolerance is 2.5.
            EXPECT_NEAR(s->monsterHP, c.hpCoef * static_cast<float>(plainHP), 1.0f + c.hpCoef * 0.5f);
            if (plainStrength > 1) {
                EXPECT_NEAR(s->monsterStrength, c.strCoef * static_cast<float>(plainStrength), 1.0f + c.strCoef * 0.5f);
            }
            EXPECT_EQ(s->monsterInitialHP, s->monsterHP);
            EXPECT_EQ(s->hitCount, 0);
            EXPECT_EQ(s->monster->monsterIndex, scaled->monsterIndex);
            EXPECT_TRUE(s->monster->assigned);
            At(1, 1)->Clear(false);
        }
    }
    // A boss of the same coefficients has half as many hit points again and a quarter more strength.
    Monster* boss = Kind(99, 1, 60, 100);
    boss->boss = true;
    // A boss is drawn from the current dungeon's own list, not from the area's, so both lists are
    // filled.
    Globals::ActualLocationDef->BossMonsters = {boss};
    area->monsterTemplates = {plain};
    // Position 0 sums up the ordinary monsters and position 1 the bosses. Single values vary at
    // random, so the ratio is taken over 400 of each.
    double hp[2] = {0, 0}, strength[2] = {0, 0};
    for (int i = 0; i < 400; ++i)
        for (int isBoss = 0; isBoss < 2; ++isBoss) {
            MonsterLocation* m = Place(1, 1, isBoss == 1);
            EXPECT_EQ(m->monster->monsterIndex, isBoss ? boss->monsterIndex : plain->monsterIndex);
            hp[isBoss] += m->monsterHP;
            strength[isBoss] += m->monsterStrength;
            At(1, 1)->Clear(false);
        }
    EXPECT_NEAR(hp[1] / hp[0], 1.5, 0.05);
    EXPECT_NEAR(strength[1] / strength[0], 1.25, 0.05);
}

TEST_F(MonstersTest, TheOverlayShowsTheNumbersTheStatusAndFacesByColumn) {
    MonsterLocation* left = Place(2, 0);
    MonsterLocation* other = Place(2, 3);
    Reveal(2, 0);
    Reveal(2, 3);
    for (MonsterLocation* m : {left, other}) {
        EXPECT_TRUE(m->statsRoot->activeInHierarchy());
        EXPECT_EQ(m->monsterHPText->text(), std::to_string(m->monsterHP));
        EXPECT_EQ(m->monsterStrengthText->text(), std::to_string(m->monsterStrength));
        EXPECT_TRUE(m->monster->gameObject()->activeSelf());
    }
    // The sign of the x scale is the direction: the figure in column 0 and the one in column 3 are
    // mirror images of each other.
    EXPECT_GT(left->monster->gameObject()->localScale().x, 0);
    EXPECT_LT(other->monster->gameObject()->localScale().x, 0);

    // Taken from the text table, so the expected strings hold in whatever language is selected.
    const std::string poisoned = eng::Localisation::Get("UI_poisoned"), stunned = eng::Localisation::Get("UI_stunned");
    struct Case {
        bool poisoned;
        int stunnedFor;
        std::string text;
    };
    // The stun shows one less than the stored number: 3 reads as 2, and 1 shows nothing. Poison
    // comes first, on a line of its own.
    const Case cases[] = {
        {false, 0, ""},
        {false, 1, ""},
        {false, 3, stunned + " 2"},
        {true, 0, poisoned},
        {true, 1, poisoned},
        {true, 2, poisoned + "\n" + stunned + " 1"},
    };
    for (const Case& c : cases) {
        other->SetPoisoned(c.poisoned);
        other->SetStunnedFor(c.stunnedFor);
        // No frame is stepped after the setters, which have to refresh the text themselves.
        EXPECT_EQ(other->redText->text(), c.text) << c.poisoned << " " << c.stunnedFor;
        EXPECT_EQ(other->redText->gameObject()->activeSelf(), !c.text.empty()) << c.poisoned << " " << c.stunnedFor;
    }
}

TEST_F(MonstersTest, ABlowTakesAtLeastOnePointAndNeverGoesBelowZero) {
    struct Case {
        float percent;
        int initialHP, hpBefore;
        int damage, hpAfter;
    };
    // The percentage is taken from the initial hit points, not from what is left. In the last case
    // 100 % of 6 is dealt to a monster with 2 left: the statistics record the full 6 while the hit
    // points stop at 0.
    const Case cases[] = {
        {0, 10, 10, 1, 9},     // a blow of 0 still removes 1
        {50, 5, 5, 2, 3},      // 2.5 rounds to the even 2
        {50, 7, 7, 4, 3},      // 3.5 rounds to 4
        {100, 6, 2, 6, 0},     // more than is left: 0, and the monster dies
    };
    for (const Case& c : cases) {
        MonsterLocation* m = Place(2, 2);
        Reveal(2, 2);
        // Overwrites the drawn numbers after the reveal, so that the table decides the sums.
        m->monsterInitialHP = c.initialHP;
        m->monsterHP = c.hpBefore;
        // These counters run on through the whole test, so each case looks at the difference.
        const int dealt = Globals::playerStats.totalDamageDealt;
        const int killed = Globals::monstersKilled;
        int called = 0;
        m->WasHit(false, [&] { ++called; }, false, c.percent);
        EXPECT_EQ(called, 0);  // the blow lands a moment later
        Run(0.1f);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Globals::playerStats.totalDamageDealt - dealt, c.damage);
        EXPECT_EQ(m->monsterHP, c.hpAfter);
        EXPECT_EQ(m->hitCount, 1);
        EXPECT_EQ(Globals::monstersKilled - killed, c.hpAfter == 0 ? 1 : 0);
        if (c.hpAfter > 0) {
            EXPECT_EQ(m->monsterHPText->text(), std::to_string(c.hpAfter));
        }
        // Lets the rest of the blow, or of the death, play out before the cell is emptied.
        Run(0.7f);
        At(2, 2)->Clear(true);
        At(2, 2)->state = S::hidden;
        // The reveal also changed the four cells around this one, so they are put back to hidden
        // for the next case.
        for (auto [r, cc] : {std::pair{3, 2}, {1, 2}, {2, 1}, {2, 3}}) At(r, cc)->Clear(true), At(r, cc)->state = S::hidden;
    }
    // No figure: the callback at once.
    int called = 0;
    At(4, 4)->monsterLocation->WasHit(true, [&] { ++called; }, true, 0);
    EXPECT_EQ(called, 1);
}

// Experience is paid twice for one kill, each time by the number of blows: once when the blow
// lands and once when the completion calls FinishAttackOnMonster. The kill itself is counted once.
TEST_F(MonstersTest, AKillPaysItsHitCountAtTheBlowAndAgainAtTheCompletionsCheck) {
    korvun::Player* player = korvun::Player::instance;
    player->HP = 20;
    // High enough that the 6 points cannot bring a new level in the middle of the count.
    player->expForNextLevel = 1000;
    MonsterLocation* m = Place(2, 2);
    Reveal(2, 2);
    // Stands for two earlier blows; the one below makes it three, so 3 + 3 = 6 points.
    m->hitCount = 2;
    const int before = Globals::playerStats.exp.at(0);
    m->WasHit(false, [m] { m->FinishAttackOnMonster(); }, false, 100);
    Run(0.1f);
    EXPECT_EQ(Globals::playerStats.exp.at(0) - before, 6);  // twice the 3 blows it took
    EXPECT_EQ(Globals::monstersKilled, 1);                  // but it died once
    EXPECT_EQ(At(2, 2)->monsterLocation->monster, nullptr);
}

// A cell counts one lock per living, visible monster beside it, and opens again only at zero.
// Cells already shown and cells of the other sector are not locked.
TEST_F(MonstersTest, AHiddenNeighbourIsLockedWhileTheMonsterLivesAndTwoMonstersLockItTwice) {
    Place(2, 1);
    Place(2, 3);
    Location* between = At(2, 2);
    Location* shownNeighbour = At(1, 1);
    // Set before the monster at (2, 1) appears, since the lock looks at the state its neighbours
    // have at that moment.
    shownNeighbour->state = S::shown;
    Location* otherSector = At(2, 6);  // beside a monster at (2, 5) but in sector 1
    Place(2, 5);
    ShowOnly(2, 1);
    EXPECT_EQ(between->state, S::locked);
    EXPECT_EQ(between->locksCount, 1);
    EXPECT_EQ(shownNeighbour->state, S::shown);
    EXPECT_EQ(shownNeighbour->locksCount, 0);
    // The cell between now has a monster on both sides, hence two locks.
    ShowOnly(2, 3);
    EXPECT_EQ(between->locksCount, 2);
    ShowOnly(2, 5);
    EXPECT_EQ(otherSector->locksCount, 0);
    EXPECT_EQ(otherSector->state, S::hidden);

    // A click must not get past the lock.
    between->LocationClicked();
    EXPECT_EQ(between->state, S::locked);
    Kill(2, 1);
    // One of the two monsters is dead, but the other still holds the cell.
    EXPECT_EQ(between->locksCount, 1);
    EXPECT_EQ(between->state, S::locked);
    Kill(2, 3);
    EXPECT_EQ(between->locksCount, 0);
    EXPECT_EQ(between->state, S::hidden);  // back to what it was before the lock
    EXPECT_EQ(At(3, 1)->state, S::hidden);
}

TEST_F(MonstersTest, WhatADeadMonsterLeavesBehind) {
    // One key serves both cases that need one, which is why its state is set back to hidden in
    // each round.
    Key* key = am->LocalKeysCollection.at(0);
    key->unlocksLocation = At(3, 5);
    key->assigned = true;
    struct Case {
        bool boss, holdsKey;
        C contains;
    };
    const Case cases[] = {
        {true, false, C::treasure},  // the chest
        {true, true, C::Key},        // the key takes the chest's place
        {false, true, C::Key},
    };
    for (const Case& c : cases) {
        MonsterLocation* m = Place(2, 2, c.boss);
        EXPECT_EQ(m->boss, c.boss);
        // Given to the monster after Place, which would otherwise set up the cell anew.
        if (c.holdsKey) m->HoldsKey = key;
        key->keyState = KeyState::hidden;
        Reveal(2, 2);
        Kill(2, 2);
        Location* t = At(2, 2);
        EXPECT_EQ(t->contains, c.contains) << c.boss << c.holdsKey;
        EXPECT_EQ(t->monsterLocation->monster, nullptr);
        EXPECT_TRUE(t->interactable);
        if (c.contains == C::Key) {
            // The key has passed from the monster to its cell and counts as found, although the
            // hero has not picked it up yet.
            EXPECT_EQ(t->HoldsKey, key);
            EXPECT_EQ(key->keyState, KeyState::found);
        } else {
            ASSERT_NE(t->treasure, nullptr);
            EXPECT_EQ(t->treasure->treasureType, korvun::Treasure::TreasureType::chest);
            EXPECT_TRUE(t->Unlocked);
        }
        EXPECT_TRUE(t->BonesSprite->enabled());
        // Emptied and hidden, so that the next case can place and reveal a monster here again.
        t->Clear(true);
        t->state = S::hidden;
    }
    // A boss never drops the random treasure: without a key it is always the chest.
    for (int i = 0; i < 10; ++i) {
        // Repeated ten times, because a random drop could turn out to be a chest by chance.
        Place(2, 2, true);
        Reveal(2, 2);
        Kill(2, 2);
        ASSERT_NE(At(2, 2)->treasure, nullptr);
        EXPECT_EQ(At(2, 2)->treasure->treasureType, korvun::Treasure::TreasureType::chest);
        At(2, 2)->Clear(true);
        At(2, 2)->state = S::hidden;
    }
}

TEST_F(MonstersTest, KillingTheLastMonsterOfTheDungeonTellsSoOnce) {
    const std::string allDefeated = eng::Localisation::Get("message_all_monsters_defeated");
    Place(1, 1);
    Place(1, 4);
    // The boss is revealed last, so its announcement is the latest message, and the total stays at
    // the two ordinary monsters.
    Place(3, 3, true);
    Reveal(1, 1);
    Reveal(1, 4);
    Reveal(3, 3);
    EXPECT_EQ(LastMessage(), eng::Localisation::Get("UI_boss"));
    EXPECT_EQ(am->TotalMonstersInDungeon(), 2);
    Kill(1, 1);
    // One ordinary monster is still alive, so it is too early for the message.
    EXPECT_NE(LastMessage(), allDefeated);
    EXPECT_EQ(am->TotalMonstersInDungeon(), 1);
    Kill(1, 4);
    EXPECT_EQ(LastMessage(), allDefeated);
    EXPECT_EQ(am->TotalMonstersInDungeon(), 0);
    // A marker: if the boss's death repeated the announcement, this text would be replaced.
    korvun::ObjectLinks::instance->dungeonMessage->Show("later", 0);
    Kill(3, 3);  // the boss does not count
    EXPECT_EQ(am->TotalMonstersInDungeon(), 0);
    EXPECT_EQ(LastMessage(), "later");
    // The boss is missing from the dungeon's total but does count as a kill.
    EXPECT_EQ(Globals::monstersKilled, 3);
}

TEST_F(MonstersTest, TheCatalogueGivesEveryAreaItsKindsAndEveryDungeonItsBoss) {
    for (const auto& menuArea : korvun::MainMenu::instance->menuAreas) {
        const korvun::Area& a = *menuArea.area;
        EXPECT_FALSE(a.monsterTemplates.empty()) << a.key;
        for (const Monster* m : a.monsterTemplates) {
            EXPECT_FALSE(m->boss) << m->monsterName;
            // Indices start at 1 and follow the position in the catalogue. The area points at the
            // catalogue's own object, not at a copy.
            EXPECT_EQ(mm->monsterTemplates.at(static_cast<size_t>(m->monsterIndex - 1)), m);
        }
        for (const auto& def : a.LocationDefinitions) {
            // Bosses are listed per dungeon and ordinary kinds per area, and neither list may hold
            // the other sort.
            ASSERT_FALSE(def.BossMonsters.empty()) << def.name;
            for (const Monster* b : def.BossMonsters) EXPECT_TRUE(b->boss) << b->monsterName;
        }
    }
}

TEST(MonsterCatalogueTest, ABadEntryIsReportedByFileAndField) {
    // Lacks its closing brace, which is added when the whole text is put together.
    const std::string good =
        R"({"name": "Rat", "area": "crypt", "figure": "emoji:🐀", "idle": "crawl", "attack": "bite")";
    struct Case {
        std::string entry;  // the second entry, after a good one
        std::string field;  // expected in the log line; empty when the file is valid
    };
    // Apart from the first, each entry breaks one rule. The one called "Rat" is wrong only because
    // the good entry before it has that name, and a maxDungeon of 2 is reported because minDungeon
    // is 5.
    const Case cases[] = {
        {R"({"name": "Bat", "area": "crypt", "figure": "emoji:🦇", "idle": "hover", "attack": "bite"})", ""},
        {R"({"name": "Bat", "area": "crypt", "figure": "emoji:🦇", "idle": "dance", "attack": "bite"})", "monsters[1].idle"},
        {R"({"name": "Bat", "area": "crypt", "figure": "bat", "idle": "hover", "attack": "bite"})", "monsters[1].figure"},
        {R"({"name": "Rat", "area": "crypt", "figure": "emoji:🦇", "idle": "hover", "attack": "bite"})", "monsters[1].name"},
        {R"({"name": "Bat", "area": "crypt", "figure": "emoji:🦇", "idle": "hover", "attack": "bite", "hpCoef": 0})",
         "monsters[1].hpCoef"},
        {R"({"name": "Bat", "area": "crypt", "figure": "emoji:🦇", "idle": "hover", "attack": "bite", "minDungeon": 5,
             "maxDungeon": 2})",
         "monsters[1].maxDungeon"},
        {R"({"name": "Bat", "figure": "emoji:🦇", "idle": "hover", "attack": "bite"})", "monsters[1].area"},
    };
    // Only a label for the messages; the reader gets its text directly and opens no file.
    const std::string file = "catalogues/monsters.json";
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"monsters": [)") + good + "}, " + c.entry + "]}";
        eng::DataReport report;
        korvun::MonsterCatalogue catalogue;
        const bool loaded = catalogue.Read(eng::DataReader(file, text, report));
        EXPECT_EQ(loaded, c.field.empty()) << c.entry;
        // A bad entry still takes its place in the list, so the entries after it would keep the
        // index that matches their position.
        ASSERT_EQ(catalogue.monsters.size(), 2u) << c.entry;  // indices stay the positions
        EXPECT_EQ(catalogue.monsters[1]->monsterIndex, 2);
        if (c.field.empty()) {
            EXPECT_TRUE(report.empty());
            continue;
        }
        // One mistake gives one line, without further complaints that follow from it.
        ASSERT_EQ(report.size(), 1u) << c.entry;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the line, such as "catalogues/monsters.json: monsters[1].idle: ".
        EXPECT_EQ(report.lines()[0].rfind(file + ": " + c.field + ": ", 0), 0u) << report.lines()[0];
    }
}

}  // namespace
