#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "engine/gfx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/ParticleController.h"
#include "game/combat/Artefact.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/EquipmentManager.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"
#include "FirstDungeon.h"
#include "TestSupport.h"

namespace {

using korvun::FightManager;
using korvun::GameOverMenu;
using korvun::Globals;
using korvun::Location;
using korvun::MonsterLocation;
using korvun::Player;
using testing_support::StepUntil;
using testing_support::TempDir;

// Dungeon 1 of the first hero, entered; monsters are put on tiles of the sector in view.
struct FightTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    FightManager* fight = nullptr;
    Player* player = nullptr;
    korvun::Artefact artefact;
    int gameOverShows = 0;  // counted where the window asks whether a video is ready

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        game->Step();
        Run(1.1f);  // the grid hides itself after its first second
        fight = FightManager::instance;
        player = Player::instance;
        testing_support::ChooseFirstDungeon();
        testing_support::Unequip(1);
        korvun::AreaManager::instance->EnterDungeon();
        Run(1.0f);
        GameOverMenu::instance->videoReady = [this] {
            ++gameOverShows;
            return false;
        };
        player->HP = 1000;
        player->initialHP = 1000;
        player->strength = 4;
        player->expForNextLevel = 1000000;  // no level-up changes the numbers under test
    }
    void TearDown() override { korvun::EquipmentManager::instance->artefacts.clear(); }

    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    Location* Monster(int n, int hp, int strength) { return testing_support::PutMonster(n, hp, strength); }
    // One tap on the tile, run until the exchange has ended.
    void Exchange(Location* t) {
        t->LocationClicked();
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    }
    int Exp() const { return Globals::playerStats.exp[0]; }
    void EquipReincarnation() {
        artefact.index = 1;
        artefact.artefactPower = korvun::ArtefactPower::p21_reincarnate;
        artefact.strength = 40;
        Globals::playerStats.artefacts.assign(4, 0);
        Globals::playerStats.artefacts[0] = 1;
        Globals::playerStats.equippedArtefact1[0] = 1;
        korvun::EquipmentManager::instance->artefacts = {&artefact};
    }
};

TEST_F(FightTest, AStunnedMonsterIsStruckFirstAndNeverStrikesBack) {
    Location* t = Monster(0, 100, 7);
    MonsterLocation* m = t->monsterLocation;
    for (int i = 0; i < 8; ++i) {
        m->SetStunnedFor(3);  // kept up, whatever the turns take off
        testing_support::FirstStrike(false);  // the draw says the monster, the stun overrules it
        t->LocationClicked();
        EXPECT_TRUE(fight->playerAttacksFirst);
        EXPECT_TRUE(fight->fighting);
        EXPECT_TRUE(m->fighting);
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
        EXPECT_FALSE(m->fighting);
    }
    EXPECT_EQ(player->HP, 1000);
    EXPECT_EQ(m->monsterHP, 100 - 8 * 4);
}

TEST_F(FightTest, EachSideStrikesOnceInTheOrderOfTheDraw) {
    for (bool heroFirst : {true, false}) {
        Location* t = Monster(heroFirst ? 1 : 2, 100, 7);
        MonsterLocation* m = t->monsterLocation;
        testing_support::FirstStrike(heroFirst);
        t->LocationClicked();
        // Whoever strikes first lands a blow before the other side has lost anything.
        ASSERT_GE(StepUntil(game->session(), [&] { return m->monsterHP < 100 || player->HP < 1000; }, 60), 0);
        EXPECT_EQ(m->monsterHP < 100, heroFirst);
        EXPECT_EQ(player->HP < 1000, !heroFirst);
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
        EXPECT_EQ(m->monsterHP, 96);
        EXPECT_EQ(player->HP, 993);
        player->HP = 1000;
    }
}

TEST_F(FightTest, AHeroKilledByTheFirstBlowNeverStrikesAndDiesOnce) {
    Location* t = Monster(0, 100, 7);
    const int64_t dealt = Globals::playerStats.totalDamageDealt;
    player->HP = 5;
    testing_support::FirstStrike(false);
    t->LocationClicked();
    ASSERT_GE(StepUntil(game->session(), [this] { return fight->showingGameOver; }, 60), 0);
    EXPECT_EQ(player->HP, 0);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    EXPECT_TRUE(fight->fighting);  // the dungeon takes no taps during the hand-over
    Run(1.0f);
    EXPECT_EQ(t->monsterLocation->monsterHP, 100);
    EXPECT_EQ(Globals::playerStats.totalDamageDealt, dealt);
    EXPECT_EQ(gameOverShows, 1);
    EXPECT_TRUE(GameOverMenu::instance->shown());
    EXPECT_FALSE(fight->fighting);  // the window owns the input now
    EXPECT_FALSE(fight->showingGameOver);
}

// The bones a kill leaves are a look: picking their picture moves no draw of the game.
TEST_F(FightTest, TheBonesOfAKillLeaveTheRulesStreamAlone) {
    Location* t = Monster(0, 4, 1);  // falls to the hero's first blow
    korvun::ObjectLinks::instance->bonesSprites = {eng::Sprite{"emoji:🦴"}, eng::Sprite{"emoji:💀"}};
    testing_support::FirstStrike(true);
    Exchange(t);
    ASSERT_FALSE(t->BonesSprite->enabled());  // the bones come a moment after the fall
    eng::Random::Seed(55);
    const float expected = eng::Random::value();
    eng::Random::Seed(55);
    Run(0.5f);
    ASSERT_TRUE(t->BonesSprite->enabled());
    EXPECT_EQ(eng::Random::value(), expected);
}

TEST_F(FightTest, AKillGrantsItsHitCountTwiceAndTheMonsterDiesOnce) {
    Location* t = Monster(0, 12, 2);
    MonsterLocation* m = t->monsterLocation;
    const int exp = Exp(), killed = Globals::monstersKilled;
    const int left = korvun::AreaManager::instance->TotalMonstersInDungeon();
    for (int i = 0; i < 3; ++i) {
        testing_support::FirstStrike(true);
        Exchange(t);
    }
    EXPECT_EQ(m->hitCount, 3);
    EXPECT_EQ(Exp() - exp, 2 * 3);
    EXPECT_EQ(Globals::monstersKilled - killed, 1);
    EXPECT_EQ(korvun::AreaManager::instance->TotalMonstersInDungeon(), left - 1);
    EXPECT_EQ(player->HP, 1000 - 2 * 2);  // the killing blow is not answered
    EXPECT_NE(t->contains, Location::Contains::monster);
    // A later ending (a trap's damage) finds the same dead monster and pays nothing more.
    fight->FinishAttack();
    EXPECT_EQ(Exp() - exp, 2 * 3);
}

// Counters stored at the most a key holds stay there: a kill never wraps one round.
TEST_F(FightTest, AKillAtTheLargestCountersLeavesThemThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.totalMonstersKilled = kMax;
    ps.totalDamageDealt = kMax - 1;
    ps.exp[0] = kMax - 1;
    player->expForNextLevel = kMax;
    const int32_t level = ps.level[0];
    Location* t = Monster(0, 4, 2);
    testing_support::FirstStrike(true);
    Exchange(t);
    ASSERT_NE(t->contains, Location::Contains::monster);
    EXPECT_EQ(ps.totalMonstersKilled, kMax);
    EXPECT_EQ(ps.totalDamageDealt, kMax);
    // The experience reached the next level's need: one level up and a new count from 0, not one
    // wrapped below it.
    EXPECT_EQ(ps.level[0], level + 1);
    EXPECT_GE(ps.exp[0], 0);
    EXPECT_LT(ps.exp[0], 10);
}

TEST_F(FightTest, ReincarnationSavesTheFirstDeathOfADungeonOnly) {
    EquipReincarnation();
    Location* t = Monster(0, 100, 50);
    player->HP = 10;
    Exchange(t);  // runs through the revival
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    EXPECT_EQ(player->HP, 18);  // 40 % of the hero's 45
    EXPECT_EQ(gameOverShows, 0);
    EXPECT_FALSE(fight->reviveByArtefactWindow->isOpen());

    player->HP = 10;
    t->LocationClicked();
    ASSERT_GE(StepUntil(game->session(), [this] { return fight->showingGameOver; }, 60), 0);
    Run(1.0f);
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    EXPECT_EQ(gameOverShows, 1);
    EXPECT_FALSE(fight->reviveByArtefactWindow->isOpen());
}

TEST_F(FightTest, TheRevivalShowsItsWindowAndEffectForOneSecond) {
    EquipReincarnation();
    Location* t = Monster(0, 100, 50);
    player->HP = 10;
    t->LocationClicked();
    ASSERT_GE(StepUntil(game->session(), [this] { return fight->showingGameOver; }, 60), 0);
    EXPECT_TRUE(fight->reviveByArtefactWindow->isOpen());
    EXPECT_TRUE(fight->reviveEffect->ps->isPlaying());
    Run(0.9f);
    EXPECT_TRUE(fight->reviveByArtefactWindow->isOpen());
    EXPECT_TRUE(fight->fighting);
    Run(0.2f);
    EXPECT_FALSE(fight->reviveByArtefactWindow->isOpen());
    EXPECT_FALSE(fight->fighting);
}

TEST_F(FightTest, TapsDuringAnExchangeAreIgnored) {
    Location* a = Monster(0, 100, 3);
    Location* b = Monster(1, 100, 3);
    testing_support::FirstStrike(true);
    a->LocationClicked();
    for (int i = 0; i < 10; ++i) {
        game->Step();
        b->LocationClicked();
        a->LocationClicked();
    }
    ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    EXPECT_EQ(a->monsterLocation->monsterHP, 96);
    EXPECT_EQ(b->monsterLocation->monsterHP, 100);
    EXPECT_EQ(player->HP, 997);
    EXPECT_EQ(fight->location, a);
    Exchange(b);  // once it has ended, the next tap fights
    EXPECT_EQ(b->monsterLocation->monsterHP, 96);
}

TEST_F(FightTest, AnExchangeEndsWhenItsMonsterIsGoneMidway) {
    Location* t = Monster(0, 100, 3);
    const int64_t dealt = Globals::playerStats.totalDamageDealt;
    testing_support::FirstStrike(false);
    t->LocationClicked();
    Run(0.05f);  // the monster's blow is under way
    t->Clear(false);
    ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 120), 0);
    EXPECT_EQ(Globals::playerStats.totalDamageDealt, dealt);  // no blow at a monster that is gone
    player->HP = 1000;

    // Leaving the dungeon mid-exchange: the blow still running cannot end a later exchange.
    Location* u = Monster(1, 100, 3);
    testing_support::FirstStrike(true);
    u->LocationClicked();
    fight->Reset();
    Location* v = Monster(2, 100, 3);
    testing_support::FirstStrike(true);
    v->LocationClicked();
    Run(0.4f);  // u's blow ends meanwhile
    EXPECT_TRUE(fight->fighting);
    ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    EXPECT_EQ(v->monsterLocation->monsterHP, 96);
    EXPECT_EQ(player->HP, 1000 - 3);  // v struck once; u's exchange did not go on against v
}

TEST_F(FightTest, ATapOnATileWithoutALivingMonsterStartsNothing) {
    Location* t = Monster(0, 100, 3);
    t->monsterLocation->monsterHP = 0;
    fight->StartAttack(t);
    EXPECT_FALSE(fight->fighting);
    fight->StartAttack(nullptr);
    EXPECT_FALSE(fight->fighting);
}

}  // namespace
