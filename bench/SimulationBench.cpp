// The simulator's speed on one core: whole games of the real game, headless and logic only,
// played by the careful spender and the careless player, counted in floors a second.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <nlohmann/json.hpp>

#include "app/Simulation.h"

namespace {

void SimulatedGame(benchmark::State& state, const char* player) {
    int floors = 0, runs = 0;
    uint64_t seed = 0;
    for (auto _ : state) {
        korvun::GamePlan plan;
        plan.hero = static_cast<int>(state.range(0));
        plan.player = player;
        plan.seed = ++seed;
        plan.runs = 4;
        plan.gameData = KORVUN_SOURCE_DATA_DIR;
        const nlohmann::json game = korvun::PlayGame(plan);
        for (const auto& r : game["runs"]) {
            floors += r.value("floors", 0);
            ++runs;
        }
    }
    if (floors == 0) state.SkipWithError("no floor was played");
    state.counters["floors"] = benchmark::Counter(floors, benchmark::Counter::kIsRate);
    state.counters["runs"] = benchmark::Counter(runs, benchmark::Counter::kAvgIterations);
}

void BM_SimulatedGameSpender(benchmark::State& state) { SimulatedGame(state, "spender"); }
void BM_SimulatedGameCareless(benchmark::State& state) { SimulatedGame(state, "careless"); }
BENCHMARK(BM_SimulatedGameSpender)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SimulatedGameCareless)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
