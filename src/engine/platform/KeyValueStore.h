#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The game's persistent preferences: 32-bit integers and strings by key, in one SQLite table
// (<dir>/prefs.sqlite3). Everything is cached at open; writes stay in memory until Flush.
class KeyValueStore {
public:
    // Opens (creating) the store in a directory. Never throws; on any failure it logs and works
    // in memory. A damaged file is moved aside and replaced by the last good copy, if any.
    explicit KeyValueStore(const std::string& directory);
    // Does not flush: unflushed writes are lost, as a killed process would lose them.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding a string (or missing) gives the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    // A key holding an int (or missing) gives the default.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    enum class Kind { None, Int, String };
    Kind KindOf(const std::string& key) const;

    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // sorted

    // Commits every pending write in one transaction. On failure it logs, returns false and keeps
    // the writes pending. In memory mode there is nowhere to write: it drops the pending list.
    bool Flush();
    // Keys changed since the last flush, plus one for a pending DeleteAll.
    size_t PendingCount() const;
    const std::string& path() const { return path_; }
    bool persistent() const { return db_ != nullptr; }

    // Optional: told the path a damaged file was moved aside to.
    static inline std::function<void(const std::string&)> onCorrupt;

private:
    using Value = std::variant<int32_t, std::string>;
    enum class OpenResult { Ok, Bad, Unavailable };

    void Open(const std::string& directory);
    OpenResult TryOpen(std::string& why);
    void Close();
    void MoveAside(const std::string& why);
    bool RestoreFromBackup();
    void WriteBackup();

    std::string directory_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;

    std::map<std::string, Value> values_;  // what readers see, pending writes included
    std::set<std::string> dirty_;          // keys to write from values_ (absent there: delete)
    bool clearPending_ = false;            // a DeleteAll precedes the dirty keys
};

}  // namespace eng
