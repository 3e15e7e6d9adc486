#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/StoreBackend.h"

namespace eng {

// The game's persistent preferences: 32-bit integers and strings by key. Everything is cached
// at open; writes stay in memory until Flush hands them to the store back end in one batch.
class KeyValueStore {
public:
    // Opens the store of a directory through the platform's back end. Never throws; without a
    // back end, or one that can keep nothing, it logs and works in memory.
    explicit KeyValueStore(const std::string& directory);
    explicit KeyValueStore(std::unique_ptr<StoreBackend> backend);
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
    // A store that cannot be written (read-only) returns false at once.
    bool Flush();
    // The game's flushes: every request made before the next CommitRequested becomes one
    // transaction, so the flushes of one frame cost one disk sync.
    void RequestFlush();
    bool flushRequested() const { return flushRequested_; }
    // Commits when a flush was requested; the loop calls it at the end of each frame (and before
    // it waits, presents or exits). True when nothing is left waiting for a requested flush.
    bool CommitRequested();
    // Keys changed since the last flush, plus one for a pending DeleteAll.
    size_t PendingCount() const;
    const std::string& path() const { return path_; }
    bool persistent() const { return backend_ != nullptr; }
    // Brings the back end's last good copy up to date after committing a requested flush;
    // called once the first frame is shown (so start-up never waits on it), when a dungeon
    // ends and at a clean exit.
    void Backup();

    // Nothing will be saved this run: the folder could not be written (the readable record, if
    // any, was loaded). Not set on platforms that keep no files at all.
    bool readOnly() const { return readOnly_; }
    // The last commit failed (a full disk, say): writes wait for the next flush.
    bool saveFailed() const { return saveFailed_; }
    // Commits the back end has made, and flushes with writes that were asked for (before
    // batching each of these was a commit of its own).
    uint64_t transactions() const { return transactions_; }
    uint64_t flushRequests() const { return flushRequests_; }
    uint64_t failedFlushes() const { return failedFlushes_; }

private:
    using Value = StoreBackend::Value;
    void Load();

    std::unique_ptr<StoreBackend> backend_;
    std::string path_;
    StoreBackend::Values values_;  // what readers see, pending writes included
    std::set<std::string> dirty_;  // keys to write from values_ (absent there: delete)
    bool clearPending_ = false;    // a DeleteAll precedes the dirty keys
    bool flushRequested_ = false;
    bool readOnly_ = false;
    bool saveFailed_ = false;
    uint64_t transactions_ = 0;
    uint64_t flushRequests_ = 0;
    uint64_t failedFlushes_ = 0;
};

}  // namespace eng
