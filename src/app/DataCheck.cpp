/*
 * Reads a data folder into a GameData, whose own report says whether it is valid, then either
 * prints that report, hands the data on for a start, or words its lines as a short refusal.
 */
#include "app/DataCheck.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "game/scenes/GameData.h"

namespace korvun {

bool CheckData(const std::string& dataDir) {
    const GameData data(dataDir);
    for (const std::string& line : data.report.lines()) std::printf("%s\n", line.c_str());
    if (data.valid())
        std::printf("data is valid\n");
    else
        std::printf("data has errors (%zu)\n", data.report.size());
    return data.valid();
}

std::shared_ptr<GameData> ReadDataForStart(const std::string& dataDir, std::vector<std::string>* problems) {
    auto data = std::make_shared<GameData>(dataDir);
    if (data->valid()) return data;
    data->report.Log();
    // Filled only on failure: after a good read the caller's vector keeps what it held.
    if (problems) *problems = data->report.lines();
    eng::Log::Error("the game data in %s has %zu error(s); the game does not start (korvun --check-data lists them)",
                    dataDir.c_str(), data->report.size());
    return nullptr;
}

}  // namespace korvun

namespace korvun {

std::string StartRefusal(const std::vector<std::string>& problems, size_t shown) {
    std::string text = "the game data has " + std::to_string(problems.size()) + (problems.size() == 1 ? " error" : " errors");
    // Three problems with `shown` at 2 give "the game data has 3 errors:", two lines and "... and
    // 1 more".
    for (size_t i = 0; i < problems.size() && i < shown; ++i) text += (i == 0 ? ":\n" : "\n") + problems[i];
    if (problems.size() > shown) text += "\n... and " + std::to_string(problems.size() - shown) + " more";
    return text;
}

}  // namespace korvun
