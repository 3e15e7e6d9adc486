/*
 * Holds preferences in a map loaded whole from an SQLite file at construction. Getters and setters
 * touch only memory; dirty_ and clearPending_ record what Flush still has to write, which it does
 * in one transaction. Closing does not flush, so changes last only if Flush ran after them. A
 * damaged file is moved aside and replaced by the ".bak" copy or an empty file, and each
 * successful open renews that copy. When no file can be used, db_ stays null and the store works
 * in memory alone.
 */
#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <initializer_list>

#include "engine/platform/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Stored in each database this code creates, and the test for whether a file is ours. With another
// value here, existing stores would be taken for foreign ones and moved aside.
constexpr int32_t kApplicationId = 0x4B6F7276;  // "Korv"
// How long SQLite keeps retrying a locked database before it reports busy.
constexpr int kBusyTimeoutMs = 2000;
// Both kind numbers are stored in the rows, so changing them would make existing rows unreadable.
constexpr int kKindInt = 1;
constexpr int kKindString = 2;
constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, svalue TEXT) WITHOUT ROWID";

// Looks at the name itself without following a link, so a dangling symlink counts as existing.
bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void RemoveQuietly(const std::string& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// The empty suffix stands for the database itself; the others are the files SQLite keeps beside
// it.
void RemoveWithSidecars(const std::string& p) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveQuietly(p + suffix);
}

// The flags let the same code sync a file or, with O_DIRECTORY, a folder, which is what makes a
// rename in it durable.
bool SyncPath(const std::string& p, int flags) {
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Damage means the bytes are bad; anything else (locks, permissions, a full disk) may pass,
// so the file is left alone and the store runs in memory instead.
bool IsDamage(int rc) {
    // Extended codes carry the primary code in the low byte. SQLITE_IOERR_SHORT_READ is 522, whose
    // low byte 10 is plain SQLITE_IOERR; other I/O errors share that byte and are no damage, so
    // the short read is compared whole.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           rc == SQLITE_IOERR_SHORT_READ;
}

// The message belongs to the connection, so it has to be fetched before the connection is closed
// or used again.
std::string ErrorText(sqlite3* db, int rc) {
    return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
}

// Runs a one-row query and hands back the first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    // A query without rows counts as success with an empty text. The finalize also covers a failed
    // prepare, since it accepts null.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The last two lead to different ends: a Damaged file is moved aside and replaced, an Unreadable
// one is left where it is.
enum class Health { Ours, Empty, Damaged, Unreadable };

// Checks a freshly opened file: readable, intact, and either ours or a blank database.
Health Inspect(sqlite3* db, std::string& why) {
    std::string appId, check, objects;
    // Opening alone does not read the file, so one that is no database at all is first noticed by
    // these queries.
    int rc = QueryText(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA quick_check", check);
    if (rc == SQLITE_OK) rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        return IsDamage(rc) ? Health::Damaged : Health::Unreadable;
    }
    if (check != "ok") {
        why = "quick_check: " + check;
        return Health::Damaged;
    }
    if (appId == std::to_string(kApplicationId)) return Health::Ours;
    // Blank means no id and no tables. A database with id 0 that holds even one table belongs to
    // something else and falls through to Damaged.
    if (appId == "0" && objects == "0") return Health::Empty;
    why = "foreign application_id " + appId;
    return Health::Damaged;
}

// Copies a whole database to `dest` through a temporary file, so `dest` is always either the
// old file or a complete copy.
bool CopyDatabase(sqlite3* src, const std::string& dest, std::string& why) {
    const std::string tmp = dest + ".tmp";
    // Clears what a copy cut short earlier may have left.
    RemoveWithSidecars(tmp);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(dst, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
        if (!backup) {
            rc = sqlite3_errcode(dst);
        } else {
            // -1 copies all pages in a single step, which ends in SQLITE_DONE. Only then does the
            // result of finish decide; an earlier error such as busy is kept.
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    if (rc != SQLITE_OK) why = ErrorText(dst, rc);
    // Closed before the sync and the rename, so the connection has nothing left to write. This
    // runs after a failed open too, because SQLite usually hands back a handle even then.
    const int closed = sqlite3_close(dst);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        why = ErrorText(nullptr, closed);
    }
    if (rc == SQLITE_OK && !SyncPath(tmp, O_RDONLY)) {
        rc = SQLITE_IOERR_FSYNC;
        why = "fsync failed";
    }
    if (rc == SQLITE_OK && std::rename(tmp.c_str(), dest.c_str()) != 0) {
        rc = SQLITE_IOERR;
        why = "rename failed";
    }
    if (rc != SQLITE_OK) {
        RemoveWithSidecars(tmp);
        return false;
    }
    // The copy is already in place, so the result of this sync does not change the answer.
    SyncPath(fs::path(dest).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

// Steps a write statement once and makes it reusable.
int Run(sqlite3_stmt* stmt) {
    // The step's code is kept, since reset and clear return codes of their own. Clearing the
    // bindings also drops the pointers BindText left in the statement.
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& s) {
    // SQLITE_STATIC means SQLite does not copy the text, so s must stay alive and unchanged until
    // Run has stepped the statement.
    sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

}  // namespace

// Construction does not fail on a bad file: an exception while opening ends in an empty store in
// memory.
KeyValueStore::KeyValueStore(const std::string& directory)
    : directory_(directory.empty() ? "." : directory), path_((fs::path(directory_) / kFileName).string()) {
    try {
        Open(directory_);
    } catch (const std::exception& e) {
        Log::Error("prefs: cannot open %s (%s); keeping preferences in memory", path_.c_str(), e.what());
        Close();
        values_.clear();
    } catch (...) {
        Log::Error("prefs: cannot open %s; keeping preferences in memory", path_.c_str());
        Close();
        values_.clear();
    }
}

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Open(const std::string& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::Error("prefs: cannot create %s (%s); keeping preferences in memory", directory.c_str(),
                   ec.message().c_str());
        return;
    }
    if (!Exists(path_)) {
        // Sidecars without their database belong to nothing; SQLite would replay them into a new file.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) RemoveQuietly(path_ + suffix);
    }
    // First the file as found, then the restored copy (or an empty file), then an empty file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A full run: attempt 0 finds damage, moves the file aside and restores the copy; attempt
        // 1 finds the copy bad as well and deletes it; attempt 2 starts from an empty file.
        std::string why;
        const OpenResult result = TryOpen(why);
        if (result == OpenResult::Ok) {
            // Taken only after every check and the full load passed, so a damaged file does not
            // replace the last good copy.
            WriteBackup();
            return;
        }
        // Nothing shows that the data is bad, so the file is neither moved nor retried.
        if (result == OpenResult::Unavailable) {
            Log::Error("prefs: cannot open %s: %s; keeping preferences in memory", path_.c_str(), why.c_str());
            return;
        }
        if (attempt == 0) {
            MoveAside(why);
            if (!RestoreFromBackup()) RemoveWithSidecars(path_);
        } else {
            Log::Error("prefs: %s is still unusable (%s); starting empty", path_.c_str(), why.c_str());
            RemoveWithSidecars(path_);
        }
    }
    Log::Error("prefs: giving up on %s; keeping preferences in memory", path_.c_str());
}

// On Ok the connection is open, all statements are prepared and values_ holds the rows. On any
// other result the connection is closed again, so the caller may move or delete the file.
KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& why) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes the error text before Close ends the connection, and drops rows already loaded. A
    // plain SQLITE_ERROR counts as damage only where the caller says so: once the table must
    // exist, it points to a missing table or column.
    auto fail = [&](int code, bool schemaErrorIsDamage) {
        why = ErrorText(db_, code);
        Close();
        values_.clear();
        const bool damaged = IsDamage(code) || (schemaErrorIsDamage && (code & 0xFF) == SQLITE_ERROR);
        return damaged ? OpenResult::Bad : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, false);
    // Without extended codes IsDamage could not tell a short read from other I/O errors.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    const Health health = Inspect(db_, why);
    if (health == Health::Damaged || health == Health::Unreadable) {
        Close();
        return health == Health::Damaged ? OpenResult::Bad : OpenResult::Unavailable;
    }

    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, false);
    if (mode != "wal") Log::Warn("prefs: journal mode is %s, not wal", mode.c_str());
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);

    if (health == Health::Empty) {
        // One transaction, so a kill leaves either a blank file or a fully marked one.
        const std::string init = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                 "; PRAGMA user_version=1; " + kCreateTable + "; COMMIT;";
        rc = sqlite3_exec(db_, init.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Ends the transaction if one was left open; when BEGIN itself failed, this does
            // nothing and its error is ignored.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, false);
        }
    } else {
        std::string version;
        if (QueryText(db_, "PRAGMA user_version", version) == SQLITE_OK && version != "1")
            Log::Warn("prefs: %s has format version %s; reading it as version 1", path_.c_str(), version.c_str());
    }

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, ivalue=excluded.ivalue, svalue=excluded.svalue"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    };
    for (const Prepared& p : statements) {
        // The persistent flag tells SQLite that these statements are kept for long; they live
        // until Close.
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc, true);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc, true);
    values_.clear();
    size_t skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
        // Built from the byte count, so a key with a zero byte inside stays whole. SQLite gives a
        // null pointer for an empty blob, hence the fallback.
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int kind = sqlite3_column_int(select, 1);
        if (kind == kKindInt && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // 2147483647 is loaded, while 2147483648 is skipped, not cut down to 32 bits.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                values_.emplace(std::move(key), static_cast<int32_t>(v));
                continue;
            }
        } else if (kind == kKindString && sqlite3_column_type(select, 3) == SQLITE_TEXT) {
            const auto* s = static_cast<const char*>(sqlite3_column_blob(select, 3));
            values_.emplace(std::move(key), std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(select, 3))));
            continue;
        }
        // Skipped rows are absent from the map but stay in the file until their key is set and
        // flushed or everything is cleared.
        ++skipped;
    }
    sqlite3_finalize(select);
    // The loop stops at any code other than a row; only SQLITE_DONE means that all rows were read.
    if (rc != SQLITE_DONE) return fail(rc, true);
    if (skipped) Log::Warn("prefs: ignored %zu rows of unknown shape in %s", skipped, path_.c_str());
    return OpenResult::Ok;
}

// Statements go first, because sqlite3_close refuses a connection that still has some. Null
// statements and a null db_ are fine, so this may run after a half-finished open or a second time.
void KeyValueStore::Close() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ && sqlite3_close(db_) != SQLITE_OK) Log::Warn("prefs: closing %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    db_ = nullptr;
}

void KeyValueStore::MoveAside(const std::string& why) {
    std::string aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
    // The time has a resolution of one second, so a name already taken gets a counter:
    // ".corrupt-1000", then ".corrupt-1000-1".
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    Log::Error("prefs: %s is unusable (%s); moving it to %s", path_.c_str(), why.c_str(), aside.c_str());
    // Sidecars first: a kill part way must not leave the old log next to a new database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_ + suffix;
        // A sidecar that cannot be moved is deleted, as SQLite could otherwise apply it to the
        // replacement.
        if (Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) RemoveQuietly(from);
    }
    // A hard link keeps the damaged file in place until its replacement is renamed over it, so a
    // kill never leaves the store missing while a good copy waits.
    if (::link(path_.c_str(), aside.c_str()) != 0 && std::rename(path_.c_str(), aside.c_str()) != 0)
        Log::Error("prefs: could not move %s aside", path_.c_str());
    SyncPath(directory_, O_RDONLY | O_DIRECTORY);
    // Runs while the constructor is still opening the store, before any values are loaded from a
    // replacement.
    if (onCorrupt) onCorrupt(aside);
}

// Puts the last good copy at path_ if it passes the same inspection as the main file. False means
// no usable copy was put there, and Open then deletes whatever still lies at path_.
bool KeyValueStore::RestoreFromBackup() {
    const std::string backupPath = path_ + ".bak";
    if (!Exists(backupPath)) {
        Log::Warn("prefs: no last good copy of %s; starting empty", path_.c_str());
        return false;
    }
    sqlite3* backup = nullptr;
    std::string why;
    bool restored = false;
    // Read-write because a copy taken from a WAL database opens in WAL mode.
    int rc = sqlite3_open_v2(backupPath.c_str(), &backup, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(backup, rc);
    } else {
        sqlite3_extended_result_codes(backup, 1);
        sqlite3_busy_timeout(backup, kBusyTimeoutMs);
        const Health health = Inspect(backup, why);
        if (health == Health::Ours)
            restored = CopyDatabase(backup, path_, why);
        else if (health == Health::Empty)
            why = "it is blank";
    }
    // Closed on every path, a failed open included.
    sqlite3_close(backup);
    if (restored)
        Log::Warn("prefs: restored %s from %s", path_.c_str(), backupPath.c_str());
    else
        Log::Error("prefs: the last good copy %s is unusable too (%s); starting empty", backupPath.c_str(), why.c_str());
    return restored;
}

void KeyValueStore::WriteBackup() {
    std::string why;
    // On failure the older copy survives, since CopyDatabase replaces it only by the final rename.
    if (!CopyDatabase(db_, path_ + ".bak", why))
        Log::Warn("prefs: could not write the last good copy of %s: %s", path_.c_str(), why.c_str());
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key that holds a string gives the default too; nothing is converted.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

KeyValueStore::Kind KeyValueStore::KindOf(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    return std::holds_alternative<int32_t>(it->second) ? Kind::Int : Kind::String;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    values_.insert_or_assign(key, value);
    // Only the key is noted; Flush reads the value from the map, so setting 1 and then 2 writes 2.
    dirty_.insert(key);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
    dirty_.insert(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not in the map leaves nothing to write.
    if (values_.erase(key)) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Older changes no longer matter once all rows go. Keys set afterwards enter dirty_ again, and
    // Flush writes them after the clear.
    dirty_.clear();
    clearPending_ = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

// A pending clear counts as one write, whatever number of rows it removes.
size_t KeyValueStore::PendingCount() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

bool KeyValueStore::Flush() {
    if (PendingCount() == 0) return true;
    // In memory mode there is nowhere to write, so the marks are dropped and the flush counts as
    // done.
    if (!db_) {
        dirty_.clear();
        clearPending_ = false;
        return true;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so a locked database fails here before any row
    // is touched.
    int rc = Run(begin_);
    if (rc == SQLITE_OK && clearPending_) rc = Run(clear_);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        const auto value = values_.find(*it);
        // A dirty key without a value was deleted since the last flush.
        if (value == values_.end()) {
            BindText(erase_, 1, *it);
            rc = Run(erase_);
            continue;
        }
        BindText(upsert_, 1, *it);
        // The column that the kind does not use is set to null, so a key changing from string to
        // int keeps no old text.
        if (const int32_t* i = std::get_if<int32_t>(&value->second)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, *i);
            sqlite3_bind_null(upsert_, 4);
        } else {
            sqlite3_bind_int(upsert_, 2, kKindString);
            sqlite3_bind_null(upsert_, 3);
            BindText(upsert_, 4, std::get<std::string>(value->second));
        }
        rc = Run(upsert_);
    }
    if (rc == SQLITE_OK) rc = Run(commit_);
    if (rc != SQLITE_OK) {
        // Fetched before the rollback, which would replace the message.
        const std::string why = ErrorText(db_, rc);
        // Some errors make SQLite roll back by itself; autocommit is off only while a transaction
        // is still open.
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
        Log::Error("prefs: flush of %s failed: %s; %zu writes stay pending", path_.c_str(), why.c_str(), PendingCount());
        return false;
    }
    // The marks go only after a commit, so a failed flush can be repeated in full later.
    dirty_.clear();
    clearPending_ = false;
    return true;
}

}  // namespace eng
