#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvun {

// Record numbers never wrap round: a counter or an amount at the most its key can hold stays
// there, and one that would go below its least stops at that.
constexpr int32_t kStoredIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kStoredIntMin = std::numeric_limits<int32_t>::min();

constexpr int32_t SaturatingAdd(int32_t value, int64_t amount, int32_t lo = 0, int32_t hi = kStoredIntMax) {
    // Both fit in 64 bits with room to spare: the sum itself cannot overflow.
    const int64_t sum = static_cast<int64_t>(value) + std::clamp<int64_t>(amount, INT32_MIN * 2LL, INT32_MAX * 2LL);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, lo, hi));
}

// `value += amount` within [lo, hi].
constexpr void AddSaturating(int32_t& value, int64_t amount, int32_t lo = 0, int32_t hi = kStoredIntMax) {
    value = SaturatingAdd(value, amount, lo, hi);
}

// The nearest whole number (halves to even), held within 32 bits: a float past them has no
// integer to convert to. Not a number gives 0.
inline int32_t SaturatingRound(double value) {
    const double v = std::nearbyint(value);
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(kStoredIntMin), static_cast<double>(kStoredIntMax)));
}

}  // namespace korvun
