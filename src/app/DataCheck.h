#pragma once
#include <string>

namespace korvun {

// Validates every data file; prints the file and field of each error. True when all are good.
bool CheckData(const std::string& dataDir);

}  // namespace korvun
