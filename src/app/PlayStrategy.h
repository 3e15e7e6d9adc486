#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace korvun {

// A scripted player that explores the floors through the driver's commands: it reveals what is
// reachable, kills monsters, picks keys and treasures, crosses open doors and takes open stairs
// until the dungeon is left. It sees only what `state` reports.
class PlayStrategy {
public:
    using Command = std::function<nlohmann::json(const std::string&)>;
    explicit PlayStrategy(Command run) : run_(std::move(run)) {}

    struct Result {
        bool left = false;  // back in the main menu
        int steps = 0;
        int floorsSeen = 0;
        std::string stuck;  // why it gave up, when it did
    };
    // Plays the dungeon that is shown now, at most maxSteps taps.
    Result PlayDungeon(int maxSteps = 4000);

private:
    // One tap; false when nothing is left to do in this state.
    bool Step(const nlohmann::json& state);
    Command run_;
    int lastSector_ = -1;
};

}  // namespace korvun
