/*
 * Plays through exploring a dungeon floor: revealing tiles, monsters that lock their neighbours,
 * keys and doors, sliding between sectors, and leaving. The fixture replaces the floor with an
 * empty one, on which each test places what it needs through the helpers. Taps are direct calls to
 * LocationClicked, and Run then steps the session far enough for delays, flights and fades to
 * finish. Results are read from the tiles and from Globals, which holds the sectors, the current
 * sector and the picked keys that wait for their door.
 */
#include <gtest/gtest.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/flow/Fader.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"
#include "HandLaidFloor.h"
#include "TestSupport.h"

namespace {

using korvun::AreaManager;
using korvun::Globals;
using korvun::Key;
using korvun::KeyState;
using korvun::Location;
using C = korvun::Location::Contains;
using S = korvun::Location::State;
using testing_support::TempDir;

// The game scene with a hand-laid floor of two sectors (0 and 1) of empty hidden tiles.
struct ExplorationTest : ::testing::Test {
    // Declared before game so that it is destroyed after it, since the session is set up on this
    // directory.
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    AreaManager* am = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        game->Step();
        am = AreaManager::instance;
        testing_support::ChooseDungeonOne();
        Run(1.1f);  // the grid hides itself after its first second
        Lay();
    }
    void Lay() { testing_support::LayEmptyFloor(am); }
    Location* At(int r, int c) { return am->FindLocation(r, c); }
    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    // One exchange of blows with a hero who survives it and kills with his blow.
    void Kill(Location* t) {
        korvun::Player::instance->HP = 100000;
        korvun::Player::instance->strength = 100000;
        // The monster has to be revealed before this tap, which is why callers run Reveal first.
        // The raised health and strength are not put back afterwards.
        t->LocationClicked();
        Run(1.2f);  // the blows, then the drop shows again
    }
    // Revealed and tappable, as the reveal leaves it after its delay.
    Location* Reveal(int r, int c) {
        Location* t = At(r, c);
        t->EnableLocation(true);
        // With false, only neighbours in the tile's own sector become reachable. The tile itself
        // is shown at once; the wait that follows is for the delay before it can be tapped.
        am->EvaluateSelectedLocation(t, false);
        Run(0.6f);
        return t;
    }
    Location* Door(int r, int c, C kind) {
        Location* t = At(r, c);
        t->contains = kind;
        // The sector has one pointer for each side, and the door must be entered there as well as
        // on its tile. A kind other than localDoorRight is filed as the left door.
        Globals::Sectors[static_cast<size_t>(t->Sector)]->*(kind == C::localDoorRight ? &korvun::Sector::DoorRight
                                                                                      : &korvun::Sector::DoorLeft) = t;
        return t;
    }
    Key* DoorKey(Location* door) {
        // Takes the first key of the pool each time, so a test can link only one door this way: a
        // second call would move the same key to another door. Key and door point at each other,
        // and both links are set here.
        Key* k = am->LocalKeysCollection.at(0);
        k->unlocksLocation = door;
        k->assigned = true;
        door->KeyThatUlocksMe = k;
        return k;
    }
    Location* KeyOn(int r, int c, Key* k) {
        Location* t = At(r, c);
        t->contains = C::Key;
        t->CreateKey(k);
        return t;
    }
};

TEST_F(ExplorationTest, RevealEnablesHiddenNeighboursOfTheCurrentSectorOnly) {
    struct Case {
        int row, column;
        bool ignoreSector;
        int otherRow, otherColumn;  // a neighbour in sector 1
        S expected;
    };
    for (Case c : {Case{3, 5, false, 3, 6, S::hidden}, Case{3, 5, true, 3, 6, S::enabled}}) {
        // A fresh floor for each case, otherwise neighbours enabled by the first would already be
        // reachable in the second. Column 5 is the last of sector 0 and column 6 the first of
        // sector 1, so the pair straddles the border.
        Lay();
        Location* t = At(c.row, c.column);
        t->EnableLocation(true);
        am->EvaluateSelectedLocation(t, c.ignoreSector);
        EXPECT_EQ(t->state, S::shown);
        EXPECT_EQ(At(c.row + 1, c.column)->state, S::enabled);
        EXPECT_EQ(At(c.row - 1, c.column)->state, S::enabled);
        EXPECT_EQ(At(c.row, c.column - 1)->state, S::enabled);
        EXPECT_EQ(At(c.otherRow, c.otherColumn)->state, c.expected) << c.ignoreSector;
    }
    // A tile of an unused sector is never made reachable.
    Location* edge = At(7, 2);
    edge->EnableLocation(true);
    am->EvaluateSelectedLocation(edge, true);
    EXPECT_EQ(At(8, 2)->state, S::hidden);
}

TEST_F(ExplorationTest, TappingTheEntranceOnlyScrolls) {
    Location* entrance = At(0, 2);
    entrance->contains = C::first;
    entrance->EnableLocation(true);
    am->EvaluateSelectedLocation(entrance, false);
    EXPECT_EQ(entrance->state, S::shown);
    EXPECT_FALSE(entrance->interactable);
    Location* n = At(1, 2);
    // Showing the entrance had made this neighbour reachable. Hiding it again makes a second
    // reveal visible: if the tap evaluated the tile anew, the neighbour would be enabled once
    // more.
    n->state = S::hidden;
    entrance->LocationClicked();
    Run(0.6f);
    EXPECT_EQ(entrance->state, S::shown);
    EXPECT_EQ(entrance->contains, C::first);
    EXPECT_EQ(n->state, S::hidden);
}

TEST_F(ExplorationTest, AShownMonsterLocksItsHiddenNeighboursUntilItDies) {
    Location* m = At(2, 2);
    m->contains = C::monster;
    m->monsterLocation->InitForGame(m, true, false);
    // Gives the lock two kinds of neighbour to deal with: this one is already enabled, while the
    // tile at (3, 2) is still hidden when the monster is revealed. Both must end up locked.
    At(1, 2)->EnableLocation(true);  // reachable before the monster shows
    Reveal(2, 2);
    EXPECT_EQ(At(3, 2)->state, S::locked);
    EXPECT_EQ(At(1, 2)->state, S::locked);
    EXPECT_EQ(At(2, 1)->locksCount, 1);
    // Revealing a tile beside the locked one leaves it locked.
    Reveal(3, 1);
    EXPECT_EQ(At(3, 2)->state, S::locked);
    // A tap on a locked tile has no effect; the same tap after the kill reveals it.
    At(3, 2)->LocationClicked();
    EXPECT_EQ(At(3, 2)->state, S::locked);

    Kill(m);
    EXPECT_EQ(m->contains, C::nothing);
    EXPECT_EQ(Globals::monstersKilled, 1);
    // Back to what the lock interrupted: the reveal had made them reachable just before.
    EXPECT_EQ(At(3, 2)->state, S::enabled);
    EXPECT_TRUE(At(3, 2)->interactable);
    EXPECT_EQ(At(1, 2)->state, S::enabled);
    EXPECT_EQ(At(3, 2)->locksCount, 0);
    At(3, 2)->LocationClicked();
    EXPECT_EQ(At(3, 2)->state, S::shown);
}

TEST_F(ExplorationTest, AMonsterDropsItsKeyWhichCanBePicked) {
    Location* door = Door(3, 5, C::localDoorRight);
    Key* k = DoorKey(door);
    Location* m = At(2, 2);
    m->contains = C::monster;
    m->monsterLocation->InitForGame(m, true, false);
    // The key belongs to the monster at first. Its death moves the key to the tile, which then
    // contains a key and can be tapped a second time to pick it up.
    m->monsterLocation->HoldsKey = k;
    Reveal(2, 2);
    Kill(m);
    EXPECT_EQ(m->contains, C::Key);
    EXPECT_EQ(m->HoldsKey, k);
    EXPECT_EQ(k->keyState, KeyState::found);
    EXPECT_TRUE(k->gameObject()->activeInHierarchy());
    ASSERT_TRUE(m->interactable);
    m->LocationClicked();  // the door is hidden: the key waits
    EXPECT_EQ(k->keyState, KeyState::picked);
    ASSERT_EQ(Globals::PickedKeys.size(), 1u);
    EXPECT_EQ(m->contains, C::nothing);
}

TEST_F(ExplorationTest, AWaitingKeyOpensItsDoorWhenTheSlideIntoItsSectorEnds) {
    Location* right = Door(3, 5, C::localDoorRight);
    right->state = S::shown;
    right->Unlocked = true;
    right->interactable = true;
    Location* left = Door(3, 6, C::localDoorLeft);
    // Being shown is not enough for the key to fly: this door lies in sector 1 while the hero is
    // in sector 0, so the key goes to the holder and waits.
    left->state = S::shown;  // revealed earlier, still closed
    Key* k = DoorKey(left);
    Location* keyTile = KeyOn(1, 1, k);
    keyTile->state = S::shown;
    keyTile->interactable = true;
    keyTile->LocationClicked();
    ASSERT_EQ(Globals::PickedKeys.size(), 1u);
    Run(0.6f);
    EXPECT_EQ(k->gameObject()->parent(), korvun::ObjectLinks::instance->KeyHolder);

    right->LocationClicked();
    // The current sector changes with the tap, but waiting keys are handled only when the slide is
    // over. The key leaves the list as it takes off, and the door unlocks when it lands.
    EXPECT_EQ(Globals::ActualSector->Index, 1);
    EXPECT_EQ(Globals::PickedKeys.size(), 1u);  // still sliding
    Run(0.6f);
    EXPECT_TRUE(Globals::PickedKeys.empty());
    EXPECT_FALSE(left->Unlocked);  // the key is flying to it
    Run(0.8f);
    EXPECT_TRUE(left->Unlocked);
    EXPECT_TRUE(left->interactable);
    EXPECT_EQ(k->keyState, KeyState::hidden);
    EXPECT_FALSE(k->gameObject()->activeSelf());
    EXPECT_EQ(am->ContentRT->localPosition().x, korvun::Calculations::GetSectorPosition(1).x);
}

TEST_F(ExplorationTest, ARightDoorOpensTheFacingDoorAndShowsTheBridge) {
    Location* right = Door(3, 5, C::localDoorRight);
    Location* left = Door(3, 6, C::localDoorLeft);
    Key* k = DoorKey(right);
    right->EnableLocation(true);
    am->EvaluateSelectedLocation(right, false);
    ASSERT_TRUE(right->interactable);
    right->LocationClicked();  // closed: the locked message
    EXPECT_FALSE(right->Unlocked);
    Location* keyTile = KeyOn(1, 1, k);
    keyTile->state = S::shown;
    keyTile->interactable = true;
    keyTile->LocationClicked();  // the door is on screen: the key flies there at once
    EXPECT_TRUE(Globals::PickedKeys.empty());
    // The door cannot be tapped while the key is on its way, and opens only on arrival.
    EXPECT_FALSE(right->interactable);
    Run(1.0f);
    EXPECT_TRUE(right->Unlocked);
    EXPECT_TRUE(left->Unlocked);
    // The facing door was still hidden. Opening this side reveals it from afar and makes its
    // neighbours in sector 1 reachable, so the hero has somewhere to go after crossing.
    EXPECT_EQ(left->state, S::shown);
    EXPECT_EQ(At(2, 6)->state, S::enabled);
    EXPECT_EQ(At(4, 6)->state, S::enabled);
    EXPECT_EQ(At(3, 7)->state, S::enabled);
    EXPECT_TRUE(Globals::Sectors[0]->BridgeToTheRight->gameObject()->activeSelf());
    right->LocationClicked();
    EXPECT_EQ(Globals::ActualSector->Index, 1);
}

TEST_F(ExplorationTest, SkipToNextSectorStaysWithinTheUsedSectorsAndOutOfFights) {
    struct Case {
        int from, direction;
        bool fighting;
        int expected;
    };
    for (Case c : {Case{0, -1, false, 0}, Case{1, 1, false, 1}, Case{0, 1, true, 0}, Case{0, 1, false, 1},
                   Case{1, -1, false, 0}}) {
        Globals::ActualSector = Globals::Sectors[static_cast<size_t>(c.from)];
        korvun::FightManager::instance->fighting = c.fighting;
        am->SkipToNextSector(c.direction);
        EXPECT_EQ(Globals::ActualSector->Index, c.expected) << c.from << " " << c.direction << " " << c.fighting;
        // Lets the slide finish before the next case sets another starting sector.
        Run(0.6f);
    }
}

TEST_F(ExplorationTest, SaveFinishInfoRaisesByOneUpToTheDungeonPlayed) {
    struct Case {
        int finished, dungeon;
        bool lastFloor;
        int expected, stored;
    };
    const int floors = Globals::ActualLocationDef->Floors();
    // Finished 2 and playing 3 rises to 3; replaying 1 leaves 2 but still stores it. The last
    // case, on a floor number past the last, raises the count in memory without writing it, so the
    // lookup falls back to -1.
    for (Case c : {Case{2, 3, true, 3, 3}, Case{2, 1, true, 2, 2}, Case{3, 3, true, 3, 3}, Case{0, 1, false, 1, -1}}) {
        // Removed for each case, so that a value found afterwards was written by this very call.
        korvun::LoadSave::store->DeleteKey("LocationsFinished0");
        Globals::playerStats.selectedChar = 1;
        Globals::playerStats.finishedDungeon[0] = c.finished;
        Globals::actualDungeon = c.dungeon;
        Globals::actualDungeonFloor = c.lastFloor ? floors : floors + 1;
        am->SaveFinishInfo();
        EXPECT_EQ(Globals::playerStats.finishedDungeon[0], c.expected);
        EXPECT_EQ(korvun::LoadSave::GetInt("LocationsFinished0", -1), c.stored);
    }
}

TEST_F(ExplorationTest, FloorFadesAQuarterSecondEachWayLeavingHalfASecond) {
    korvun::Fader* f = am->fader;
    am->NextDungeonFloor();
    EXPECT_EQ(f->dur, 0.25f);
    EXPECT_EQ(f->endAlpha, 1.0f);
    // Past the quarter second of fading out, so the floor has changed and the fade back has begun.
    // The durations and alphas can be compared exactly because 0.25, 0.5 and 1 have exact binary
    // values.
    Run(0.4f);
    EXPECT_EQ(Globals::actualDungeonFloor, 2);
    EXPECT_EQ(f->dur, 0.25f);
    EXPECT_EQ(f->startAlpha, 1.0f);
    EXPECT_EQ(f->endAlpha, 0.0f);

    am->LeaveDungeon();
    EXPECT_EQ(f->dur, 0.5f);
    EXPECT_EQ(f->endAlpha, 1.0f);
    Run(0.6f);
    EXPECT_EQ(f->dur, 0.5f);
    EXPECT_EQ(f->startAlpha, 1.0f);
    EXPECT_EQ(f->endAlpha, 0.0f);
}

TEST_F(ExplorationTest, AfterLeavingTheGridIsHiddenAndNoKeyIsActive) {
    Key* k = DoorKey(Door(3, 5, C::localDoorRight));
    KeyOn(1, 1, k);
    // Added by hand to stand for a key that is still waiting for its door when the run ends.
    Globals::PickedKeys.push_back(k);
    am->LeaveDungeon();
    Run(1.2f);
    EXPECT_FALSE(am->dungeonRoot->activeSelf());
    EXPECT_FALSE(am->KeysRoot->activeSelf());
    for (auto* pool : {&am->LocalKeysCollection, &am->ExitKeysCollection})
        for (Key* key : *pool) {
            EXPECT_FALSE(key->gameObject()->activeSelf());
            EXPECT_EQ(key->keyState, KeyState::hidden);
            EXPECT_EQ(key->unlocksLocation, nullptr);
        }
    EXPECT_EQ(Globals::PickedKeys.size(), 1u);  // emptied only when the next run starts
    EXPECT_TRUE(korvun::MainMenu::instance->root->activeInHierarchy());
}

TEST_F(ExplorationTest, TheReviewPromptNeedsAnUnansweredRecordAndFourDungeonsOfHeroOne) {
    struct Case {
        bool reviewed;
        int heroOneFinished, selected;
        bool mayShow;
    };
    // The count that matters is the first hero's, whoever is selected: the second case has hero 2
    // selected and may still show the prompt. Three finished dungeons are one too few, and a
    // recorded answer rules it out even at nine.
    for (Case c : {Case{false, 4, 1, true}, Case{false, 4, 2, true}, Case{true, 9, 1, false}, Case{false, 3, 1, false},
                   Case{false, 0, 2, false}}) {
        Globals::playerStats.reviewed = c.reviewed;
        Globals::playerStats.finishedDungeon[0] = c.heroOneFinished;
        Globals::playerStats.selectedChar = c.selected;
        int shown = 0;
        for (int i = 0; i < 20; ++i) {
            am->FinishExitingDungeon();
            if (am->reviewDialog->isOpen()) ++shown;
            // Closed after each try, or a dialog left open would be counted again in the next one.
            am->reviewDialog->Hide(0);
        }
        if (c.mayShow) {
            EXPECT_GT(shown, 0);
            // With a fair coin, twenty equal results in a row come up about twice in a million, so
            // both bounds hold in practice.
            EXPECT_LT(shown, 20);  // a coin flip each time
        } else {
            EXPECT_EQ(shown, 0) << c.reviewed << " " << c.heroOneFinished;
        }
    }
    // The last case left reviewed at false, so the flag checked next was set by this call. The
    // default of -1 tells a missing entry from the stored 1.
    am->SaveReviewInfo(0);
    EXPECT_TRUE(Globals::playerStats.reviewed);
    EXPECT_EQ(korvun::LoadSave::GetInt("Reviewed", -1), 1);
}

}  // namespace
