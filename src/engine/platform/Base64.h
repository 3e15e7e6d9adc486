#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Standard Base64 (RFC 4648 alphabet, '=' padding), as the saved records and the cloud backup
// use it.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Strict: the length must be a multiple of four, only alphabet characters, padding only at
    // the end, and the unused bits of the last group zero. Anything else gives nullopt.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace eng
