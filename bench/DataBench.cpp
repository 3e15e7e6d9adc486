// What every start pays to read and check the game's data before it plays.
#include <benchmark/benchmark.h>

#include "game/scenes/GameData.h"

namespace {

void BM_ReadAndCheckAllData(benchmark::State& state) {
    for (auto _ : state) {
        korvun::GameData data(KORVUN_SOURCE_DATA_DIR);
        benchmark::DoNotOptimize(data.valid());
    }
}
BENCHMARK(BM_ReadAndCheckAllData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
