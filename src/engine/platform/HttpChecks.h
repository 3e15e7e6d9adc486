#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Http.h"

namespace eng {

// Checks on what a web request brought back, before the game uses it.
class HttpChecks {
public:
    static constexpr int kMaxPictureSide = 1024;
    static constexpr int kMaxFeedDepth = 32;

    struct PngSize {
        int width = 0;
        int height = 0;
    };

    // The size a PNG declares in its header, or nothing when the bytes do not start like a PNG.
    static std::optional<PngSize> PngHeaderSize(std::string_view bytes);
    // A PNG by its signature and header, at most kMaxPictureSide on each side.
    static bool IsPng(std::string_view bytes);

    // Parses a downloaded JSON document without exceptions: nothing when it is longer than
    // maxBytes, nests deeper than maxDepth or is not valid JSON. Diagnostics go to the log.
    static std::optional<nlohmann::json> ParseFeed(std::string_view text, size_t maxBytes = Http::kFeedMaxBytes,
                                                   int maxDepth = kMaxFeedDepth);
};

}  // namespace eng
