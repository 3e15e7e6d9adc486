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

std::shared_ptr<GameData> ReadDataForStart(const std::string& dataDir) {
    auto data = std::make_shared<GameData>(dataDir);
    if (data->valid()) return data;
    data->report.Log();
    eng::Log::Error("the game data in %s has %zu error(s); the game does not start (korvun --check-data lists them)",
                    dataDir.c_str(), data->report.size());
    return nullptr;
}

}  // namespace korvun
