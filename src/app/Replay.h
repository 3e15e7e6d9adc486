#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvun {

class App;
struct AppOptions;

// A game kept for watching or checking again: how it started (seed, local clock, settings, window
// size, the store as it was) and every driver command that moved it, each with the frame it came
// at. The end holds the state and the store it finished with, so a replay can tell it got there.
struct ReplayLog {
    uint64_t seed = 0;
    int64_t clockTicks = 0;  // the local clock at the first frame, exactly
    std::map<std::string, std::string> settings;
    int width = 0, height = 0;
    float timeScale = 1;  // the simulator plays faster than the clock on the wall
    nlohmann::json store = nlohmann::json::object();  // key -> whole number or text
    struct Entry {
        int64_t frame = 0;
        std::string command;
    };
    std::vector<Entry> entries;
    bool ended = false;
    int64_t endFrame = 0;
    nlohmann::json endState, endStore;

    // The game as it stands now, before its first command: options, clock and store.
    static ReplayLog Begin(App& app, const AppOptions& options);
    // The commands that change the game; those that only look (state, buttons, store-get, ...) are not kept.
    static bool Moves(const std::string& command);
    void Record(const std::string& command);
    void End(App& app, const nlohmann::json& state);

    // One JSON object per line: the start, one line per command, the end.
    bool Write(const std::string& file, std::string& error) const;
    static std::optional<ReplayLog> Read(const std::string& file, std::string& error);

    // The store as the game sees it, every key with its value.
    static nlohmann::json StoreJson(App& app);
    // What a final state is compared by: the state without the frame on screen.
    static nlohmann::json Comparable(nlohmann::json state);
};

// Plays a replay on a store of its own: `base` gives the game data and whether a window shows it.
// Writes one JSON line to `out` (frames, commands, whether the end state and store match, and
// which parts differ) and returns 0 when everything matched, 1 when not, 2 when it could not run.
int PlayReplay(const ReplayLog& log, AppOptions base, bool window, std::ostream& out);

}  // namespace korvun
