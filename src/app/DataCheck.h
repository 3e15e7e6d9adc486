#pragma once
#include <memory>
#include <string>

namespace korvun {

class GameData;

// Validates every data file; prints one line (file and field) per problem. True when all are good.
bool CheckData(const std::string& dataDir);

// The data for a start. With any problem, each is logged (standard error), then a line saying
// the game will not start, and the result is empty.
std::shared_ptr<GameData> ReadDataForStart(const std::string& dataDir);

}  // namespace korvun
