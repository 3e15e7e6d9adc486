#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng::sqlite {

// The store in one SQLite table (<dir>/prefs.sqlite3), WAL and synchronous=FULL, so a commit
// is on disk when it returns (in the browser: a rollback journal, and durable once the page's
// file system is synchronised). A damaged, blank or unreadable file is moved aside and replaced by
// the last good copy (prefs.sqlite3.bak) when that is sound.
class SqliteStore final : public StoreBackend {
public:
    // Wal on a real disk; Delete where the file system has no shared memory for WAL's index.
    enum class Journal { Wal, Delete };
    // Opens (creating) the store in a directory; null (logged) when nothing can be kept there.
    static std::unique_ptr<SqliteStore> Open(const std::string& directory, Journal journal = Journal::Wal);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool Load(Values& out) override;
    bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) override;
    const std::string& path() const override { return path_; }
    bool readOnly() const override { return readOnly_; }
    // Copies the store to prefs.sqlite3.bak unless the copy already holds the same rows.
    void Backup() override;

    // Optional: told the path a damaged file was moved aside to.
    static inline std::function<void(const std::string&)> onCorrupt;

private:
    enum class OpenResult { Ok, Bad, Unavailable };
    SqliteStore(const std::string& directory, Journal journal);

    bool OpenFile();
    // A folder that cannot be written: the store is read as it is, and nothing is written.
    bool OpenReadOnly();
    OpenResult TryOpen(std::string& why, bool& blank);
    void Close();
    void MoveAside(const std::string& why);
    bool RestoreFromBackup();
    bool BackupHoldsData();

    std::string directory_;
    std::string path_;
    Journal journal_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    Values loaded_;  // read at open, handed over by Load
};

}  // namespace eng::sqlite
