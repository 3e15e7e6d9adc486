/*
 * Generates dungeon floors from fixed seeds and checks the rules the result must keep: sectors,
 * doors, keys, exits, monster counts, tile locks and weighted draws. The fixture starts a whole
 * game session; a test then chooses a dungeon with Select and builds a floor with Play, which
 * seeds the random stream first. Both work through the statics of Globals, so Select has to come
 * before Play. The checks read the outcome from those statics and from the tile grid of the area
 * manager. Several tests repeat this over many seeds within one session, so they also show that
 * one floor leaves nothing wrong behind for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/time/Random.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/combat/Encounter.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::Key;
using korvun::Location;
using korvun::Sector;
using testing_support::TempDir;
using Contains = Location::Contains;
using Type = Location::Type;

// Seeds run from 0 to 299. Two tests also demand that each sector count and each row of the key
// table turns up among them, so a much smaller number could fail without a rule being broken.
constexpr int kFloors = 300;

struct GenerationTest : ::testing::Test {
    // Declared before the session, so it is destroyed after it: the directory outlives the game
    // that was given it.
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    // Borrowed from the running session and not freed here.
    korvun::AreaManager* am = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        // The singletons used from here on, AreaManager and MainMenu, are read only after the
        // session has made one step.
        game->Step();
        am = korvun::AreaManager::instance;
        // Tests that do not call Select themselves play this floor: first hero area, third
        // dungeon, floor 1.
        Select(1, 3, 1);
    }
    // Hero area (1 to 4), dungeon number and floor.
    void Select(int areaIndex, int dungeon, int floor) {
        // Areas and dungeons count from 1 but the containers from 0: Select(1, 3, 1) takes
        // menuAreas[0] and LocationDefinitions[2]. A number out of range makes at() throw instead
        // of reading past the end.
        Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas.at(static_cast<size_t>(areaIndex - 1));
        Globals::playerStats.selectedChar = areaIndex;
        Globals::actualDungeon = dungeon;
        // area() follows actualMenuArea, so this must stay below the line that sets it, or the
        // definition would come from the area selected before.
        Globals::ActualLocationDef = &area()->LocationDefinitions.at(static_cast<size_t>(dungeon - 1));
        Globals::actualDungeonFloor = floor;
    }
    korvun::Area* area() const { return Globals::actualMenuArea->area; }
    Sector* S(int i) const { return Globals::Sectors.at(static_cast<size_t>(i)); }
    void Play(uint64_t seed) {
        // Seeding right before generation keeps the draws of earlier floors from shifting this
        // one.
        eng::Random::Seed(seed);
        am->PlayDungeon();
    }
    // Walks the whole grid and keeps the tiles with this sector index, in grid order. An index
    // that no tile has gives an empty list.
    std::vector<Location*> TilesOf(int sector) const {
        std::vector<Location*> out;
        for (auto& row : am->hexaTiles)
            for (Location* t : row)
                if (t->Sector == sector) out.push_back(t);
        return out;
    }
    // Tiles store their row in the whole grid; the remainder is the row inside their own sector.
    // Row 0 is where the entrance lies and RowsInArea - 1 is the wall row.
    int RowIn(const Location* t) const { return t->row % am->RowsInArea; }
    int ColumnIn(const Location* t) const { return t->column % am->CollumnsInArea; }
    // The sector whose monster carries the key, or -1.
    int SectorCarrying(const Key* key) const {
        // Only a tile that contains a monster is asked for its key, so a key held anywhere else
        // gives -1. The first match in grid order wins.
        for (auto& row : am->hexaTiles)
            for (Location* t : row)
                if (t->contains == Contains::monster && t->monsterLocation->HoldsKey == key) return t->Sector;
        return -1;
    }
};

// What a tile, the hero or a window looks like draws from the looks' stream only: a picture or a
// turn may change without moving the draws that decide the game.
TEST_F(GenerationTest, LooksLeaveTheRulesStreamAlone) {
    Play(5);
    // The loop keeps the last match. Which tile it is does not matter, only that it is a floor
    // tile with nothing on it.
    Location* empty = nullptr;
    for (Location* t : TilesOf(Globals::ActualSector->Index))
        if (t->type == Type::active && t->contains == Contains::nothing) empty = t;
    ASSERT_NE(empty, nullptr);
    korvun::Player* hero = korvun::Player::instance;
    ASSERT_NE(hero, nullptr);
    const std::pair<const char*, std::function<void()>> looks[] = {
        // An empty tile draws only its stone picture and its quarter turn.
        {"an empty tile's picture and turn", [&] { empty->Generate(area(), true); }},
        // Hit down to a tenth of its hit points, the hero flashes red at a random angle.
        {"the low-health flash", [&] {
             hero->initialHP = 100;
             // With 100 initial hit points, a hit of 1 from 11 leaves 10, just the tenth named
             // above.
             hero->HP = 11;
             hero->HitPlayer(1, nullptr, false, nullptr);
             // Running the session for a moment makes draws in later frames count too, not only
             // those inside HitPlayer.
             testing_support::StepSeconds(*game, 0.2f);
         }},
    };
    for (const auto& [what, look] : looks) {
        SCOPED_TRACE(what);
        // The first value after seed 31 is the reference. After seeding again and running the
        // look, the next value must be that same one; had the look taken even one draw from this
        // stream, the second value would come out instead.
        eng::Random::Seed(31);
        const float expected = eng::Random::value();
        eng::Random::Seed(31);
        look();
        EXPECT_EQ(eng::Random::value(), expected);
    }
}

TEST_F(GenerationTest, LayoutInvariantsHoldOnEveryFloor) {
    // Gathers the counts seen, so that the last check can prove the seeds covered one, two and
    // three sectors. Without it, the door checks could pass without a door ever being made.
    std::set<int> sectorCounts;
    for (int i = 0; i < kFloors; ++i) {
        Play(static_cast<uint64_t>(i));
        SCOPED_TRACE("seed " + std::to_string(i));
        const int n = Globals::NumberOfActualSectors;
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        sectorCounts.insert(n);

        const Location* entrance = Globals::EntranceLocation;
        // ASSERT ends the test where the next lines would follow a null pointer; the EXPECT checks
        // let the rest of the floor report as well.
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->contains, Contains::first);
        EXPECT_EQ(entrance->Sector, Globals::EntranceSector->Index);
        EXPECT_EQ(RowIn(entrance), 0);
        // The entrance keeps off the first and last column, which is where the doors between
        // sectors stand.
        EXPECT_GE(ColumnIn(entrance), 1);
        EXPECT_LE(ColumnIn(entrance), am->CollumnsInArea - 2);
        EXPECT_LT(Globals::EntranceSector->Index, n);

        const Location* exit = Globals::ExitLocation;
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->contains, Contains::stairsOrChest);
        // Floor 1 is not the last floor of this dungeon, so the exit is in the wall row here.
        // ExitByFloorKind covers the exits on inner tiles.
        EXPECT_EQ(exit->type, Type::upperWall);
        EXPECT_GE(ColumnIn(exit), 1);
        EXPECT_LE(ColumnIn(exit), am->CollumnsInArea - 2);
        EXPECT_LT(Globals::ExitSector->Index, n);
        if (n == 1) {
            EXPECT_EQ(Globals::ExitSector, Globals::EntranceSector);
        }

        // These two are counted over the whole floor, so they live outside the sector loop, unlike
        // the monster count.
        int encounters = 0, imps = 0;
        // Nine sectors are visited although at most three are in use, so tiles still active in an
        // unused sector are noticed.
        for (int s = 0; s < 9; ++s) {
            const Sector* sector = S(s);
            int monsters = 0;
            for (const Location* t : TilesOf(s)) {
                if (s >= n) {
                    EXPECT_EQ(t->type, Type::nonActive);
                    continue;
                }
                // The top row of a used sector is wall from side to side, and all rows below it
                // are floor.
                EXPECT_EQ(t->type, RowIn(t) == am->RowsInArea - 1 ? Type::upperWall : Type::active);
                if (t->contains == Contains::monster) ++monsters;
                if (t->contains == Contains::watchAd) ++imps;
                if (t->contains == Contains::specialEncounter) {
                    ++encounters;
                    EXPECT_NE(t->row, 0);
                }
                if (t->contains == Contains::treasure) {
                    ASSERT_NE(t->treasure, nullptr);
                    ASSERT_NE(t->locTreasureImage, nullptr);
                    EXPECT_TRUE(t->locTreasureImage->assigned());
                }
                if (t->contains == Contains::localDoorLeft || t->contains == Contains::localDoorRight) {
                    EXPECT_NE(RowIn(t), 0);
                    EXPECT_NE(RowIn(t), am->RowsInArea - 1);
                }
            }
            if (s < n) {
                // A used sector needs a monster because each one hands out a key, as the key table
                // further down shows, and a monster carries it. The sector's own counter must
                // agree with the tiles.
                EXPECT_GE(monsters, 1) << "sector " << s;
                EXPECT_EQ(sector->MonstersInSector, monsters) << "sector " << s;
            }
            // Doors join neighbours only, and face each other on one row.
            const bool right = s + 1 < n, left = s >= 1 && s < n;
            // With three sectors, sector 0 has only a right door, sector 1 has both, sector 2 only
            // a left one, and sectors 3 to 8 have none. Comparing both ways also notices a door
            // pointer that stayed from an earlier, larger floor.
            ASSERT_EQ(sector->DoorRight != nullptr, right) << "sector " << s;
            ASSERT_EQ(sector->DoorLeft != nullptr, left) << "sector " << s;
            if (right) {
                const Location* a = sector->DoorRight;
                const Location* b = S(s + 1)->DoorLeft;
                EXPECT_EQ(a->contains, Contains::localDoorRight);
                EXPECT_EQ(b->contains, Contains::localDoorLeft);
                EXPECT_EQ(a->row, b->row);
                EXPECT_EQ(ColumnIn(a), am->CollumnsInArea - 1);
                EXPECT_EQ(ColumnIn(b), 0);
            }
        }
        EXPECT_LE(encounters, 1);
        EXPECT_EQ(imps, 0);  // no advert service is ready
    }
    EXPECT_EQ(sectorCounts, (std::set<int>{1, 2, 3}));
}

// Which sector's monster carries the key to which door or exit, by sectors and entrance.
TEST_F(GenerationTest, KeysFollowTheTableForEverySectorCountAndEntrance) {
    using DoorOf = std::function<Location*()>;
    // The door is a function, not a pointer, because the table is built once while the doors are
    // set anew by each Play. It is looked up when a floor is checked.
    struct Assignment {
        int keySector;
        DoorOf door;
    };
    auto exitDoor = [] { return Globals::ExitLocation; };
    auto right = [this](int s) { return DoorOf([this, s] { return S(s)->DoorRight; }); };
    auto left = [this](int s) { return DoorOf([this, s] { return S(s)->DoorLeft; }); };
    struct Case {
        int sectors, entrance;
        std::vector<Assignment> keys;
    };
    // Each row lets the hero reach a key before its lock. In {2, 0}, the hero enters sector 0,
    // whose monster has the key to the right door; behind it, the monster of sector 1 has the exit
    // key. The listed door is the one on the side the hero comes from. A middle entrance has two
    // rows, one going left first and one going right first.
    const std::vector<Case> table = {
        {1, 0, {{0, exitDoor}}},
        {2, 0, {{1, exitDoor}, {0, right(0)}}},
        {2, 1, {{0, exitDoor}, {1, left(1)}}},
        {3, 0, {{0, right(0)}, {1, right(1)}, {2, exitDoor}}},
        {3, 2, {{2, left(2)}, {1, left(1)}, {0, exitDoor}}},
        {3, 1, {{1, left(1)}, {0, right(1)}, {2, exitDoor}}},
        {3, 1, {{1, right(1)}, {2, left(1)}, {0, exitDoor}}},
    };
    // Counts the floors that matched each row, so the final loop can show that no row is left
    // untried.
    std::vector<int> seen(table.size(), 0);
    for (int i = 0; i < kFloors; ++i) {
        Play(static_cast<uint64_t>(i));
        SCOPED_TRACE("seed " + std::to_string(i));
        bool matched = false;
        for (size_t c = 0; c < table.size() && !matched; ++c) {
            const Case& row = table[c];
            // Three sectors with entrance 1 fit two rows, so a row whose keys do not match only
            // moves the search on. It stops at the first full match, and a floor is counted once.
            if (row.sectors != Globals::NumberOfActualSectors || row.entrance != Globals::EntranceSector->Index) continue;
            bool all = true;
            for (const Assignment& a : row.keys) {
                Location* door = a.door();
                const Key* key = door ? door->KeyThatUlocksMe : nullptr;
                // The link must hold both ways: the door names the key and the key names the door.
                // The chain stops at the first false part, so a missing door or key fails the row
                // and is not dereferenced.
                all = all && key && key->assigned && key->unlocksLocation == door && SectorCarrying(key) == a.keySector;
            }
            if (all) {
                matched = true;
                ++seen[c];
            }
        }
        EXPECT_TRUE(matched) << Globals::NumberOfActualSectors << " sectors, entrance " << Globals::EntranceSector->Index;
        // Only the listed doors get keys.
        int assigned = 0;
        for (auto* pool : {&am->LocalKeysCollection, &am->ExitKeysCollection})
            for (const Key* k : *pool) assigned += k->assigned;
        // Sectors in a line need one key for each step to the next and one for the exit. Three
        // sectors take two local keys and one exit key, three in all.
        EXPECT_EQ(assigned, Globals::NumberOfActualSectors);
    }
    for (size_t c = 0; c < table.size(); ++c) EXPECT_GT(seen[c], 0) << "table row " << c;
}

TEST_F(GenerationTest, SectorCountRules) {
    struct Case {
        int area, dungeon;
        bool testMode;
        std::set<int> counts;
    };
    // The sets are compared whole: the 100 seeds must give each listed count at least once and no
    // other. Dungeon 1 of area 1 has two sectors on each floor, the same dungeon in area 2 has one
    // to three, and test mode brings either kind down to one.
    for (const Case& c : {Case{1, 1, false, {2}}, Case{2, 1, false, {1, 2, 3}}, Case{1, 1, true, {1}}, Case{3, 5, true, {1}}}) {
        Globals::TestMode = c.testMode;
        Select(c.area, c.dungeon, 1);
        std::set<int> counts;
        for (int i = 0; i < 100; ++i) {
            Play(static_cast<uint64_t>(i));
            counts.insert(Globals::NumberOfActualSectors);
        }
        EXPECT_EQ(counts, c.counts) << "area " << c.area << " dungeon " << c.dungeon << " test mode " << c.testMode;
        // Test mode also cuts the dungeon to a single floor, so Floors() depends on the flag and
        // not on the definition alone.
        if (c.testMode) {
            EXPECT_EQ(Globals::ActualLocationDef->Floors(), 1);
        }
    }
}

// The exit by floor kind: stairs, top-row story chest, boss on an inner tile, or the unguarded chest.
TEST_F(GenerationTest, ExitByFloorKind) {
    korvun::Monster dummyBoss;
    enum class Exit { stairs, storyChest, boss, plainChest };
    struct Case {
        const char* name;
        bool bosses, finished, endless, lastFloor;
        Exit expected;
    };
    // A boss needs four things at once: a last floor, a boss in the definition, a dungeon not yet
    // finished, and no endless mode. Take away the boss and the story chest stands there; finish
    // the dungeon and the plain chest does. The endless row has the last floor's number and still
    // gets stairs.
    const Case cases[] = {
        {"middle floor", true, false, false, false, Exit::stairs},
        {"last floor, no bosses", false, false, false, true, Exit::storyChest},
        {"last floor, boss, not finished", true, false, false, true, Exit::boss},
        {"last floor, boss, finished", true, true, false, true, Exit::plainChest},
        {"endless, floor equal to Floors", true, false, true, true, Exit::stairs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(1, 3, 1);
        korvun::LocationDef* def = Globals::ActualLocationDef;
        // The definition is changed in place and shared by all rows, so bosses from the catalogue
        // or the row before must go first.
        def->BossMonsters.clear();
        if (c.bosses) def->BossMonsters.push_back(&dummyBoss);
        Globals::infiniteDungeon = c.endless;
        Globals::actualDungeonFloor = c.lastFloor ? def->Floors() : 1;
        // Dungeon 3 is selected, so 3 counts it as finished and 2 does not.
        Globals::playerStats.finishedDungeon[0] = c.finished ? 3 : 2;
        for (int i = 0; i < 60; ++i) {
            Play(static_cast<uint64_t>(i));
            const Location* exit = Globals::ExitLocation;
            // The row splits the four kinds in two: stairs and story chest are in the wall row,
            // boss and plain chest on inner tiles.
            const bool topRow = RowIn(exit) == am->RowsInArea - 1;
            EXPECT_GE(ColumnIn(exit), 1);
            EXPECT_LE(ColumnIn(exit), am->CollumnsInArea - 2);
            int exitKeys = 0;
            for (const Key* k : am->ExitKeysCollection) exitKeys += k->assigned;
            switch (c.expected) {
                case Exit::stairs:
                    EXPECT_TRUE(topRow);
                    EXPECT_EQ(exit->contains, Contains::stairsOrChest);
                    EXPECT_EQ(exit->locationSprite, area()->stairsDownLocked);
                    EXPECT_EQ(exit->locTreasureImage, nullptr);
                    EXPECT_EQ(exitKeys, 1);
                    break;
                case Exit::storyChest:
                    EXPECT_TRUE(topRow);
                    EXPECT_TRUE(exit->DialogStarter);
                    ASSERT_NE(exit->treasure, nullptr);
                    EXPECT_EQ(exit->treasure->treasureType, korvun::Treasure::TreasureType::chest);
                    ASSERT_NE(exit->locTreasureImage, nullptr);
                    EXPECT_EQ(exit->locTreasureImage->imageRenderer->sprite(), def->mainStoryImageLocked);
                    EXPECT_EQ(exitKeys, 1);
                    break;
                case Exit::boss:
                    EXPECT_FALSE(topRow);
                    // Together with the check above, this keeps the boss off both the wall row and
                    // the entrance row.
                    EXPECT_GE(RowIn(exit), 1);
                    EXPECT_EQ(exit->contains, Contains::monster);
                    EXPECT_TRUE(exit->monsterLocation->boss);
                    // The boss stands on the exit tile itself and no exit key is given out; the
                    // other three kinds use exactly one.
                    EXPECT_EQ(exitKeys, 0);
                    break;
                case Exit::plainChest:
                    EXPECT_FALSE(topRow);
                    EXPECT_GE(RowIn(exit), 1);
                    // Stairs have this same value. The treasure tells the chest from stairs, and
                    // the missing DialogStarter tells it from the story chest.
                    EXPECT_EQ(exit->contains, Contains::stairsOrChest);
                    EXPECT_FALSE(exit->DialogStarter);
                    ASSERT_NE(exit->treasure, nullptr);
                    EXPECT_EQ(exit->treasure->treasureType, korvun::Treasure::TreasureType::chest);
                    EXPECT_EQ(exitKeys, 1);
                    break;
            }
        }
    }
    Globals::infiniteDungeon = false;
}

TEST_F(GenerationTest, ASectorWithoutMonstersGetsExactlyOne) {
    // With no weight, no tile draws a monster, so the only ones left are those generation puts in
    // by force.
    area()->weightMonster = 0;
    for (int i = 0; i < 50; ++i) {
        // Cleared for each floor, so the check after Play sees only what this floor added.
        Globals::monstersTotal = 0;
        Play(static_cast<uint64_t>(i));
        for (int s = 0; s < Globals::NumberOfActualSectors; ++s) {
            int monsters = 0;
            for (const Location* t : TilesOf(s)) {
                if (t->contains != Contains::monster) continue;
                ++monsters;
                // A forced monster must not land in the wall row either.
                EXPECT_NE(RowIn(t), am->RowsInArea - 1);
            }
            EXPECT_EQ(monsters, 1) << "seed " << i << " sector " << s;
        }
        // This total does include the forced monsters: three sectors give 3 here, while
        // monstersTotal stays at 0.
        EXPECT_EQ(am->TotalMonstersInDungeon(), Globals::NumberOfActualSectors);
        EXPECT_EQ(Globals::monstersTotal, 0);  // the forced monsters are not counted there
    }
}

TEST_F(GenerationTest, LocksNestAndNeverTouchShownTiles) {
    Play(5);
    Location* t = nullptr;
    for (Location* c : TilesOf(Globals::EntranceSector->Index))
        if (c->type == Type::active && c->state == Location::State::hidden && c->contains == Contains::nothing) t = c;
    ASSERT_NE(t, nullptr);
    struct Case {
        Location::State before;
        bool interactable;
    };
    // Two different starting states show that unlocking brings back what was there before, not one
    // fixed state.
    for (Case c : {Case{Location::State::hidden, false}, Case{Location::State::enabled, true}}) {
        t->state = c.before;
        t->interactable = c.interactable;
        // The count goes to 2, and only the unlock that brings it back to 0 restores the tile. The
        // second lock must not store "locked" as the state to return to, or the tile would never
        // open again.
        t->LockLoc();
        t->LockLoc();
        EXPECT_EQ(t->state, Location::State::locked);
        EXPECT_FALSE(t->interactable);
        EXPECT_TRUE(t->lockImage->activeSelf());
        t->UnlockLoc();
        EXPECT_EQ(t->state, Location::State::locked);  // the second monster still stands
        t->UnlockLoc();
        EXPECT_EQ(t->state, c.before);
        EXPECT_EQ(t->interactable, c.interactable);
        EXPECT_FALSE(t->lockImage->activeSelf());
        t->UnlockLoc();  // no lock left: nothing happens
        // A count of -1 would swallow the next lock, which would only bring it back to 0.
        EXPECT_EQ(t->locksCount, 0);
        EXPECT_EQ(t->state, c.before);
    }
    // An uncovered tile refuses the lock altogether: neither its state nor its count moves.
    t->state = Location::State::shown;
    t->LockLoc();
    EXPECT_EQ(t->state, Location::State::shown);
    EXPECT_EQ(t->locksCount, 0);
    // Tiles of unused sectors are never locked.
    Location* unused = am->FindLocation(20, 17);
    // Guards the fixed coordinates: with another grid size this tile could fall into a used
    // sector, and the check below would mean something else.
    ASSERT_EQ(unused->type, Type::nonActive);
    unused->LockLoc();
    EXPECT_EQ(unused->locksCount, 0);
}

TEST_F(GenerationTest, ClearKeepsBonesUnlessAsked) {
    Play(2);
    Location* t = am->FindLocation(3, 2);
    for (bool hideBones : {false, true}) {
        // The tile is filled afresh in each round, since the first Clear has already emptied it.
        // The flag decides about the bones alone; contents, locks and pointer input end up the
        // same either way.
        t->BonesSprite->SetEnabled(true);
        t->contains = Contains::monster;
        t->Clear(hideBones);
        EXPECT_EQ(t->BonesSprite->enabled(), !hideBones);
        EXPECT_EQ(t->contains, Contains::nothing);
        EXPECT_EQ(t->locksCount, 0);
        EXPECT_TRUE(t->TileImage->raycastTarget);
    }
}

TEST_F(GenerationTest, WeightedDrawsRespectDungeonAndFloor) {
    korvun::Spell early, late;
    // Equal weights leave only the lowest dungeon to tell the spells apart. In dungeon 3, the one
    // from dungeon 1 may be drawn and the one from dungeon 5 may not; if both could, 50 equal
    // draws in a row would be next to impossible.
    korvun::Area::SpellsInArea spells[] = {{&early, 100, 1}, {&late, 100, 5}};
    std::vector<korvun::Area::SpellsInArea> spellTable(std::begin(spells), std::end(spells));
    Select(1, 3, 1);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(korvun::Area::FindSpellByWeight(spellTable), &early);
    spellTable.pop_back();
    // The one spell left now asks for dungeon 4 while 3 is selected. With no candidate the draw
    // gives null, which callers have to expect.
    spellTable[0].minDungNo = 4;
    EXPECT_EQ(korvun::Area::FindSpellByWeight(spellTable), nullptr);

    using SEType = korvun::SpecialEncounterType;
    korvun::SpecialEncounter quest, toBottom, twoFloors;
    quest.type = SEType::quest;
    toBottom.type = SEType::teleportToBottom;
    twoFloors.type = SEType::teleport2floors;
    // A table with a single entry takes chance out: the draw gives that encounter, or null when a
    // rule shuts it out.
    auto only = [](korvun::SpecialEncounter* se) {
        return std::vector<korvun::Area::SpecialEncountersInArea>{{se, 100, 0}};
    };
    // The teleport to the bottom is drawn on floor 2 of 3, but not on floor 3 and not in endless
    // mode. The one for two floors is refused on floor 1, from where it would reach floor 3, the
    // last; in endless mode floor 3 allows it.
    struct Case {
        korvun::SpecialEncounter* se;
        int floor;
        bool endless, drawn;
    };
    // Every quest slot busy: no quest giver.
    korvun::LocalQuestManager* quests = korvun::LocalQuestManager::instance;
    ASSERT_NE(quests, nullptr);
    // An empty list would leave nothing to mark as busy, and back() further down would be
    // undefined.
    ASSERT_FALSE(quests->localQuestsInGame.empty());
    for (korvun::LocalQuestInGame* slot : quests->localQuestsInGame) slot->localQuest._active = true;
    // Dungeon 3 has 3 floors.
    for (Case c : {Case{&quest, 1, false, false}, Case{&toBottom, 2, false, true}, Case{&toBottom, 3, false, false},
                   Case{&toBottom, 1, true, false}, Case{&twoFloors, 1, false, false}, Case{&twoFloors, 3, true, true}}) {
        Globals::actualDungeonFloor = c.floor;
        Globals::infiniteDungeon = c.endless;
        EXPECT_EQ(korvun::Area::FindSpecialEncounterByWeight(only(c.se)) != nullptr, c.drawn)
            << static_cast<int>(c.se->type) << " floor " << c.floor << " endless " << c.endless;
    }
    Globals::infiniteDungeon = false;
    // One free slot, here the last in the list, is enough to bring the quest giver back.
    quests->localQuestsInGame.back()->localQuest._active = false;
    EXPECT_NE(korvun::Area::FindSpecialEncounterByWeight(only(&quest)), nullptr) << "a quest slot is free";
}

}  // namespace
