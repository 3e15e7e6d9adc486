#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "app/PlayStrategy.h"

namespace korvun {

class App;

// The automation driver: one command per line in, one line of JSON out.
class Driver {
public:
    explicit Driver(App& app) : app_(app), advisor_([this](const std::string& c) { return Run(c); }) {}
    std::string Execute(const std::string& line);
    nlohmann::json Run(const std::string& line);
    bool quit() const { return quit_; }
    nlohmann::json State();

private:
    nlohmann::json StoreJson();
    nlohmann::json Buttons();
    nlohmann::json Tap(float x, float y);
    nlohmann::json NextTap();
    App& app_;
    PlayStrategy advisor_;  // remembers the story's waits and the last sector between next-tap calls
    bool quit_ = false;
};

}  // namespace korvun
