#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <version>

#include "engine/platform/NumberFormat.h"

namespace {

using eng::NumberFormat;

TEST(NumberFormatTest, FixedRoundsTheExactValueHalvesToEven) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (Case c : {Case{0, 0, "0"}, Case{0, 2, "0.00"}, Case{-0.0, 1, "-0.0"}, Case{0.5, 0, "0"}, Case{1.5, 0, "2"},
                   Case{2.5, 0, "2"}, Case{-2.5, 0, "-2"}, Case{0.125, 2, "0.12"}, Case{0.375, 2, "0.38"},
                   // As a double 0.15 lies a little below the half, as a float a little above.
                   Case{0.15, 1, "0.1"}, Case{static_cast<double>(0.15f), 1, "0.2"}, Case{0.35, 1, "0.3"},
                   Case{99.96, 1, "100.0"}, Case{1e20, 1, "100000000000000000000.0"},
                   Case{static_cast<double>(FLT_MAX), 0, "340282346638528859811704183484516925440"},
                   Case{1.0, -3, "1"},  // decimals clamped to 0..30
                   Case{2.0 / 3, 40, "0.666666666666666629659232512495"}}) {
        EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
    }
    EXPECT_EQ(NumberFormat::Fixed(std::nan(""), 2), "nan");
    EXPECT_EQ(NumberFormat::Fixed(-INFINITY, 2), "-inf");
    EXPECT_EQ(NumberFormat::Fixed(INFINITY, 0), "inf");
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has it, floating-point to_chars is the reference.
TEST(NumberFormatTest, FixedMatchesToChars) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_int_distribution<int> decimals(0, 3);
    for (int i = 0; i < 20000; ++i) {
        // Floats of every magnitude, as the game formats them; then values on exact halves.
        uint32_t b = bits(gen);
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (!std::isfinite(f)) continue;
        const double value = i % 2 ? static_cast<double>(f) : std::ldexp(static_cast<double>(b % 4096), -3) - 256;
        const int d = decimals(gen);
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, d);
        ASSERT_EQ(result.ec, std::errc());
        ASSERT_EQ(NumberFormat::Fixed(value, d), std::string(buffer, result.ptr)) << value << " / " << d;
    }
}
#endif

}  // namespace
