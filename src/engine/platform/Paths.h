#pragma once
#include <string>

namespace eng {

// Where the program's read-only data lives.
class Paths {
public:
    static inline std::string dataDir;
    // The data beside the installed binary (../share/korvun), else the build tree's.
    static std::string FindDataDir(const std::string& installRelative, const std::string& sourceDir);
    static std::string ExecutableDir();
};

}  // namespace eng
