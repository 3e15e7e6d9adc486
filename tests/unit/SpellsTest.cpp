/*
 * Checks spells and the attacks on many monsters by laying tiles by hand on an empty floor,
 * firing, stepping the game and reading what changed. Most tests put monsters down with Monster,
 * act through a spell tile or straight through the area manager, and read the damage with Lost.
 * Sector 0 is in view, so monsters in sector 1 or still hidden serve as the ones that must not be
 * touched. The last test needs no game: it reads a small catalogue with faults in it and looks at
 * the report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/platform/DataReader.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/combat/Artefact.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/combat/Spell.h"
#include "game/combat/SpellCatalogue.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/scenes/GameSession.h"
#include "HandLaidFloor.h"
#include "TestSupport.h"

namespace {

using korvun::AreaManager;
using korvun::ArtefactPower;
using korvun::Globals;
using korvun::Location;
using korvun::MonsterLocation;
using korvun::Player;
using korvun::Spell;
using C = korvun::Location::Contains;
using S = korvun::Location::State;
using testing_support::TempDir;

// The game scene in dungeon 1 of the first hero, on an empty hand-laid floor: sector 0 (rows 0 to
// 7, columns 0 to 5) in view, sector 1 beside it.
struct SpellsTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    AreaManager* am = nullptr;
    Player* player = nullptr;

    // The order matters: the manager and the player are fetched once the session has stepped, and
    // the floor is cleared after the dungeon has been chosen and has run for 1.1 s. The monster
    // total is then set to 0 so that Monster can count up from there. The 1000 hit points keep
    // ordinary blows from killing the player.
    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 5));
        game->Step();
        am = AreaManager::instance;
        player = Player::instance;
        testing_support::ChooseDungeonOne();
        Run(1.1f);
        testing_support::LayEmptyFloor(am);
        am->SetTotalMonstersInDungeon(0);
        player->HP = player->initialHP = 1000;
    }
    void Run(float seconds) { testing_support::StepSeconds(*game, seconds); }
    Location* At(int r, int c) { return am->FindLocation(r, c); }
    // A shown monster of the given full hit points; its neighbours stay hidden.
    MonsterLocation* Monster(int r, int c, int hp, bool shown = true) {
        Location* t = At(r, c);
        t->contains = C::monster;
        // The hit points are written after InitForGame so that the test's figures stand. Each
        // monster also raises the dungeon's total by one, which keeps the total equal to the
        // number laid.
        t->monsterLocation->InitForGame(t, true, false);
        am->SetTotalMonstersInDungeon(am->TotalMonstersInDungeon() + 1);
        t->monsterLocation->monsterInitialHP = t->monsterLocation->monsterHP = hp;
        if (shown) {
            t->state = S::shown;
            t->monsterLocation->ShowMonster();
        }
        return t->monsterLocation;
    }
    // A tile whose monster is gone counts as having lost everything. With 100 at the start and 79
    // left the result is 21.
    int Lost(int r, int c, int hp) {
        const MonsterLocation* m = At(r, c)->monsterLocation;
        return m->monster ? hp - m->monsterHP : hp;
    }
    // A revealed spell tile.
    Location* SpellTile(int r, int c, Spell& spell) {
        Location* t = At(r, c);
        t->contains = C::spell;
        // The tile keeps only the address, so the Spell must outlive its use; the tests hold it in
        // a local variable.
        t->spell = &spell;
        t->state = S::shown;
        return t;
    }
    static Spell Kind(ArtefactPower power) {
        Spell s;
        s.id = "test";
        s.spellPower = power;
        s.spellSprite = {"emoji:💣"};
        return s;
    }
    const std::string& LastMessage() const { return korvun::ObjectLinks::instance->dungeonMessage->lastText(); }
};

TEST_F(SpellsTest, TheBombHurtsTheInnerRingTwiceAsMuchAsTheOuterAndSparesTheRest) {
    // Strength 40 on 100 hit points: the inner ring loses R(20) + 1 = 21 %, the outer R(10) + 1 = 11 %.
    struct Case {
        int r, c;
        bool shown;
        int lost;
    };
    // The bomb lies at row 3, column 2, and a ring is the larger of the row and column distances.
    // Tile 5,4 is 2 rows and 2 columns away, so it is in the outer ring; tile 3,5 is 3 columns
    // away and out of reach.
    const Case cases[] = {
        {2, 1, true, 21}, {4, 3, true, 21}, {3, 3, true, 21},  // the eight nearest
        {1, 0, true, 11}, {5, 4, true, 11}, {1, 2, true, 11},  // two steps away
        {3, 5, true, 0},  {6, 2, true, 0},                     // three steps away
        {4, 1, false, 0},                                      // in reach but hidden
    };
    for (const Case& c : cases) Monster(c.r, c.c, 100, c.shown);
    am->HitMonstersAround(At(3, 2), 40);
    Run(0.2f);
    for (const Case& c : cases) EXPECT_EQ(Lost(c.r, c.c, 100), c.lost) << c.r << "," << c.c;
}

TEST_F(SpellsTest, TheBombStopsAtTheSectorsEdgeAndACastBombEmptiesItsTile) {
    // Both monsters stand one column from the bomb at column 5, the last of sector 0, so distance
    // cannot explain why only one is hurt.
    MonsterLocation* near = Monster(3, 4, 1000);
    MonsterLocation* across = Monster(3, 6, 1000);  // sector 1, one column away
    Spell bomb = Kind(ArtefactPower::p10_hitMonstersAround);
    Location* t = SpellTile(3, 5, bomb);
    t->FireSpell();
    Run(0.2f);
    EXPECT_LT(near->monsterHP, 1000);
    EXPECT_EQ(across->monsterHP, 1000);
    EXPECT_EQ(t->contains, C::nothing);
}

TEST_F(SpellsTest, RageAddsHalfTheStrengthOnceAndGreatRageOnlyLengthensIt) {
    player->strength = 30;
    Spell rage = Kind(ArtefactPower::spell_rage1), great = Kind(ArtefactPower::spell_rage2);
    SpellTile(2, 2, rage)->FireSpell();
    EXPECT_EQ(player->rage1(), 10);
    EXPECT_EQ(player->strength, 45);
    EXPECT_NE(LastMessage().find("10 turns"), std::string::npos) << LastMessage();
    // The second cast takes the turns from 10 to 20 but adds no strength: 30 + 15 stays 45.
    // Setting the turns to 0 must then take the same 15 away again.
    SpellTile(2, 3, great)->FireSpell();
    EXPECT_EQ(player->rage1(), 20);
    EXPECT_EQ(player->strength, 45);
    player->SetRage1(0);
    EXPECT_EQ(player->strength, 30);
}

TEST_F(SpellsTest, FrostArmourAbsorbsBlowsAndARecastRenewsTheTurnsButNotTheValue) {
    Spell frost = Kind(ArtefactPower::spell_shield1);
    SpellTile(2, 2, frost)->FireSpell();
    EXPECT_EQ(player->shield1(), 15);
    EXPECT_EQ(player->shield1Added, 2);  // the first dungeons absorb 2
    EXPECT_NE(LastMessage().find("2"), std::string::npos) << LastMessage();
    MonsterLocation* m = Monster(4, 4, 50);
    struct Case {
        int strength, lost;
    };
    // With 2 absorbed, a blow of 7 costs 5, while blows of 2 and 1 would cost nothing and are
    // raised to 1.
    for (const Case c : {Case{7, 5}, Case{2, 1}, Case{1, 1}}) {  // never less than 1
        m->monsterStrength = c.strength;
        const int before = player->HP;
        player->WasHit(m, nullptr);
        Run(0.3f);
        EXPECT_EQ(before - player->HP, c.lost) << c.strength;
    }
    // Both values are set apart from what the spell gives, so the recast shows which one it
    // renews: 4 turns become 15, and 3 stays instead of falling to 2.
    player->SetShield1(4);
    player->shield1Added = 3;
    SpellTile(2, 3, frost)->FireSpell();
    EXPECT_EQ(player->shield1(), 15);
    EXPECT_EQ(player->shield1Added, 3);
}

TEST_F(SpellsTest, ThePoisonCloudTakesSixToNinePercentLeavesTheTrapAndCanKill) {
    // The cloud's percentage is taken from this 200 and not from the 1000 the player has: 6 to 9 %
    // of 200 is 12 to 18, where 1000 would give 60 to 90.
    Globals::playerStats.HP.at(0) = 200;
    Spell cloud = Kind(ArtefactPower::malus01_poisonCloud);
    ASSERT_EQ(korvun::ObjectLinks::instance->TrapSprite.name, "art:skull-and-crossbones");
    // The loss varies, so it is sampled six times, each on a fresh tile and from full hit points.
    for (int i = 0; i < 6; ++i) {
        player->HP = 1000;
        Location* t = SpellTile(2, i, cloud);
        t->FireSpell();
        Run(0.3f);
        EXPECT_GE(1000 - player->HP, 12);
        EXPECT_LE(1000 - player->HP, 18);
        EXPECT_TRUE(t->BonesSprite->enabled());
        EXPECT_EQ(t->BonesSprite->sprite().name, korvun::ObjectLinks::instance->TrapSprite.name);
        EXPECT_EQ(t->contains, C::nothing);
    }
    EXPECT_FALSE(korvun::FightManager::instance->showingGameOver);
    // Even the smallest loss of 12 exceeds 5, so death is certain, and the hit points must stop at
    // 0.
    player->HP = 5;
    SpellTile(3, 3, cloud)->FireSpell();
    Run(0.3f);
    EXPECT_EQ(player->HP, 0);
    EXPECT_TRUE(korvun::FightManager::instance->showingGameOver);
}

TEST_F(SpellsTest, HitAllByPowerPoisonTakesAboutItsStrengthAndAtLeastOnePoint) {
    korvun::Artefact poison, mass, other;
    poison.artefactPower = ArtefactPower::p4_poison;
    poison.strength = 1;
    mass.artefactPower = ArtefactPower::p15_massAttack;
    mass.strength = 10;
    other.artefactPower = ArtefactPower::p1_criticalStrike;
    MonsterLocation* big = Monster(2, 2, 400);
    Monster(2, 4, 400);  // not poisoned
    Monster(5, 1, 100, false);  // hidden: never hit
    big->SetPoisoned(true);
    At(5, 1)->monsterLocation->SetPoisoned(true);
    am->HitAllMOnsters(0, &poison);  // 1 on 400 rounds to 0 % and still takes 1
    Run(0.2f);
    EXPECT_EQ(Lost(2, 2, 400), 1);
    EXPECT_EQ(Lost(2, 4, 400), 0);
    am->HitAllMOnsters(0, &mass);  // R(2.5) + 1 = 3 % of 400
    Run(0.2f);
    EXPECT_EQ(Lost(2, 2, 400), 13);
    EXPECT_EQ(Lost(2, 4, 400), 12);
    am->HitAllMOnsters(0, &other);
    // The share is of full hit points, not of those left: 12 + 100 = 112, whereas a quarter of the
    // remaining 388 would give 109. The sum also shows that the critical strike artefact before it
    // did nothing.
    am->HitAllMOnsters(25, nullptr);  // a quarter of each
    Run(0.2f);
    EXPECT_EQ(Lost(2, 4, 400), 112);
    EXPECT_EQ(Lost(5, 1, 100), 0);
}

TEST_F(SpellsTest, HitInLineTakesTheRowAndTheColumnButNotTheTileItself) {
    // The blow starts from 3,2. Two monsters share its row, two its column, one stands on the tile
    // itself and one is diagonal to it.
    for (auto [r, c] : {std::pair{3, 0}, {3, 5}, {0, 2}, {6, 2}, {3, 2}, {4, 3}}) Monster(r, c, 100);
    am->HitMonstersInLine(At(3, 2), nullptr, 30);
    Run(0.2f);
    EXPECT_EQ(Lost(3, 0, 100), 30);
    EXPECT_EQ(Lost(3, 5, 100), 30);
    EXPECT_EQ(Lost(0, 2, 100), 30);
    EXPECT_EQ(Lost(6, 2, 100), 30);
    EXPECT_EQ(Lost(3, 2, 100), 0);
    EXPECT_EQ(Lost(4, 3, 100), 0);
}

TEST_F(SpellsTest, ChangeAllStunsDrainsAndCountsDownOnlyShownMonsters) {
    korvun::Artefact drain;
    drain.strength = 4;
    MonsterLocation* a = Monster(2, 2, 50);
    MonsterLocation* b = Monster(2, 4, 50);
    MonsterLocation* hidden = Monster(5, 5, 50, false);
    a->monsterStrength = 10;
    b->monsterStrength = 3;
    b->SetStunnedFor(1);
    // The second argument picks the action: 3 stuns, 1 counts a stun down by one turn, 2 drains
    // the artefact's strength. Draining 4 takes 10 to 6, and 3 would fall to -1 but stops at 1.
    am->DoSomethingWithAllEnemies(&drain, 3, nullptr);  // mass stun: only who is not stunned
    EXPECT_EQ(a->stunnedFor(), 2);
    EXPECT_EQ(b->stunnedFor(), 1);
    EXPECT_EQ(hidden->stunnedFor(), 0);
    am->DoSomethingWithAllEnemies(&drain, 1, nullptr);
    EXPECT_EQ(a->stunnedFor(), 1);
    EXPECT_EQ(b->stunnedFor(), 0);
    am->DoSomethingWithAllEnemies(&drain, 2, nullptr);
    EXPECT_EQ(a->monsterStrength, 6);
    EXPECT_EQ(b->monsterStrength, 1);  // never below 1
}

TEST_F(SpellsTest, TargetsAreShownMonstersOtherThanTheExcludedOneAndNeverRepeat) {
    MonsterLocation* fought = Monster(1, 1, 50);
    MonsterLocation* a = Monster(2, 4, 50);
    MonsterLocation* b = Monster(6, 0, 50);
    Monster(4, 4, 50, false);
    Monster(3, 7, 50);  // sector 1
    for (int i = 0; i < 30; ++i) {
        // m3 starts as a real monster to prove that a place without a target is cleared to null.
        // Only a and b qualify, and comparing sets accepts either order but fails if one is picked
        // twice.
        MonsterLocation *m1 = nullptr, *m2 = nullptr, *m3 = fought;
        am->FindMonstersForSpell01(fought, m1, m2, m3);
        EXPECT_EQ(std::set<MonsterLocation*>({m1, m2}), std::set<MonsterLocation*>({a, b}));
        EXPECT_EQ(m3, nullptr);
    }
    MonsterLocation* c = Monster(5, 5, 50);
    MonsterLocation* d = Monster(0, 3, 50);
    std::set<MonsterLocation*> picked;
    for (int i = 0; i < 60; ++i) {
        MonsterLocation *m1 = nullptr, *m2 = nullptr, *m3 = nullptr;
        am->FindMonstersForSpell01(nullptr, m1, m2, m3);
        ASSERT_TRUE(m1 && m2 && m3);
        EXPECT_EQ(std::set<MonsterLocation*>({m1, m2, m3}).size(), 3u);
        picked.insert({m1, m2, m3});
    }
    EXPECT_EQ(picked, std::set<MonsterLocation*>({fought, a, b, c, d}));  // the random start reaches all
}

TEST_F(SpellsTest, ShowingHiddenEnemiesTouchesOnlyTheHiddenMonstersOfTheSectorInView) {
    MonsterLocation* hidden = Monster(2, 2, 50, false);
    MonsterLocation* shown = Monster(4, 4, 50);
    MonsterLocation* elsewhere = Monster(2, 8, 50, false);  // sector 1
    // Both figures are switched off by hand first, so one found active afterwards can only have
    // been switched on by the call.
    for (MonsterLocation* m : {hidden, elsewhere}) m->monster->gameObject()->SetActive(false);
    shown->statsRoot->SetActive(true);
    am->ShowHideEnemies(true);
    EXPECT_TRUE(hidden->monster->gameObject()->activeSelf());
    EXPECT_FALSE(hidden->statsRoot->activeSelf());  // a shadow: no numbers
    EXPECT_FALSE(elsewhere->monster->gameObject()->activeSelf());
    EXPECT_TRUE(shown->statsRoot->activeSelf());
}

// The spell catalogue and the areas' tables report every fault with file and path.
TEST(SpellCatalogueTest, FaultsAreReportedWithTheirPathAndTheRestIsRead) {
    korvun::SpellCatalogue spells;
    eng::DataReport report;
    // One entry is read in spite of a bad colour and speed, one repeats an id, one has a power
    // that is refused for spells and one has no id. The checks below show that the first "bomb"
    // wins over its duplicate and that the faulty effect still keeps its count of 3.
    spells.Read(eng::DataReader("spells.json", R"({"trapPicture": "art:skull", "spells": [
        {"id": "bomb", "power": "p10_hitMonstersAround", "picture": "art:bomb",
         "effects": [{"color": "red", "speed": [5, 1], "count": 3}]},
        {"id": "bomb", "power": "spell_rage1", "picture": "art:x"},
        {"id": "odd", "power": "p1_criticalStrike", "picture": "art:x"},
        {"power": "spell_rage1", "picture": "art:x"}]})", report));
    std::string text;
    for (const std::string& line : report.lines()) text += line + "\n";
    for (const char* line : {"spells.json: spells[0].effects[0].color", "spells.json: spells[0].effects[0].speed",
                             "spells.json: spells[1].id", "spells.json: spells[2].power", "spells.json: spells[3].id"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ASSERT_NE(spells.Find("bomb"), nullptr);
    EXPECT_EQ(spells.Find("bomb")->spellPower, ArtefactPower::p10_hitMonstersAround);
    EXPECT_EQ(spells.Find("bomb")->bursts.at(0).count, 3);
    EXPECT_EQ(spells.Find("odd")->spellPower, ArtefactPower::none);  // kept, so the areas naming it say no more
    EXPECT_EQ(spells.trapSprite.name, "art:skull");
}

}  // namespace
