#include "platform/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/platform/Log.h"

namespace eng::sqlite {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kApplicationId = 0x4B6F7276;  // "Korv"
constexpr int kBusyTimeoutMs = 2000;
constexpr int kKindInt = 1;
constexpr int kKindString = 2;
constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, svalue TEXT) WITHOUT ROWID";

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void RemoveQuietly(const std::string& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

void RemoveWithSidecars(const std::string& p) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveQuietly(p + suffix);
}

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
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           rc == SQLITE_IOERR_SHORT_READ;
}

std::string ErrorText(sqlite3* db, int rc) {
    return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (" + std::to_string(rc) + ")";
}

// Runs a one-row query and hands back the first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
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

enum class Health { Ours, Empty, Damaged, Unreadable };

// Checks a freshly opened file: readable, intact, and either ours or a blank database.
Health Inspect(sqlite3* db, std::string& why) {
    std::string appId, check, objects;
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
    if (appId == "0" && objects == "0") return Health::Empty;
    why = "foreign application_id " + appId;
    return Health::Damaged;
}

// Copies a whole database to `dest` through a temporary file, so `dest` is always either the
// old file or a complete copy.
bool CopyDatabase(sqlite3* src, const std::string& dest, std::string& why) {
    const std::string tmp = dest + ".tmp";
    RemoveWithSidecars(tmp);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(dst, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
        if (!backup) {
            rc = sqlite3_errcode(dst);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    if (rc != SQLITE_OK) why = ErrorText(dst, rc);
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
    SyncPath(fs::path(dest).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

// Steps a write statement once and makes it reusable.
int Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& s) {
    sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

// Every row in a fixed order, as text, to tell whether two stores hold the same record.
int RowsText(sqlite3* db, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, quote(ivalue), quote(svalue) FROM prefs ORDER BY key", -1,
                                &stmt, nullptr);
    out.clear();
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, c));
            const int n = sqlite3_column_bytes(stmt, c);
            out += std::to_string(n) + ':';
            if (text) out.append(text, static_cast<size_t>(n));
        }
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    return rc;
}

// Opens a copy beside the store for reading; read-write because a copy taken from a WAL database
// opens in WAL mode.
sqlite3* OpenCopy(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Every row of the prefs table; rows of unknown shape are counted and left out.
int ReadRows(sqlite3* db, StoreBackend::Values& out, size_t& skipped) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int kind = sqlite3_column_int(select, 1);
        if (kind == kKindInt && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out.emplace(std::move(key), static_cast<int32_t>(v));
                continue;
            }
        } else if (kind == kKindString && sqlite3_column_type(select, 3) == SQLITE_TEXT) {
            const auto* s = static_cast<const char*>(sqlite3_column_blob(select, 3));
            out.emplace(std::move(key), std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(select, 3))));
            continue;
        }
        ++skipped;
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A path as an SQLite file: URI, so query parameters can follow it.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Whether files can be made and changed in the folder (a read-only mount says no, even to root).
bool Writable(const std::string& directory, const std::string& file) {
    return ::access(directory.c_str(), W_OK) == 0 && (!Exists(file) || ::access(file.c_str(), W_OK) == 0);
}

bool IsEmptyFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) == 0 && !ec;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& directory, Journal journal)
    : directory_(directory.empty() ? "." : directory),
      path_((fs::path(directory_) / kFileName).string()),
      journal_(journal) {}

SqliteStore::~SqliteStore() { Close(); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& directory, Journal journal) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(directory, journal));
    try {
        if (store->OpenFile()) return store;
    } catch (const std::exception& e) {
        Log::Error("prefs: cannot open %s (%s); keeping preferences in memory", store->path_.c_str(), e.what());
    } catch (...) {
        Log::Error("prefs: cannot open %s; keeping preferences in memory", store->path_.c_str());
    }
    return nullptr;
}

bool SqliteStore::OpenFile() {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec) {
        Log::Error("prefs: cannot create %s (%s); keeping preferences in memory", directory_.c_str(),
                   ec.message().c_str());
        return false;
    }
    if (!Writable(directory_, path_)) return OpenReadOnly();
    const bool existed = Exists(path_);
    if (!existed) {
        // Sidecars without their database belong to nothing; SQLite would replay them into a new file.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) RemoveQuietly(path_ + suffix);
    } else if (IsEmptyFile(path_) && !fs::exists(path_ + "-wal", ec)) {
        // SQLite takes a zero-length file for a new database; it is a store that lost its record.
        if (Exists(path_ + ".bak")) {
            MoveAside("the file is empty");
            if (!RestoreFromBackup()) RemoveWithSidecars(path_);
        } else {
            Log::Error("prefs: %s is empty and has no last good copy; starting a new store", path_.c_str());
            RemoveWithSidecars(path_);
        }
    }
    // First the file as found, then the restored copy (or an empty file), then an empty file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string why;
        bool blank = false;
        const OpenResult result = TryOpen(why, blank);
        if (result == OpenResult::Ok) {
            // A blank store beside a copy that holds a record would overwrite that copy with less:
            // take the copy instead.
            if (blank && attempt == 0 && BackupHoldsData()) {
                Close();
                loaded_.clear();
                if (existed)
                    MoveAside("the file holds no record");
                else
                    Log::Error("prefs: %s is missing", path_.c_str());
                if (!RestoreFromBackup()) RemoveWithSidecars(path_);
                continue;
            }
            return true;
        }
        if (result == OpenResult::Unavailable) {
            // A full disk or a lock: the record is still read, so the player plays on with it.
            Log::Error("prefs: cannot open %s for writing: %s; reading it as it is", path_.c_str(), why.c_str());
            return OpenReadOnly();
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
    return false;
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& why, bool& blank) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, bool schemaErrorIsDamage) {
        why = ErrorText(db_, code);
        Close();
        loaded_.clear();
        const bool damaged = IsDamage(code) || (schemaErrorIsDamage && (code & 0xFF) == SQLITE_ERROR);
        return damaged ? OpenResult::Bad : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, false);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    const Health health = Inspect(db_, why);
    if (health == Health::Damaged || health == Health::Unreadable) {
        Close();
        return health == Health::Damaged ? OpenResult::Bad : OpenResult::Unavailable;
    }

    std::string mode;
    const bool wal = journal_ == Journal::Wal;
    rc = QueryText(db_, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK) return fail(rc, false);
    if (mode != (wal ? "wal" : "delete")) Log::Warn("prefs: journal mode is %s, not %s", mode.c_str(), wal ? "wal" : "delete");
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, false);

    blank = health == Health::Empty;
    if (blank) {
        // One transaction, so a kill leaves either a blank file or a fully marked one.
        const std::string init = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                 "; PRAGMA user_version=1; " + kCreateTable + "; COMMIT;";
        rc = sqlite3_exec(db_, init.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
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
        rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc, true);
    }

    size_t skipped = 0;
    rc = ReadRows(db_, loaded_, skipped);
    if (rc != SQLITE_OK) return fail(rc, true);
    if (skipped) Log::Warn("prefs: ignored %zu rows of unknown shape in %s", skipped, path_.c_str());
    return OpenResult::Ok;
}

bool SqliteStore::OpenReadOnly() {
    readOnly_ = true;
    if (!Exists(path_)) {
        Log::Error("prefs: %s cannot be written and holds no store; nothing will be saved", directory_.c_str());
        return false;
    }
    // A store left in WAL mode by a killed run needs its index beside it; where that cannot be
    // made, the file is read as it stands (the last clean exit's state).
    std::string whys;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        std::string why;
        const std::string uri = FileUri(path_) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            const Health health = Inspect(db_, why);
            size_t skipped = 0;
            if (health == Health::Ours && (rc = ReadRows(db_, loaded_, skipped)) == SQLITE_OK) {
                Log::Warn("prefs: %s is read-only; loaded %zu keys%s, nothing will be saved", path_.c_str(),
                          loaded_.size(), query[1] == 'i' ? " (as of its last clean close)" : "");
                return true;
            }
            if (health == Health::Empty) why = "it holds no record";
            if (rc != SQLITE_OK && why.empty()) why = ErrorText(db_, rc);
        } else {
            why = ErrorText(db_, rc);
        }
        Close();
        loaded_.clear();
        whys += (whys.empty() ? "" : "; ") + why;
    }
    Log::Error("prefs: %s cannot be written or read (%s); nothing will be saved", path_.c_str(), whys.c_str());
    return false;
}

void SqliteStore::Close() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &clear_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ && sqlite3_close(db_) != SQLITE_OK) Log::Warn("prefs: closing %s: %s", path_.c_str(), sqlite3_errmsg(db_));
    db_ = nullptr;
}

void SqliteStore::MoveAside(const std::string& why) {
    std::string aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
    for (int n = 1; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    Log::Error("prefs: %s is unusable (%s); moving it to %s", path_.c_str(), why.c_str(), aside.c_str());
    // Sidecars first: a kill part way must not leave the old log next to a new database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_ + suffix;
        if (Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) RemoveQuietly(from);
    }
    // A hard link keeps the damaged file in place until its replacement is renamed over it, so a
    // kill never leaves the store missing while a good copy waits.
    if (::link(path_.c_str(), aside.c_str()) != 0 && std::rename(path_.c_str(), aside.c_str()) != 0)
        Log::Error("prefs: could not move %s aside", path_.c_str());
    SyncPath(directory_, O_RDONLY | O_DIRECTORY);
    if (onCorrupt) onCorrupt(aside);
}

bool SqliteStore::RestoreFromBackup() {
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
    sqlite3_close(backup);
    if (restored)
        Log::Warn("prefs: restored %s from %s", path_.c_str(), backupPath.c_str());
    else
        Log::Error("prefs: the last good copy %s is unusable too (%s); starting empty", backupPath.c_str(), why.c_str());
    return restored;
}

bool SqliteStore::BackupHoldsData() {
    const std::string backupPath = path_ + ".bak";
    if (!Exists(backupPath)) return false;
    std::string why, rows;
    sqlite3* backup = OpenCopy(backupPath, why);
    const bool holds = backup && Inspect(backup, why) == Health::Ours && RowsText(backup, rows) == SQLITE_OK &&
                       !rows.empty();
    sqlite3_close(backup);
    return holds;
}

bool SqliteStore::Load(Values& out) {
    if (!db_) return false;
    out = std::move(loaded_);
    loaded_.clear();
    return true;
}

void SqliteStore::Backup() {
    if (!db_ || readOnly_) return;
    const std::string backupPath = path_ + ".bak";
    std::string why;
    // A store that fails its check would spread its damage into the copy that mends it.
    if (Inspect(db_, why) != Health::Ours) {
        Log::Error("prefs: %s fails its check (%s); its last good copy is kept as it is", path_.c_str(), why.c_str());
        return;
    }
    // The copy costs several syncs; a copy that holds the same rows and passes its check stays.
    if (Exists(backupPath)) {
        std::string mine, theirs;
        sqlite3* backup = OpenCopy(backupPath, why);
        const bool same = backup && Inspect(backup, why) == Health::Ours && RowsText(backup, theirs) == SQLITE_OK &&
                          RowsText(db_, mine) == SQLITE_OK && mine == theirs;
        sqlite3_close(backup);
        if (same) return;
    }
    if (!CopyDatabase(db_, backupPath, why))
        Log::Warn("prefs: could not write the last good copy of %s: %s", path_.c_str(), why.c_str());
}

bool SqliteStore::Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) {
    if (!db_ || readOnly_) {
        why = db_ ? "the store is read-only" : "the store is closed";
        return false;
    }
    int rc = Run(begin_);
    if (rc == SQLITE_OK && clearFirst) rc = Run(clear_);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
        if (!it->value) {
            BindText(erase_, 1, it->key);
            rc = Run(erase_);
            continue;
        }
        BindText(upsert_, 1, it->key);
        if (const int32_t* i = std::get_if<int32_t>(&*it->value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, *i);
            sqlite3_bind_null(upsert_, 4);
        } else {
            sqlite3_bind_int(upsert_, 2, kKindString);
            sqlite3_bind_null(upsert_, 3);
            BindText(upsert_, 4, std::get<std::string>(*it->value));
        }
        rc = Run(upsert_);
    }
    if (rc == SQLITE_OK) rc = Run(commit_);
    if (rc != SQLITE_OK) {
        why = ErrorText(db_, rc);
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
        return false;
    }
    return true;
}

}  // namespace eng::sqlite
