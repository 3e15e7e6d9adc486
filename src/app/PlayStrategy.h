#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace korvun {

// A scripted player that explores the floors through the driver's commands: it picks keys and
// treasures (potions among them) first, reveals what is reachable, fights the monster that costs
// it least, crosses open doors and takes open stairs until the dungeon is left. Should the hero
// fall, it gives up in the game-over window; the chest screen it taps through. It sees only what
// `state` reports.
class PlayStrategy {
public:
    using Command = std::function<nlohmann::json(const std::string&)>;
    explicit PlayStrategy(Command run) : run_(std::move(run)) {}

    struct Result {
        bool left = false;  // back in the main menu
        bool died = false;  // gave up in the game-over window
        int steps = 0;
        int floorsSeen = 0;
        int chestTaps = 0;  // taps on the chest screen
        int storyTaps = 0;  // taps that turned a story page or closed the story
        std::string stuck;  // why it gave up, when it did
    };
    // Plays the dungeon that is shown now, at most maxSteps taps.
    Result PlayDungeon(int maxSteps = 4000);

private:
    // One tap; false when nothing is left to do in this state.
    bool Step(const nlohmann::json& state);
    // Taps the target as soon as it takes taps (windows block input for a moment); false if it never does.
    bool TapWhenReady(const std::string& id);
    static constexpr int kMaxWaits = 2000;  // rounds without a tile tap: a thousand seconds of play
    Command run_;
    int lastSector_ = -1;
};

}  // namespace korvun
