#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "game/scenes/GameSession.h"

namespace korvun {

struct AppOptions {
    bool headless = false;
    std::string storeDir;  // the player's data; empty: the desktop's per-user folder
    std::string dataDir;   // the game's own data; empty: found beside the binary or in the build tree
    uint64_t seed = 0;
    bool seeded = false;
    std::optional<std::string> clock;  // local start time for scripted runs, YYYY-MM-DDTHH:MM:SS
    int width = 0, height = 0;         // pixels; 0 picks a default
    int startScene = 0;
    std::shared_ptr<GameData> data;  // the game data, checked before the start; empty: read by the session
    std::map<std::string, std::string> settings;  // over those of data/settings.json (`--setting NAME=VALUE`)
};

// The game with its backend: the desktop loop, or frames stepped one by one for the driver.
class App {
public:
    explicit App(const AppOptions& options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool ok() const { return backend_ && backend_->ok(); }
    GameSession& game() { return *game_; }
    eng::Session& session() { return game_->session(); }
    eng::sdl::SdlBackend& backend() { return *backend_; }
    bool scriptedClock() const { return scriptedClock_; }
    bool firstFrameShown() const { return firstFrameShown_; }

    // Runs n logic frames; a scripted clock moves 1/60 s with each.
    void StepFrames(int n);
    // One pass of the desktop loop: events, due logic frames, drawing. False once quitting.
    bool Frame();
    // The desktop loop until the game quits (or, given, that many seconds have passed); sleeps
    // while nothing happens.
    int RunWindow(double seconds = 0);

    static std::string DefaultStoreDir();
    static std::string DefaultDataDir();

private:
    void AfterFirstFrame();
    // After a restored backup: the whole game again, from the first scene and the store.
    void RestartIfAsked();

    std::unique_ptr<eng::sdl::SdlBackend> backend_;
    std::unique_ptr<GameSession> game_;
    GameSessionOptions sessionOptions_;
    bool scriptedClock_ = false;
    double lastSeconds_ = 0;
    double accumulator_ = 0;
    int quietFrames_ = 0;  // window frames in a row that presented nothing
    bool firstFrameShown_ = false;
    bool firstFrameDone_ = false;
    bool windowLoop_ = false;  // RunWindow draws; the driver only steps
};

}  // namespace korvun
