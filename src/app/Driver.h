#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "app/PlayStrategy.h"

namespace korvun {

class App;
struct ReplayLog;

// The automation driver: one command per line in, one line of JSON out.
class Driver {
public:
    explicit Driver(App& app) : app_(app), advisor_([this](const std::string& c) { return Run(c); }) {}
    std::string Execute(const std::string& line);
    nlohmann::json Run(const std::string& line);
    bool quit() const { return quit_; }
    nlohmann::json State();
    // Keeps every command that moves the game in `log` from now on (null: stop keeping).
    void RecordInto(ReplayLog* log) { recording_ = log; }
    // Logic only: `state` draws no frame and leaves out what only the looks need (`looks`, `render`,
    // `overflowingTexts` come empty). For the simulator, which plays many games without a screen.
    void SetLogicOnly(bool on) { logicOnly_ = on; }

private:
    nlohmann::json StoreJson();
    nlohmann::json Buttons();
    nlohmann::json Tap(float x, float y);
    nlohmann::json NextTap();
    App& app_;
    PlayStrategy advisor_;  // remembers the story's waits and the last sector between next-tap calls
    bool quit_ = false;
    ReplayLog* recording_ = nullptr;
    bool logicOnly_ = false;
};

}  // namespace korvun
