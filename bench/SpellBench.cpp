// A bomb over a full sector: every other tile a shown monster. The logic is the cast and the
// blows until each has landed; the frame is the first one drawn while they all play.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "app/App.h"
#include "app/Driver.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/dungeon/Area.h"
#include "game/ui/MainMenu.h"

namespace {

using korvun::Location;

struct FullSector {
    explicit FullSector(bench_support::InDungeon& run) {
        korvun::AreaManager* am = korvun::AreaManager::instance;
        const korvun::Sector* s = korvun::Globals::ActualSector;
        centre = am->FindLocation(s->StartingRow + am->RowsInArea / 2, s->StartingCollumn + am->CollumnsInArea / 2);
        for (int r = s->StartingRow; r < s->StartingRow + am->RowsInArea; ++r)
            for (int c = s->StartingCollumn; c < s->StartingCollumn + am->CollumnsInArea; ++c) {
                Location* t = am->FindLocation(r, c);
                if (t == centre) continue;
                t->gameObject()->SetActive(true);
                t->Clear(true);
                t->contains = Location::Contains::monster;
                t->monsterLocation->InitForGame(t, true, false);
                t->state = Location::State::shown;
                t->monsterLocation->ShowMonster();
                monsters.push_back(t->monsterLocation);
            }
        (void)run;
        for (const auto& e : korvun::Globals::actualMenuArea->area->spellsInArea)
            if (e.spell->spellPower == korvun::ArtefactPower::p10_hitMonstersAround) bomb = e.spell;
    }
    // Monsters that never die, and the bomb back on the centre tile.
    void Arm() {
        for (korvun::MonsterLocation* m : monsters) m->monsterHP = m->monsterInitialHP = 1 << 20;
        centre->contains = Location::Contains::spell;
        centre->spell = bomb;
        centre->state = Location::State::shown;
    }
    Location* centre = nullptr;
    korvun::Spell* bomb = nullptr;
    std::vector<korvun::MonsterLocation*> monsters;
};

void BM_BombLogic(benchmark::State& state) {
    bench_support::InDungeon run("bomb", bench_support::HeadlessOptions(0, 3));
    FullSector sector(run);
    int64_t frames = 0;
    for (auto _ : state) {
        sector.Arm();
        sector.centre->FireSpell();
        // The blows land after a short wait, each on its own sequence.
        for (int i = 0; i < 6; ++i, ++frames) run.app.StepFrames(1);
    }
    int hit = 0;  // of the last bomb: the 5 by 5 square around the centre, clipped by the sector
    for (korvun::MonsterLocation* m : sector.monsters) hit += m->monsterHP < m->monsterInitialHP ? 1 : 0;
    state.counters["monsters"] = static_cast<double>(sector.monsters.size());
    state.counters["monstersHit"] = hit;
    state.counters["framesPerBomb"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BombLogic)->Unit(benchmark::kMicrosecond);

void BM_BombFrame(benchmark::State& state) {
    bench_support::InDungeon run("bombframe", bench_support::HeadlessOptions(0, 3));
    FullSector sector(run);
    run.app.backend().Present(run.app.session(), true);
    for (auto _ : state) {
        state.PauseTiming();
        run.app.StepFrames(30);  // the last bomb's labels and bursts have ended
        sector.Arm();
        sector.centre->FireSpell();
        run.app.StepFrames(3);  // the blows have landed: labels, shakes and bursts play
        state.ResumeTiming();
        run.app.StepFrames(1);
        run.app.backend().Present(run.app.session(), true);
    }
    state.counters["drawCalls"] = static_cast<double>(run.app.backend().drawCalls());
}
BENCHMARK(BM_BombFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
