#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

// The engine's debug log: standard error, plus an optional sink the tests can read.
class Log {
public:
    static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static inline std::function<void(const std::string&)> sink;
    static inline bool quiet = false;  // keeps info lines off standard error (driver mode)
    static inline bool muted = false;  // keeps every line off standard error (the fuzz targets)

private:
    static void Write(const char* level, const char* fmt, va_list args);
};

}  // namespace eng
