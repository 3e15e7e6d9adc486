#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/time/Random.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/combat/MonsterLocation.h"
#include "game/ui/MainMenu.h"

namespace testing_support {

// Hero 1 and his dungeon 1 chosen, as the menu would, before AreaManager::EnterDungeon.
inline void ChooseFirstDungeon() {
    using korvun::Globals;
    auto& areas = korvun::MainMenu::instance->menuAreas;
    Globals::playerStats.selectedChar = 1;
    Globals::actualMenuArea = &areas.at(0);
    Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
    Globals::actualDungeon = 1;
}

// A shown monster (or boss) on the n-th free tile of the sector in view, every other tile apart.
inline korvun::Location* PutMonster(int n, int hp, int strength, bool boss = false) {
    const korvun::Sector* s = korvun::Globals::ActualSector;
    korvun::Location* t = korvun::AreaManager::instance->FindLocation(s->StartingRow + 1 + (n / 3) * 2,
                                                                      s->StartingCollumn + 1 + (n % 3) * 2);
    t->Clear(true);
    t->contains = korvun::Location::Contains::monster;
    t->monsterLocation->InitForGame(t, true, boss);
    t->state = korvun::Location::State::shown;
    t->interactable = true;
    korvun::MonsterLocation* m = t->monsterLocation;
    m->monsterHP = m->monsterInitialHP = hp;
    m->monsterStrength = strength;
    m->ShowMonster();
    return t;
}

// The next first-strike draw comes out as wanted. A fair coin shows each side within a few
// seeds; a generator stuck on one side fails the test instead of hanging the suite.
inline void FirstStrike(bool heroFirst) {
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        eng::Random::Seed(seed);
        if ((eng::Random::Range(0, 2) == 1) == heroFirst) {
            eng::Random::Seed(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed up to 64 lets the " << (heroFirst ? "hero" : "monster") << " strike first";
}

}  // namespace testing_support
