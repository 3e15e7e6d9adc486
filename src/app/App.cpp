#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/platform/DateTime.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {
constexpr int kQuietAfter = 60;  // window frames that presented nothing before the loop slows
constexpr int kQuietSteps = 6;   // logic steps per wake-up while it is quiet (10 a second)
}  // namespace

// The platform's services are installed by the program's main (or the tests' set-up) before an
// App is made; DefaultStoreDir and DefaultDataDir come with the platform's main (DesktopHost.cpp).
App::App(const AppOptions& options) {
    eng::sdl::BackendOptions bo;
    bo.headless = options.headless;
    // Offscreen frames have the window's default size, so screenshots show what a player sees.
    bo.width = options.width > 0 ? options.width : 405;
    bo.height = options.height > 0 ? options.height : 720;
    backend_ = std::make_unique<eng::sdl::SdlBackend>(bo);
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
    go.settings = options.settings;
    sessionOptions_ = go;
    game_ = std::make_unique<GameSession>(go);
    lastSeconds_ = backend_->Seconds();
}

App::~App() {
    game_.reset();
    backend_.reset();
}

void App::StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (scriptedClock_) eng::Clock::Advance(eng::Time::kStep);
        game_->Step();
        RestartIfAsked();
        if (!firstFrameDone_ && !windowLoop_) AfterFirstFrame();
    }
}

void App::RestartIfAsked() {
    if (!game_->session().restartRequested()) return;
    eng::Log::Info("restart: the game starts again from the store");
    eng::Http::CancelAll();
    game_.reset();  // its scenes, controllers and store go before the new ones come
    GameSessionOptions go = sessionOptions_;
    go.startScene = 0;
    game_ = std::make_unique<GameSession>(go);
}

void App::AfterFirstFrame() {
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    // The last good copy of the store waits until the game is on screen: start-up never pays for it.
    game_->store().Backup();
}

bool App::Frame() {
    backend_->PumpEvents(session());
    const double now = backend_->Seconds();
    accumulator_ += now - lastSeconds_;
    lastSeconds_ = now;
    // After a stall, catch up a few frames at most rather than racing (a quiet loop's long
    // sleep is owed in full).
    accumulator_ = std::min(accumulator_, std::max(4, kQuietSteps) * static_cast<double>(eng::Time::kStep));
    // The first picture shows the scene after its Start, not the raw build (no flash of the title).
    if (!firstFrameShown_) accumulator_ = std::max(accumulator_, static_cast<double>(eng::Time::kStep));
    // A step may restart the game with a new session: it is asked for afresh each time.
    while (accumulator_ >= eng::Time::kStep && !session().quitRequested()) {
        StepFrames(1);
        accumulator_ -= eng::Time::kStep;
    }
    if (session().quitRequested()) return false;
    const bool presented = backend_->Present(session());
    quietFrames_ = presented ? 0 : quietFrames_ + 1;
    if (presented && !firstFrameShown_) {
        firstFrameShown_ = true;
        if (std::getenv("KORVUN_REPORT_STARTUP")) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            // Compared by the measuring script with the time it started the process.
            std::fprintf(stderr, "korvun first frame at %lld%09ld\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec);
        }
        AfterFirstFrame();
    }
    return true;
}

int App::RunWindow(double seconds) {
    if (!ok()) return 1;
    windowLoop_ = true;
    const double end = backend_->Seconds() + seconds;
    lastSeconds_ = backend_->Seconds();
    while (Frame() && (seconds <= 0 || backend_->Seconds() < end)) {
        // Sleep until the next logic frame is due, waking at once for input. After a second in
        // which nothing changed on screen the loop wakes only every few frames and steps the ones
        // it owes together: the same steps, far fewer wake-ups; the first change brings it back.
        const int steps = quietFrames_ >= kQuietAfter ? kQuietSteps : 1;
        const double wait = steps * eng::Time::kStep - accumulator_;
        backend_->WaitForEvent(std::max(1, static_cast<int>(wait * 1000.0)));
    }
    return 0;
}

}  // namespace korvun
