#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvun {

// One simulated player: a new record, a seed of his own, one hero, run after run from the main
// menu into the next dungeon he has not cleared, until the runs are used up or the twelfth is
// cleared. The game is the real one, headless and logic only, driven through the driver's commands.
struct GamePlan {
    int hero = 1;
    std::string player = "spender";  // careless, careful, or spender (careful in the dungeon, spends between runs)
    uint64_t seed = 1;
    int runs = 20;
    std::string gameData;  // the game's data folder
    float timeScale = 1;   // game seconds per frame, times 1/60: above 1 the animations pass in fewer frames
    std::string replayDir;  // non-empty: the replay of every death is written there
    std::string clock = "2026-12-24T09:00:00";
    double minutesBetweenRuns = 30;  // the local clock moves on between two runs (the free chest, the shop)
};

// Plays it; `onRun` hears each run as it ends. The result: hero, player, seed and `runs`, one
// object per run (dungeon, cleared, died, leftWeak, stuck, floors, steps, entry level, strength and
// hit points, gold, gems and materials earned, what was spent before it, the foe that killed him).
nlohmann::json PlayGame(const GamePlan& plan, const std::function<void(const nlohmann::json&)>& onRun = {});

// The kinds of player by name; false for an unknown name.
bool KnownPlayer(const std::string& name);

// The report over many games: `dungeons` per player, hero and dungeon (winRate, runsToClear,
// firstTry, deaths, deathCauses, entry numbers, earnings), `heroes` per player and hero (runs to
// reach dungeon 12, what was bought and upgraded, earnings per run), and `balance`, the target's
// rules each with whether it holds.
nlohmann::json Summarise(const std::vector<nlohmann::json>& games);

// The balance target's rules judged on a report: each with `rule`, `holds` and what was measured.
nlohmann::json JudgeBalance(const nlohmann::json& dungeons, const nlohmann::json& heroes);

// The chart of a report as an SVG document: win rate per dungeon for each kind of player and
// hero, runs to clear, the hero's numbers on entry, earnings per run, spending, causes of death.
std::string ChartSvg(const nlohmann::json& report);

}  // namespace korvun
