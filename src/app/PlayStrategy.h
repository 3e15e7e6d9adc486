#pragma once
#include <set>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace korvun {

// A scripted player that explores the floors through the driver's commands: it picks keys,
// treasures (potions among them) and spells first, reveals what is reachable, fights the monster that costs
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
        int encounters = 0; // encounter tiles tapped to be used (the imp's among them)
        std::string stuck;  // why it gave up, when it did
    };
    // Plays the dungeon that is shown now, at most maxSteps taps.
    Result PlayDungeon(int maxSteps = 4000);

    // One decision from what the screen shows: the target to tap and the seconds of play that let
    // the tap take effect, or a wait (for a window to take taps, a fade, a flight) and for how long.
    // The browser tests tap these targets by real touch.
    struct Move {
        enum class Kind { Tap, Wait, Left } kind = Kind::Wait;
        std::string id;            // the target: "tile.R.C", "story.next", "chest.tap", ...
        int row = -1, column = -1; // for a tile
        double settle = 0.5;       // seconds of play after the tap, or of the wait
        int patience = 20;         // unchanged waits in a row before the player is stuck
        std::string waiting;       // what a wait waits for, and the stuck message
    };
    // `buttons` is the driver's list, needed only while a window is up (see NeedsButtons).
    Move Next(const nlohmann::json& state, const nlohmann::json& buttons);
    static bool NeedsButtons(const nlohmann::json& state);

private:
    // The tile to tap on the floor shown; null when nothing is left to do there.
    const nlohmann::json* ChooseTile(const nlohmann::json& state);
    static constexpr int kMaxWaits = 2000;  // rounds without a tile tap: a thousand seconds of play
    Command run_;
    int lastSector_ = -1;
    int storyWaits_ = 0;
    // Encounter tiles already tapped on this floor: one whose window was closed stays tappable.
    std::set<std::string> triedEncounters_;
};

}  // namespace korvun
