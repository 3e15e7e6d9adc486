#pragma once
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// The game's data files are read in this one place, through the platform's asset source: a
// data folder and a name relative to it ("catalogues/areas.json"). nullopt when the file cannot
// be read (or no asset source is installed).
std::optional<std::string> ReadDataFile(const std::string& dataDir, const std::string& name);
// The names (sorted) of the files in a data folder with that extension ("" for all files);
// readable is false when the folder cannot be listed.
std::vector<std::string> ListDataFiles(const std::string& folder, const std::string& extension, bool& readable);

// The problems found in data, one line each: "<file>: <path>: <message>".
class DataReport {
public:
    void Add(const std::string& file, const std::string& path, const std::string& message);
    const std::vector<std::string>& lines() const { return lines_; }
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    // Each line as an error in the log.
    void Log() const;

private:
    std::vector<std::string> lines_;
};

class DataReader;

// Upper bounds for the numbers the game adds up or multiplies, so that no sum of them can
// overflow: a draw's weight, an amount or price, a dungeon's number or floor count, a catalogue
// index, a count to reach. Far beyond any sensible tuning.
inline constexpr int kMaxWeight = 1'000'000;
inline constexpr int kMaxAmount = 1'000'000;
inline constexpr int kMaxDungeon = 1'000;
inline constexpr int kMaxIndex = 1'000;
inline constexpr int kMaxCount = 1'000'000'000;

// A value of a data file that knows where it came from (`areas[0].dungeons[3].floors`). Reading
// never throws: a missing required field, a wrong type or a value out of range adds one line
// to the report and gives the fallback. An absent node (a missing member, or a member of
// something that is not an object) still carries its path. Nodes live as long as their reader.
class DataNode {
public:
    DataNode() = default;

    bool present() const { return value_ != nullptr; }
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    const std::string& path() const { return path_; }
    const std::string& file() const;

    DataNode operator[](const std::string& key) const;
    DataNode operator[](size_t index) const;
    size_t size() const;                   // elements of an array, members of an object, else 0
    std::vector<DataNode> Elements() const;  // of an array, else none
    std::vector<std::string> Keys() const;   // of an object (in key order), else none

    // Structure: true when present and of that kind. A wrong kind is reported; so is absence
    // when required. An array also needs at least minSize elements.
    bool ExpectObject(bool required = true) const;
    bool ExpectArray(bool required = true, size_t minSize = 0) const;

    // Optional fields: absence gives the fallback without a word.
    bool Bool(bool fallback) const;
    int Int(int fallback, int min = INT_MIN, int max = INT_MAX) const;
    float Float(float fallback, float min, float max) const;
    std::string String(const std::string& fallback, bool allowEmpty = true) const;
    // Required fields: absence is a problem too.
    std::optional<int> RequiredInt(int min = INT_MIN, int max = INT_MAX) const;
    std::optional<std::string> RequiredString() const;  // not empty

    // Reports every member of this object not in the list.
    void OnlyKeys(std::initializer_list<std::string_view> keys) const;
    // One line in the report naming this node's file and path.
    void Problem(const std::string& message) const;
    // Lines in the report so far (to tell whether reading a part found problems).
    size_t problemCount() const;

private:
    friend class DataReader;
    DataNode(const DataReader* reader, const nlohmann::json* value, std::string path)
        : reader_(reader), value_(value), path_(std::move(path)) {}
    // The value's kind for messages ("a string", "an array", ...).
    std::string Kind() const;
    bool Expect(bool ok, const char* expected) const;

    const DataReader* reader_ = nullptr;
    const nlohmann::json* value_ = nullptr;
    std::string path_;
};

// One data file parsed from its text. Malformed JSON is one problem (with its line and
// column), and then the root is absent.
class DataReader {
public:
    DataReader(std::string file, const std::string& text, DataReport& report);
    // The file `name` of the data folder, named by its full path; a file that cannot be read
    // is reported.
    static DataReader Open(const std::string& dataDir, const std::string& name, DataReport& report);
    // The same for a file given by its path ("<data>/curves.json").
    static DataReader OpenPath(const std::string& path, DataReport& report);
    DataReader(DataReader&&) noexcept;
    ~DataReader();

    DataNode root() const;
    bool parsed() const { return doc_ != nullptr; }
    const std::string& file() const { return file_; }
    DataReport& report() const { return *report_; }
    // Problems reported since this reader was made (its own and its nodes').
    size_t problems() const { return report_->size() - before_; }

private:
    DataReader(std::string file, DataReport& report);
    std::string file_;
    DataReport* report_;
    size_t before_;
    std::unique_ptr<nlohmann::json> doc_;
};

}  // namespace eng
