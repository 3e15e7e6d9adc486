/*
 * Turns bytes into padded Base64 text and back. Both directions pack one group into a 24-bit
 * integer, three bytes on one side and four 6-bit digits on the other, and shift the parts out
 * from the top. The reverse table is computed at compile time from the encoding alphabet, so the
 * two directions cannot disagree.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace eng {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    for (int8_t& v : table) v = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One byte left over gives two digits and "==", two bytes give three digits and "=". The
    // single byte 0x4D becomes "TQ==".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    // A non-empty text that passes has at least four characters, so reading the second-last one
    // below stays in bounds. Empty text passes too and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t dataChars = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            int8_t d = 0;
            if (j < dataChars) {
                d = kReverse[static_cast<uint8_t>(text[i + j])];
                if (d == kInvalid) return std::nullopt;  // also catches '=' inside the text
            }
            // A padding position shifts in zero, so the first byte sits in bits 16 to 23 however
            // short the group is.
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (dataChars >= 3) out.push_back(static_cast<uint8_t>(v >> 8));
        if (dataChars == 4) out.push_back(static_cast<uint8_t>(v));
        // Bits that no output byte carries must be zero, so each byte string has one text.
        if (dataChars == 2 && (v & 0xFFFF) != 0) return std::nullopt;
        // "TWE=" gives 0x4D 0x61. "TWF=" would give the same two bytes but leaves 0x40 in the low
        // byte, so it is refused.
        if (dataChars == 3 && (v & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace eng
