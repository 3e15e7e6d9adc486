#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace korvun {

class App;

// The automation driver: one command per line in, one line of JSON out.
class Driver {
public:
    explicit Driver(App& app) : app_(app) {}
    std::string Execute(const std::string& line);
    nlohmann::json Run(const std::string& line);
    bool quit() const { return quit_; }
    nlohmann::json State();

private:
    nlohmann::json Buttons();
    nlohmann::json Tap(float x, float y);
    App& app_;
    bool quit_ = false;
};

}  // namespace korvun
