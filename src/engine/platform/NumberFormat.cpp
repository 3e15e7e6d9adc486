#include "engine/platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace eng {

std::string NumberFormat::Fixed(double value, int decimals) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    decimals = std::clamp(decimals, 0, 30);
    // printf rounds the exact value in the current rounding mode (to nearest, halves to even,
    // unless someone changed it) in glibc and in musl alike; only its decimal point follows the
    // locale. The largest double has 309 digits before the point.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    const std::string_view text(buffer, static_cast<size_t>(n));
    if (decimals == 0) return std::string(text);
    // [-]digits, the locale's point (one or more bytes), `decimals` digits.
    const size_t fraction = text.size() - static_cast<size_t>(decimals);
    const size_t point = text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0);
    if (point == std::string_view::npos || point >= fraction) return std::string(text);
    std::string fixed(text.substr(0, point));
    fixed += '.';
    fixed += text.substr(fraction);
    return fixed;
}

}  // namespace eng
