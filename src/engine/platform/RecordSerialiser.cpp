/*
 * Packs a class name and its fields into a CBOR map and unpacks it again, with Base64 as an outer
 * layer for text. Reading goes from cheap checks to costly ones: size, then a pass that only
 * checks bounds, then the real parse, then the class name and fields. ToText and FromText add just
 * the Base64 step and leave the record checks to ToBytes and FromBytes.
 */
#include "engine/platform/RecordSerialiser.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

using nlohmann::json;

// Writer and reader share these two keys; changing one makes records already written unreadable.
constexpr const char* kClassKey = "class";
constexpr const char* kFieldsKey = "fields";

// A first pass that builds nothing: it bounds the nesting depth (the DOM reader recurses per
// level) and declared container sizes (the DOM builder throws on absurd ones) before the real
// parse runs.
class BoundsCheck {
public:
    BoundsCheck(size_t maxItems, int maxDepth) : maxItems_(maxItems), maxDepth_(maxDepth) {}

    // The parser calls these for each value it meets; returning false stops the parse, and
    // sax_parse then returns false. Plain values pass, since only containers can break the bounds.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(size_t n) { return Open(n); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return Close(); }
    bool start_array(size_t n) { return Open(n); }
    bool end_array() { return Close(); }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // Set just before a stop, so FromBytes can log which bound was broken.
    bool tooDeep = false;
    bool tooLarge = false;

private:
    bool Open(size_t n) {
        // The parser passes size_t(-1) for a container of indefinite length, which declares no
        // count to check; the depth bound still applies to it.
        if (n != static_cast<size_t>(-1) && n > maxItems_) {
            tooLarge = true;
            return false;
        }
        if (++depth_ > maxDepth_) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    size_t maxItems_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

std::vector<uint8_t> RecordSerialiser::ToBytes(std::string_view className, const json& fields, size_t maxBytes) {
    // FromBytes accepts only an object here, so anything else is refused before it is written.
    if (!fields.is_object()) {
        Log::Error("record: fields of %.*s are not an object", static_cast<int>(className.size()), className.data());
        return {};
    }
    // The JSON library and memory allocation can throw; the catch turns that into the empty result
    // callers expect.
    try {
        json record = json::object();
        record[kClassKey] = std::string(className);
        record[kFieldsKey] = fields;
        std::vector<uint8_t> bytes = json::to_cbor(record);
        if (bytes.size() > maxBytes) {
            Log::Error("record: %.*s needs %zu bytes, over the limit of %zu", static_cast<int>(className.size()),
                       className.data(), bytes.size(), maxBytes);
            return {};
        }
        return bytes;
    } catch (const std::exception& e) {
        Log::Error("record: cannot write %.*s: %s", static_cast<int>(className.size()), className.data(), e.what());
        return {};
    }
}

std::optional<json> RecordSerialiser::FromBytes(std::span<const uint8_t> bytes, std::string_view className,
                                                size_t maxBytes) {
    // A string_view need not end in a null, so the log calls pass its length with %.*s.
    const int nameLen = static_cast<int>(className.size());
    if (bytes.empty()) {
        Log::Warn("record: no bytes for %.*s", nameLen, className.data());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        Log::Warn("record: %zu bytes for %.*s, over the limit of %zu", bytes.size(), nameLen, className.data(),
                  maxBytes);
        return std::nullopt;
    }
    try {
        // An item takes at least one byte, so a count above the input size cannot be true: 10
        // bytes declaring 1000 items are refused. The record map is level 1 and the fields map
        // level 2, which leaves 30 levels inside the fields.
        BoundsCheck check(bytes.size(), kMaxDepth);
        if (!json::sax_parse(bytes.begin(), bytes.end(), &check, json::input_format_t::cbor, true)) {
            Log::Warn("record: bytes for %.*s are not a valid record%s", nameLen, className.data(),
                      check.tooDeep ? " (nested too deeply)" : check.tooLarge ? " (container larger than input)" : "");
            return std::nullopt;
        }
        // The arguments ask for strict reading, where bytes left over after the record are an
        // error, and for a discarded value instead of an exception.
        json record = json::from_cbor(bytes.begin(), bytes.end(), true, false);
        if (record.is_discarded() || !record.is_object()) {
            Log::Warn("record: bytes for %.*s are not a record", nameLen, className.data());
            return std::nullopt;
        }
        const auto cls = record.find(kClassKey);
        // The type test must come before get_ref, which throws when the value is not a string.
        if (cls == record.end() || !cls->is_string() || cls->get_ref<const std::string&>() != className) {
            Log::Warn("record: expected a %.*s, found %s", nameLen, className.data(),
                      cls != record.end() && cls->is_string() ? cls->get_ref<const std::string&>().c_str()
                                                              : "no class name");
            return std::nullopt;
        }
        const auto fields = record.find(kFieldsKey);
        if (fields == record.end() || !fields->is_object()) {
            Log::Warn("record: %.*s has no fields", nameLen, className.data());
            return std::nullopt;
        }
        // record is about to go out of scope, so the fields are moved out instead of copied.
        return std::move(*fields);
    } catch (const std::exception& e) {
        Log::Warn("record: cannot read %.*s: %s", nameLen, className.data(), e.what());
        return std::nullopt;
    }
}

std::string RecordSerialiser::ToText(std::string_view className, const json& fields, size_t maxBytes) {
    const std::vector<uint8_t> bytes = ToBytes(className, fields, maxBytes);
    // A written record has at least one byte, so empty bytes can only mean failure, which ToBytes
    // has already logged.
    return bytes.empty() ? std::string() : Base64::Encode(bytes);
}

std::optional<json> RecordSerialiser::FromText(std::string_view text, std::string_view className, size_t maxBytes) {
    // Base64 grows by 4/3; refuse longer text before decoding it.
    if (text.size() / 4 * 3 > maxBytes + 2) {
        Log::Warn("record: text for %.*s is %zu characters, over the limit", static_cast<int>(className.size()),
                  className.data(), text.size());
        return std::nullopt;
    }
    const std::optional<std::vector<uint8_t>> bytes = Base64::Decode(text);
    if (!bytes) {
        Log::Warn("record: text for %.*s is not valid Base64", static_cast<int>(className.size()), className.data());
        return std::nullopt;
    }
    return FromBytes(*bytes, className, maxBytes);
}

}  // namespace eng
