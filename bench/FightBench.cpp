// One whole exchange of blows: a tap on a monster, stepped frame by frame until it has ended.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"


#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/Log.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"

namespace {

void BM_Exchange(benchmark::State& state) {
    korvun::AppOptions o = bench_support::HeadlessOptions(0, 3);
    bench_support::InDungeon run("fight", o);
    korvun::App& app = run.app;

    // A monster neither side can kill, shown on a tile of the sector in view.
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
        m->monsterHP = 1 << 30;
        m->monsterStrength = 1;
        player->HP = 1 << 30;
        fight->StartAttack(t);
        while (fight->fighting) {
            app.StepFrames(1);
            ++frames;
        }
    }
    state.counters["framesPerExchange"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Exchange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
