/*
 * Does the JSON work that needs no record type: checking the document's outer shape, reading
 * single members and writing text. ParseItems hands back the document once "Items" is known to be
 * an array, and FromJson then passes each object to the record's own reader through Fields. A bad
 * member is logged and read as a default, and a bad item is skipped, so one faulty record does not
 * cost the others.
 */
#include "game/online/JsonHelper.h"

#include <limits>

#include "engine/platform/HttpChecks.h"
#include "engine/platform/Log.h"

namespace korvun {

namespace {

// Worded to follow "found" in the log; both integer types share one name, since Int accepts
// either.
const char* KindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a true or false";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a number with a fraction";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}

}  // namespace

const nlohmann::json* JsonHelper::Fields::Member(const char* name) const {
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
}

// The member must exist: KindOf dereferences Member's result, so callers deal with an absent one
// first.
void JsonHelper::Fields::Wrong(const char* name, const char* expected, const char* readAs) const {
    eng::Log::Warn("feed: %s.%s: expected %s, found %s; read as %s", path_.c_str(), name, expected,
                   KindOf(*Member(name)), readAs);
}

int32_t JsonHelper::Fields::Int(const char* name) const {
    const nlohmann::json* v = Member(name);
    if (!v) return 0;
    if (v->is_number_integer()) {
        // Unsigned values come as number_unsigned, which is_number_integer also takes.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        } else {
            const auto i = v->get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
        eng::Log::Warn("feed: %s.%s: whole number out of range; read as 0", path_.c_str(), name);
        return 0;
    }
    Wrong(name, "a whole number", "0");
    return 0;
}

std::string JsonHelper::Fields::String(const char* name) const {
    const nlohmann::json* v = Member(name);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    Wrong(name, "a string", "empty");
    return {};
}

// Returns the whole document rather than the array, so the caller owns the tree that its Fields
// refer to.
std::optional<nlohmann::json> JsonHelper::ParseItems(std::string_view json) {
    std::optional<nlohmann::json> doc = eng::HttpChecks::ParseFeed(json);  // it logs why not
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        eng::Log::Warn("feed: expected an object with an \"%s\" array, found %s", Wrapper::kItems, KindOf(*doc));
        return std::nullopt;
    }
    auto items = doc->find(Wrapper::kItems);
    if (items == doc->end() || !items->is_array()) {
        eng::Log::Warn("feed: %s: expected an array, found %s", Wrapper::kItems,
                       items == doc->end() ? "nothing" : KindOf(*items));
        return std::nullopt;
    }
    return doc;
}

void JsonHelper::SkippedItem(const std::string& path) {
    eng::Log::Warn("feed: %s: expected an object; skipped", path.c_str());
}

// Pretty printing indents by 4; an indent of -1 writes everything on one line.
std::string JsonHelper::Dump(const nlohmann::json& doc, bool prettyPrint) {
    // Texts from elsewhere may carry broken UTF-8: replaced, never thrown over.
    return doc.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace korvun
