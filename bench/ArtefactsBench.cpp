// One exchange of blows with four artefacts equipped, each firing on every blow.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "app/App.h"
#include "app/Driver.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/EquipmentManager.h"

namespace {

// Prepares a running dungeon once, then times repeated fights on it. The setup writes the equipped
// artefacts and a monster tile into the state the game's managers share, so InDungeon has to enter
// the floor before any of it is touched. In the loop, StartAttack begins a fight and stepping the
// app carries it forward until the fighting flag drops.
void BM_ExchangeWithFourArtefacts(benchmark::State& state) {
    korvun::AppOptions o = bench_support::HeadlessOptions(0, 3);
    bench_support::InDungeon run("artefacts", o);
    korvun::App& app = run.app;

    // Critical and shield before the hero's blow, reflect and double hit after the monster's.
    auto& p = korvun::Globals::playerStats;
    std::vector<uint8_t>* slots[] = {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4};
    // Artefact numbers count from 1: number 17 uses element 16 of both lists, while the slot
    // stores 17 itself.
    const int indices[] = {1, 17, 5, 8};
    for (int n = 0; n < 4; ++n) {
        korvun::Artefact* a = korvun::EquipmentManager::instance->artefacts.at(static_cast<size_t>(indices[n] - 1));
        p.artefacts.at(static_cast<size_t>(indices[n] - 1)) = 50;
        (*slots[n])[static_cast<size_t>(p.selectedChar - 1)] = static_cast<uint8_t>(indices[n]);
        a->Refresh();
        // Written after Refresh, so the forced value is the later of the two.
        a->probability = 100;
    }
    korvun::ArtefactsManager::instance->RefreshArtefactsStates();
    korvun::Player::instance->RefreshArtefactSlots();

    korvun::AreaManager* am = korvun::AreaManager::instance;
    const korvun::Sector* s = korvun::Globals::ActualSector;
    korvun::Location* t = am->FindLocation(s->StartingRow + 1, s->StartingCollumn + 1);
    t->Clear(true);
    t->contains = korvun::Location::Contains::monster;
    t->monsterLocation->InitForGame(t, true, false);
    t->state = korvun::Location::State::shown;
    t->interactable = true;
    t->monsterLocation->ShowMonster();
    korvun::MonsterLocation* m = t->monsterLocation;
    korvun::Player* player = korvun::Player::instance;
    korvun::FightManager* fight = korvun::FightManager::instance;

    int64_t frames = 0;
    for (auto _ : state) {
        // Refilled on each pass so damage does not add up between iterations. 1 << 30 is
        // 1,073,741,824, the largest power of two a 32-bit int can hold.
        m->monsterHP = m->monsterInitialHP = 1 << 30;
        m->monsterStrength = 1;
        player->HP = 1 << 30;
        fight->StartAttack(t);
        while (fight->fighting) {
            app.StepFrames(1);
            ++frames;
        }
        app.StepFrames(12);  // the delayed blows and labels of the powers
        frames += 12;
    }
    // The 12 trailing frames count too: a fight of 40 frames reports 52.
    state.counters["framesPerExchange"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ExchangeWithFourArtefacts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
