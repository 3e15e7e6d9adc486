#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// Writes a named record with its field names and values to bytes and reads it back: a CBOR map
// {"class": name, "fields": {...}}, so a reader can tell which record it holds. Text form is
// the bytes in Base64. Nothing here throws; bad input gives nullopt and a log line.
class RecordSerialiser {
public:
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;
    static constexpr int kMaxDepth = 32;

    // An empty vector when the fields cannot be written (not an object, or too large).
    static std::vector<uint8_t> ToBytes(std::string_view className, const nlohmann::json& fields,
                                        size_t maxBytes = kDefaultMaxBytes);
    // The fields when the bytes hold a well-formed record of that class within the limits.
    static std::optional<nlohmann::json> FromBytes(std::span<const uint8_t> bytes, std::string_view className,
                                                   size_t maxBytes = kDefaultMaxBytes);

    // Base64 of ToBytes; empty on failure.
    static std::string ToText(std::string_view className, const nlohmann::json& fields,
                              size_t maxBytes = kDefaultMaxBytes);
    static std::optional<nlohmann::json> FromText(std::string_view text, std::string_view className,
                                                  size_t maxBytes = kDefaultMaxBytes);
};

}  // namespace eng
