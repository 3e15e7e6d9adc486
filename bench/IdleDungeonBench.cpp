// A dungeon frame in which only the bottom bar's hero moves: the floor is entered and left to
// settle, the hero kept breathing, then each frame is updated and presented as the window loop
// does (drawn only where something changed), at the default window size and at 540 x 960; and
// the same once the hero has come to rest, when nothing changes.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "app/App.h"
#include "app/Driver.h"
#include "engine/gfx/CharacterBody.h"
#include "game/combat/Player.h"

namespace {

void IdleDungeonFrame(benchmark::State& state, int width, int height, bool breathing = true) {
    korvun::AppOptions o = bench_support::HeadlessOptions(0, 3);
    o.width = width;
    o.height = height;
    bench_support::InDungeon run("idle", o);
    korvun::App& app = run.app;
    for (eng::GameObject* figure : korvun::Player::instance->playerCharacters)
        if (auto* body = figure->GetComponent<eng::CharacterBody>()) body->breathFor = breathing ? 0.0f : 1.0f;
    run.driver.Run("advance 3");
    app.backend().Present(app.session(), true);
    double covered = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        app.StepFrames(1);
        if (app.backend().Present(app.session())) {
            ++drawn;
            covered += app.backend().pixelsCovered();
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["drawnShare"] = static_cast<double>(drawn) / frames;
    state.counters["screensCoveredPerFrame"] = covered / (static_cast<double>(width) * height) / frames;
}
void BM_IdleDungeonFrame(benchmark::State& state) { IdleDungeonFrame(state, 405, 720); }
void BM_IdleDungeonFrameLarge(benchmark::State& state) { IdleDungeonFrame(state, 540, 960); }
void BM_RestingDungeonFrameLarge(benchmark::State& state) { IdleDungeonFrame(state, 540, 960, false); }
BENCHMARK(BM_IdleDungeonFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleDungeonFrameLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingDungeonFrameLarge)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
