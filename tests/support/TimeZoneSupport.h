#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

// Whether the C library follows the TZ variable. Emscripten's takes the zone from its host
// (node's or the browser's) and ignores TZ, so tests that switch zones cannot run there.
inline bool TzVariableWorks() {
    static const bool works = [] {
        std::optional<std::string> saved;
        if (const char* old = std::getenv("TZ")) saved = old;
        bool ok = true;
        // Two zones: the host's own may happen to equal one of them.
        for (const auto& [zone, hour] : {std::pair{"KRV-2", 2}, std::pair{"KRV+5", 19}}) {
            setenv("TZ", zone, 1);
            tzset();
            const std::time_t epoch = 0;
            std::tm local{};
            ok = ok && localtime_r(&epoch, &local) && local.tm_hour == hour;
        }
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        return ok;
    }();
    return works;
}

}  // namespace testing_support

// Skips the calling test where the TZ variable has no effect, saying why.
#define KORVUN_SKIP_UNLESS_TZ_WORKS()                                                        \
    do {                                                                                     \
        if (!testing_support::TzVariableWorks())                                             \
            GTEST_SKIP() << "this C library takes the time zone from its host, not from TZ"; \
    } while (false)
