#pragma once
#include <memory>
#include <string>
#include <vector>

namespace korvun {

class GameData;

// Validates every data file; prints one line (file and field) per problem. True when all are good.
bool CheckData(const std::string& dataDir);

// The data for a start. With any problem, each is logged (standard error), then a line saying
// the game will not start, and the result is empty; `problems` then holds the lines.
std::shared_ptr<GameData> ReadDataForStart(const std::string& dataDir, std::vector<std::string>* problems = nullptr);

// What a window or a page says when the data stops the start ("the game data has 2 errors:"
// and the first lines of the check, at most `shown`, and how many more there are).
std::string StartRefusal(const std::vector<std::string>& problems, size_t shown);

}  // namespace korvun
