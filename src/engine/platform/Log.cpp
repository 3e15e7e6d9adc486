/*
 * Turns printf-style calls into one line of text, "level: message", for the sink and standard
 * error. The sink gets the line whatever quiet and muted say.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstring>

namespace eng {

void Log::Write(const char* level, const char* fmt, va_list args) {
    // Longer messages are cut to 1023 characters plus the terminator.
    char buf[1024];
    std::vsnprintf(buf, sizeof buf, fmt, args);
    std::string line = std::string(level) + ": " + buf;
    if (sink) sink(line);
    if (!muted && (!quiet || std::strcmp(level, "info") != 0)) std::fprintf(stderr, "korvun %s\n", line.c_str());
}

#define KORVUN_LOG_FN(name, level)        \
    void Log::name(const char* fmt, ...) { \
        va_list args;                      \
        va_start(args, fmt);               \
        Write(level, fmt, args);           \
        va_end(args);                      \
    }
// Write compares against this exact text for quiet.
KORVUN_LOG_FN(Info, "info")
KORVUN_LOG_FN(Warn, "warning")
KORVUN_LOG_FN(Error, "error")

}  // namespace eng
