// One frame of logic plus a forced offscreen draw: at the main menu, and with the dungeon floor shown.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace {


korvun::AppOptions MenuOptions() { return bench_support::HeadlessOptions(); }

bool HasWindow(korvun::Driver& d, const char* name) {
    const nlohmann::json state = d.State();  // kept alive: a range-for over a temporary's member dangles
    for (const auto& w : state["windows"])
        if (w.is_string() && w.get<std::string>() == name) return true;
    return false;
}

// The intro is seen and the legal notice accepted in the store first, so the menu comes up on its own.
std::unique_ptr<korvun::App> AppAtMainMenu() {
    eng::Log::quiet = true;
    {
        korvun::App first(MenuOptions());
        first.game().store().SetInt("LegalNoticeShown", 1);
        first.game().store().SetInt("IntroPlayed", 1);
        first.game().store().SetString("TutorialStates", "001001001001001001001001001001001001");  // no hint over the menu
        first.game().store().Flush();
    }
    auto app = std::make_unique<korvun::App>(MenuOptions());
    if (!app->ok()) return nullptr;
    korvun::Driver d(*app);
    int frames = 0;
    while (!HasWindow(d, "mainMenu") && frames < 900) {
        app->StepFrames(30);
        frames += 30;
    }
    if (!HasWindow(d, "mainMenu")) return nullptr;
    app->StepFrames(120);  // let the fades settle
    return app;
}

int CountRedraws(korvun::App& app, int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) {
        app.StepFrames(1);
        n += app.backend().Present(app.session()) ? 1 : 0;
    }
    return n;
}

void FrameLoop(benchmark::State& state, korvun::App& app) {
    app.backend().Present(app.session(), true);  // warm the caches
    for (auto _ : state) {
        app.StepFrames(1);
        app.backend().Present(app.session(), true);
    }
    // How often an unforced Present would have drawn: 1.0 means every frame is redrawn at idle.
    state.counters["redrawsPerFrame"] = CountRedraws(app, 120) / 120.0;
    state.counters["textures"] = static_cast<double>(app.backend().cachedTextures());
}

void BM_MainMenuFrame(benchmark::State& state) {
    auto app = AppAtMainMenu();
    if (!app) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    FrameLoop(state, *app);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

// Logic only, to tell update from drawing.
void BM_MainMenuStepOnly(benchmark::State& state) {
    auto app = AppAtMainMenu();
    if (!app) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    for (auto _ : state) app->StepFrames(1);
}
BENCHMARK(BM_MainMenuStepOnly)->Unit(benchmark::kMicrosecond);

// What the window loop does at idle: draw only when something changed.
void BM_MainMenuFrameUnforced(benchmark::State& state) {
    auto app = AppAtMainMenu();
    if (!app) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    int64_t drawn = 0;
    for (auto _ : state) {
        app->StepFrames(1);
        drawn += app->backend().Present(app->session()) ? 1 : 0;
    }
    state.counters["drawnShare"] = benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MainMenuFrameUnforced)->Unit(benchmark::kMicrosecond);

void BM_DungeonFrame(benchmark::State& state) {
    auto app = AppAtMainMenu();
    if (!app) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    korvun::Driver d(*app);
    d.Execute("tap menu.play");
    app->StepFrames(30);
    const std::string tapped = d.Execute("tap select.dungeon.1");
    app->StepFrames(90);
    const auto dungeon = d.State()["dungeon"];
    if (!HasWindow(d, "dungeon") || dungeon.is_null() || dungeon["tiles"].size() % 48 != 0) {
        state.SkipWithError(("the dungeon floor did not come up: " + tapped).c_str());
        return;
    }
    FrameLoop(state, *app);
    state.counters["tiles"] = static_cast<double>(dungeon["tiles"].size());
}
BENCHMARK(BM_DungeonFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
