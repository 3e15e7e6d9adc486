#include "app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/UrlOpener.h"
#include "engine/time/Time.h"

namespace korvun {

std::string App::DefaultStoreDir() {
    char* pref = SDL_GetPrefPath("", "korvun");
    std::string dir = pref ? pref : "./korvun-data";
    SDL_free(pref);
    return dir;
}

std::string App::DefaultDataDir() { return eng::Paths::FindDataDir(KORVUN_INSTALL_DATA_REL, KORVUN_SOURCE_DATA_DIR); }

App::App(const AppOptions& options) {
    eng::BackendOptions bo;
    bo.headless = options.headless;
    // Offscreen frames have the window's default size, so screenshots show what a player sees.
    bo.width = options.width > 0 ? options.width : 405;
    bo.height = options.height > 0 ? options.height : 720;
    backend_ = std::make_unique<eng::SdlBackend>(bo);
    if (options.headless) eng::UrlOpener::enabled = false;

    if (options.clock) {
        auto t = eng::DateTime::ParseIso8601(*options.clock, eng::DateTimeKind::Local);
        if (!t) eng::Log::Error("--clock %s is not YYYY-MM-DDTHH:MM:SS; using the current time", options.clock->c_str());
        eng::Clock::UseSystemClock();
        eng::Clock::Set(t ? *t : eng::Clock::Now());
        scriptedClock_ = true;
    } else if (options.headless) {
        eng::Clock::UseSystemClock();
        eng::Clock::Set(eng::Clock::Now());
        scriptedClock_ = true;
    } else {
        eng::Clock::UseSystemClock();
    }

    GameSessionOptions go;
    go.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    go.storeDir = options.storeDir.empty() ? DefaultStoreDir() : options.storeDir;
    std::error_code ec;
    std::filesystem::create_directories(go.storeDir, ec);
    go.seed = options.seed;
    go.seeded = options.seeded;
    go.startScene = options.startScene;
    go.data = options.data;
    game_ = std::make_unique<GameSession>(go);
    lastCounter_ = SDL_GetPerformanceCounter();
}

App::~App() {
    game_.reset();
    backend_.reset();
}

void App::StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (scriptedClock_) eng::Clock::Advance(eng::Time::kStep);
        game_->Step();
    }
}

bool App::Frame() {
    eng::Session& s = session();
    backend_->PumpEvents(s);
    const uint64_t now = SDL_GetPerformanceCounter();
    accumulator_ += static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // After a stall, catch up a few frames at most rather than racing.
    accumulator_ = std::min(accumulator_, 4.0 * eng::Time::kStep);
    // The first picture shows the scene after its Start, not the raw build (no flash of the title).
    if (!firstFrameShown_) accumulator_ = std::max(accumulator_, static_cast<double>(eng::Time::kStep));
    while (accumulator_ >= eng::Time::kStep && !s.quitRequested()) {
        StepFrames(1);
        accumulator_ -= eng::Time::kStep;
    }
    if (s.quitRequested()) return false;
    if (backend_->Present(s) && !firstFrameShown_) {
        firstFrameShown_ = true;
        if (std::getenv("KORVUN_REPORT_STARTUP")) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            // Compared by the measuring script with the time it started the process.
            std::fprintf(stderr, "korvun first frame at %lld%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
        }
    }
    return true;
}

int App::RunWindow() {
    if (!ok()) return 1;
    while (Frame()) {
        // Sleep until the next logic frame is due, waking at once for input.
        const double wait = eng::Time::kStep - accumulator_;
        backend_->WaitForEvent(std::max(1, static_cast<int>(wait * 1000.0)));
    }
    return 0;
}

}  // namespace korvun
