/*
 * Checks downloaded pictures and JSON documents before further use, with the cheap tests ahead of
 * the costly ones. PngHeaderSize reads only the fixed first bytes, and IsPng holds the size found
 * there against a limit. ParseFeed tests length, then nesting, and only then parses.
 */
#include "engine/platform/HttpChecks.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/Log.h"

namespace eng {

namespace {

// The caller must make sure that four bytes follow at. The cast stops a byte such as 0x89 from
// being sign-extended; 00 00 04 00 gives 1024.
uint32_t BigEndian32(std::string_view b, size_t at) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

// Deepest nesting of arrays and objects, counted outside strings; stops early past the limit so
// a hostile document costs one short scan and never reaches the parser.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote does not end the string, and brackets inside a string do not count:
            // [{"a":"]"}] gives 2.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<HttpChecks::PngSize> HttpChecks::PngHeaderSize(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // signature, IHDR length and type, then width, height and five one-byte fields
    if (bytes.size() < 8 + 8 + 13 || bytes.substr(0, 8) != kSignature) return std::nullopt;
    // The size test above guarantees 29 bytes, enough for the reads here and below, which end at
    // offset 23.
    if (BigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    // The upper bound keeps the casts to int from overflowing.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return PngSize{static_cast<int>(w), static_cast<int>(h)};
}

bool HttpChecks::IsPng(std::string_view bytes) {
    std::optional<PngSize> size = PngHeaderSize(bytes);
    if (!size) {
        Log::Warn("picture: not a PNG (%zu bytes)", bytes.size());
        return false;
    }
    if (size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
        Log::Warn("picture: PNG of %d x %d is over %d x %d", size->width, size->height, kMaxPictureSide,
                  kMaxPictureSide);
        return false;
    }
    return true;
}

std::optional<nlohmann::json> HttpChecks::ParseFeed(std::string_view text, size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes) {
        Log::Warn("feed: %zu bytes is over the %zu byte limit", text.size(), maxBytes);
        return std::nullopt;
    }
    // Exactly maxDepth levels pass; with a limit of 32 the scan stops at the 33rd level.
    if (NestingDepth(text, maxDepth) > maxDepth) {
        Log::Warn("feed: nested deeper than %d levels", maxDepth);
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error or an empty text gives a discarded value. A bare number
    // is valid JSON and is returned, so callers must check the type.
    if (doc.is_discarded()) {
        Log::Warn("feed: not valid JSON (%zu bytes)", text.size());
        return std::nullopt;
    }
    return doc;
}

}  // namespace eng
