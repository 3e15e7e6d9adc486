// One frame of a full floor: three sectors' worth of revealed tiles, updated and drawn offscreen.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"


#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/Log.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"

namespace {

// A floor of three sectors with every tile revealed; `draw` adds a forced offscreen render.
void FloorFrame(benchmark::State& state, bool draw, int width = 0, int height = 0) {
    korvun::AppOptions o = bench_support::HeadlessOptions(0, 3);
    o.width = width;
    o.height = height;
    bench_support::InDungeon run("floor", o);
    korvun::App& app = run.app;
    korvun::Driver& driver = run.driver;
    // Reveal every tile of three sectors as if they had all been explored.
    korvun::AreaManager* am = korvun::AreaManager::instance;
    korvun::Globals::NumberOfActualSectors = 3;
    for (int s = 0; s < 3; ++s) {
        const korvun::Sector* sector = korvun::Globals::Sectors[static_cast<size_t>(s)];
        for (int r = sector->StartingRow; r < sector->StartingRow + am->RowsInArea; ++r)
            for (int c = sector->StartingCollumn; c < sector->StartingCollumn + am->CollumnsInArea; ++c) {
                korvun::Location* t = am->FindLocation(r, c);
                t->gameObject()->SetActive(true);
                if (t->type == korvun::Location::Type::nonActive) t->type = korvun::Location::Type::active;
                if (t->state == korvun::Location::State::hidden) t->EnableLocation(true);
                if (t->state == korvun::Location::State::enabled) t->ShowLocation(0, false, false);
            }
    }
    driver.Run("advance 1");
    app.backend().Present(app.session(), true);  // warm the caches
    const uint64_t uploadsBefore = app.backend().uploads();
    for (auto _ : state) {
        app.StepFrames(1);
        if (draw) app.backend().Present(app.session(), true);
    }
    state.counters["drawCalls"] = static_cast<double>(app.backend().drawCalls());
    state.counters["screensCovered"] =
        app.backend().pixelsCovered() / (static_cast<double>(width ? width : 405) * (height ? height : 720));
    state.counters["uploadsPerFrame"] =
        static_cast<double>(app.backend().uploads() - uploadsBefore) / static_cast<double>(state.iterations());
}
void BM_FloorFrame(benchmark::State& state) { FloorFrame(state, true); }
void BM_FloorStepOnly(benchmark::State& state) { FloorFrame(state, false); }
// A larger frame, as on a HiDPI window, for reference.
void BM_FloorFrameLarge(benchmark::State& state) { FloorFrame(state, true, 540, 960); }
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStepOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFrameLarge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
