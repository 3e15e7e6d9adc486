#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace korvun {

// `korvun --simulate`: many games over the machine's cores, one process per worker (the game's
// controllers are single instances, so one game per process at a time), each game from a new
// record and a seed of its own; a progress bar on a terminal; the report and the chart.
struct SimulateOptions {
    std::vector<int> heroes{1};
    std::vector<std::string> players{"careless", "careful", "spender"};
    int games = 10;   // seeds per hero and player
    int runs = 60;    // runs per game at most
    uint64_t seed = 1;  // the first game's seed; the same seeds serve every player, so kinds compare fairly
    int jobs = 0;     // worker processes; 0: the machine's cores, at most 4
    float timeScale = 1;
    std::string gameData, report, chart, replays;
    std::string gamesLog;
    std::string fromLog;  // a games log written before: its report and chart again, no game played
    bool failOnBalance = false;  // exit status 3 when a rule of the balance target that could be judged fails  // every game with all its runs, one JSON line each
};

// Runs them; writes a summary line to `out`; 0 when all went well, 1 when a worker failed, 2 for
// a file that could not be written, 3 for a broken balance rule with `failOnBalance`.
int Simulate(const SimulateOptions& options, std::ostream& out);

}  // namespace korvun
