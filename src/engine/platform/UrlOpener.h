#pragma once
#include <string>

namespace eng {

// Opens a web address in the system browser, if it is a plain absolute http(s) address; the
// platform's link opener does the opening.
class UrlOpener {
public:
    static bool IsSafe(const std::string& url);
    static bool Open(const std::string& url);
    static inline bool enabled = true;  // off in headless runs and tests
    static inline std::string lastOpened;
};

}  // namespace eng
