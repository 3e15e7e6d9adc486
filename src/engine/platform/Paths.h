#pragma once
#include <string>

namespace eng {

// Where the program's read-only data lives; the platform finds it at start.
class Paths {
public:
    static inline std::string dataDir;
};

}  // namespace eng
