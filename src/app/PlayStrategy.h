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
//
// Two kinds of player play the same way otherwise: the careless one fights every monster as soon
// as it shows, whatever it costs; the careful one fights only what the numbers say he survives,
// fires his artefacts before a fight, and leaves the dungeon through the pause menu when nothing
// but fights he would lose is left.
class PlayStrategy {
public:
    using Command = std::function<nlohmann::json(const std::string&)>;
    enum class Style { Scripted, Careless, Careful };
    explicit PlayStrategy(Command run, Style style = Style::Scripted) : run_(std::move(run)), style_(style) {}

    struct Result {
        bool left = false;  // back in the main menu
        bool died = false;  // gave up in the game-over window
        int steps = 0;
        int floorsSeen = 0;
        int chestTaps = 0;  // taps on the chest screen
        int storyTaps = 0;  // taps that turned a story page or closed the story
        int encounters = 0; // encounter tiles tapped to be used (the imp's among them)
        std::string stuck;  // why it gave up, when it did
        bool leftWeak = false;  // the careful player left through the pause menu
        int artefactTaps = 0;
    };
    // The last monster tapped: what the hero fought when he fell.
    struct Foe {
        int monster = 0;  // its kind's number, 0 for none
        bool boss = false;
        int floor = 0;
    };
    const Foe& lastFoe() const { return lastFoe_; }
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
    // Whether `state` lists the window `name` among those open.
    static bool InWindows(const nlohmann::json& state, const char* name);

private:
    // The tile to tap on the floor shown; null when nothing is left to do there.
    const nlohmann::json* ChooseTile(const nlohmann::json& state);
    // The careful player's reckoning: what a fight to the kill costs, from the numbers shown.
    bool WouldLose(const nlohmann::json& state, const nlohmann::json& tile) const;
    Foe lastFoe_;
    bool wantsToLeave_ = false;
    bool artefactTapped_ = false;  // one artefact before each blow  // set by ChooseTile: only fights he would lose are left
    static constexpr int kMaxWaits = 2000;  // rounds without a tile tap: a thousand seconds of play
    Command run_;
    Style style_;
    int lastSector_ = -1;
    int storyWaits_ = 0;
    // Encounter tiles already tapped on this floor: one whose window was closed stays tappable.
    std::set<std::string> triedEncounters_;
};

}  // namespace korvun
