// Cost of generating one floor (AreaManager::PlayDungeon) on the built game scene, logic only.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "engine/time/Random.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/ui/MainMenu.h"

namespace {


// Builds the game scene directly, selects one dungeon floor through Globals, then times
// PlayDungeon over and over on that same scene. The selection must be complete before the first
// call, and the app stays alive until the loop is done.
void BM_PlayDungeon(benchmark::State& state) {
    eng::Log::quiet = true;
    auto app = std::make_unique<korvun::App>(bench_support::HeadlessOptions(1));
    for (int i = 0; i < 10 && !korvun::AreaManager::instance; ++i) app->StepFrames(1);
    app->StepFrames(2);
    korvun::AreaManager* am = korvun::AreaManager::instance;
    if (!app->ok() || !am || !korvun::MainMenu::instance || korvun::MainMenu::instance->menuAreas.empty()) {
        state.SkipWithError("the game scene was not built");
        return;
    }
    using korvun::Globals;
    Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas[0];
    Globals::actualDungeon = 3;
    // Index 2 is the third definition, in step with actualDungeon = 3, so change the two together.
    Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(2);
    Globals::actualDungeonFloor = 1;
    uint64_t seed = 0;
    for (auto _ : state) {
        // Seeds run 1, 2, 3 and so on, giving a repeatable sequence of differing layouts.
        eng::Random::Seed(++seed);
        am->PlayDungeon();
        benchmark::DoNotOptimize(Globals::ExitLocation);
    }
    state.counters["sectors(last)"] = Globals::NumberOfActualSectors;
}
BENCHMARK(BM_PlayDungeon)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
