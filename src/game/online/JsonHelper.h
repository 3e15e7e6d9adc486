#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvun {

// Lists of records as JSON documents of the form {"Items": [...]}, each record an object whose
// member names are its field names. A record type T gives
//   static T FromJson(const JsonHelper::Fields& fields);   // every member optional
//   nlohmann::json ToJson() const;
class JsonHelper {
public:
    // The wrapper record: the one member the document has.
    struct Wrapper {
        static constexpr const char* kItems = "Items";
    };

    // One record's members. An absent member reads as 0 or empty; one of the wrong kind too,
    // with a line in the log naming it (`Items[2].Index`).
    class Fields {
    public:
        Fields(const nlohmann::json& object, std::string path) : object_(object), path_(std::move(path)) {}
        int32_t Int(const char* name) const;
        std::string String(const char* name) const;

    private:
        const nlohmann::json* Member(const char* name) const;
        void Wrong(const char* name, const char* expected, const char* readAs) const;
        const nlohmann::json& object_;
        std::string path_;
    };

    // Parses a downloaded document (size and depth limited, never throwing) into its records;
    // nothing, with a line in the log, when it is not JSON, not an object or has no "Items"
    // array. A member of "Items" that is not an object is skipped with a line of its own.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view json) {
        std::optional<nlohmann::json> doc = ParseItems(json);
        if (!doc) return std::nullopt;
        std::vector<T> items;
        const nlohmann::json& list = (*doc)[Wrapper::kItems];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = std::string(Wrapper::kItems) + "[" + std::to_string(i) + "]";
            if (!list[i].is_object()) {
                SkippedItem(path);
                continue;
            }
            items.push_back(T::FromJson(Fields(list[i], path)));
        }
        return items;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& items) {
        return ToJson(items, false);
    }
    template <class T>
    static std::string ToJson(const std::vector<T>& items, bool prettyPrint) {
        nlohmann::json list = nlohmann::json::array();
        for (const T& item : items) list.push_back(item.ToJson());
        return Dump(nlohmann::json{{Wrapper::kItems, std::move(list)}}, prettyPrint);
    }

private:
    static std::optional<nlohmann::json> ParseItems(std::string_view json);
    static void SkippedItem(const std::string& path);
    static std::string Dump(const nlohmann::json& doc, bool prettyPrint);
};

}  // namespace korvun
