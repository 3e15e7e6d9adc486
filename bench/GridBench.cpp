// Cost of building the dungeon grid (AreaManager::Init, 3x3 sectors of 8x6 tiles).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "game/dungeon/AreaManager.h"

namespace {

using Clock = std::chrono::steady_clock;


korvun::AppOptions GameSceneOptions() { return bench_support::HeadlessOptions(1); }

int BuiltTiles() {
    const korvun::AreaManager* am = korvun::AreaManager::instance;
    if (!am) return 0;
    int n = 0;
    for (const auto& row : am->hexaTiles)
        for (const auto* t : row) n += t != nullptr;
    return n;
}

constexpr int kExpectedTiles = 3 * 3 * 8 * 6;

// Steps until the grid exists; it is laid in AreaManager::Start on the first frame.
bool StepUntilGrid(korvun::App& app) {
    for (int i = 0; i < 10 && BuiltTiles() < kExpectedTiles; ++i) app.StepFrames(1);
    return BuiltTiles() == kExpectedTiles;
}

// Whole path: headless App with scene 1 built directly, then frames until the 432 tiles exist.
void BM_GameSceneToGrid(benchmark::State& state) {
    eng::Log::quiet = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto app = std::make_unique<korvun::App>(GameSceneOptions());
        const bool ok = app->ok() && StepUntilGrid(*app);
        const auto t1 = Clock::now();
        if (!ok) {
            state.SkipWithError("the grid was not built");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        app.reset();  // one session at a time; teardown stays out of the figure
    }
    state.counters["tiles"] = kExpectedTiles;
}
BENCHMARK(BM_GameSceneToGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Only the backend and scene creation, without any frame: the part of the figure above not spent in Start.
void BM_GameSceneCreateOnly(benchmark::State& state) {
    eng::Log::quiet = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto app = std::make_unique<korvun::App>(GameSceneOptions());
        const auto t1 = Clock::now();
        if (!app->ok()) {
            state.SkipWithError("the app did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        app.reset();
    }
}
BENCHMARK(BM_GameSceneCreateOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Only the first frame(s) of the fresh scene: every Start, the grid among them.
void BM_GameSceneFirstFrames(benchmark::State& state) {
    eng::Log::quiet = true;
    for (auto _ : state) {
        auto app = std::make_unique<korvun::App>(GameSceneOptions());
        const auto t0 = Clock::now();
        const bool ok = app->ok() && StepUntilGrid(*app);
        const auto t1 = Clock::now();
        if (!ok) {
            state.SkipWithError("the grid was not built");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        app.reset();
    }
}
BENCHMARK(BM_GameSceneFirstFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// AreaManager::Init alone, called once more on a scene that already holds one grid.
// Slightly pessimistic (the scene is twice as full), but isolates the grid code from other Starts.
void BM_AreaManagerInitAgain(benchmark::State& state) {
    eng::Log::quiet = true;
    for (auto _ : state) {
        auto app = std::make_unique<korvun::App>(GameSceneOptions());
        if (!app->ok() || !StepUntilGrid(*app)) {
            state.SkipWithError("the grid was not built");
            break;
        }
        korvun::AreaManager* am = korvun::AreaManager::instance;
        const auto t0 = Clock::now();
        am->Init();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(am->hexaTiles.data());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        app.reset();
    }
}
BENCHMARK(BM_AreaManagerInitAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
