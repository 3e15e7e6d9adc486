// The driver's touch-target listing in a dungeon, what it is made of, and the headless play-through
// that leans on it.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <string>

#include "engine/scene/Session.h"

namespace {

// The whole `buttons` command on the first floor of dungeon 1: listing, texts and the reply.
void BM_DungeonButtons(benchmark::State& state) {
    bench_support::InDungeon d("buttons", bench_support::HeadlessOptions(0, 3));
    size_t listed = 0;
    for (auto _ : state) {
        const nlohmann::json reply = d.driver.Run("buttons");
        listed = reply["buttons"].size();
        benchmark::DoNotOptimize(listed);
    }
    if (listed < 40) state.SkipWithError("the floor's tiles are not listed");
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_DungeonButtons)->Unit(benchmark::kMicrosecond);

// Every touch target with whether it takes a tap at its centre, in one walk.
void BM_DungeonTouchTargets(benchmark::State& state) {
    bench_support::InDungeon d("targets", bench_support::HeadlessOptions(0, 3));
    size_t targets = 0;
    for (auto _ : state) {
        targets = d.app.session().TouchTargets().size();
        benchmark::DoNotOptimize(targets);
    }
    state.counters["targets"] = static_cast<double>(targets);
}
BENCHMARK(BM_DungeonTouchTargets)->Unit(benchmark::kMicrosecond);

// One hit test (the walk a tap makes), at the middle of the floor.
void BM_DungeonHitTest(benchmark::State& state) {
    bench_support::InDungeon d("hittest", bench_support::HeadlessOptions(0, 3));
    for (auto _ : state) benchmark::DoNotOptimize(d.app.session().HitTest({180, 320}));
}
BENCHMARK(BM_DungeonHitTest)->Unit(benchmark::kMicrosecond);

// Dungeon 1 of hero 1 played to its end by the driver's strategy, from the first floor.
void BM_PlayThroughDungeon1(benchmark::State& state) {
    int floors = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench_support::InDungeon d("playthrough", bench_support::HeadlessOptions(0, 7));
            state.ResumeTiming();
            const nlohmann::json r = d.driver.Run("play-through");
            state.PauseTiming();
            if (!r.value("left", false)) {
                state.SkipWithError(("the play-through did not leave the dungeon: " + r.dump()).c_str());
                break;
            }
            floors += r["floorsSeen"].get<int>();
            steps += r["steps"].get<int>();
        }
        state.ResumeTiming();
    }
    state.counters["floors"] = benchmark::Counter(floors, benchmark::Counter::kIsRate);
    state.counters["tilesTapped"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayThroughDungeon1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
