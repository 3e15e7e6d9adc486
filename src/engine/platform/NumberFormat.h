#pragma once
#include <string>

namespace eng {

// Numbers as text, the same on every platform (libc++ 13 has no floating-point to_chars).
class NumberFormat {
public:
    // Fixed notation with `decimals` digits after a '.', from the exact binary value rounded to
    // nearest, halves to even: the text std::to_chars(..., chars_format::fixed, decimals) gives,
    // whatever the C locale. "nan", "inf" and "-inf" as to_chars writes them. decimals is
    // clamped to 0..30.
    static std::string Fixed(double value, int decimals);
};

}  // namespace eng
