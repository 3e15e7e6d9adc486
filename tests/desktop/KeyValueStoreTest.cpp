/*
 * Checks a key-value store kept in an SQLite file, using real files in a temporary directory. The
 * usual path is to write through one store, flush it, let it go out of scope and open another on
 * the same directory, so the values checked come from the file and not from memory. The damage
 * tests spoil the file or its .bak copy between the two and check which values come back. There
 * the order of calls matters: a value flushed after Backup differs from the one in the copy, which
 * shows where a restored record came from. Log lines and reports of corrupt files arrive through
 * static hooks that the fixture sets and clears.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "platform/sqlite/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using eng::KeyValueStore;

// Gives each test its own empty directory and collects what the store logs and reports as corrupt.
// The hooks are static and capture this fixture, so they must not outlive it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and tmpl
        // holds the real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "korvun-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        eng::Log::sink = [this](const std::string& line) { log_.push_back(line); };
        eng::sqlite::SqliteStore::onCorrupt = [this](const std::string& p) { corrupt_.push_back(p); };
    }
    void TearDown() override {
        // Both hooks hold a pointer to this fixture, so a store used after the test would call
        // into a dead object if they stayed set.
        eng::sqlite::SqliteStore::onCorrupt = nullptr;
        eng::Log::sink = nullptr;
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool LoggedError() const {
        // rfind with position 0 can match only at the start, so this is a prefix test: "error: x"
        // counts and "no error: x" does not.
        for (const std::string& line : log_)
            if (line.rfind("error:", 0) == 0) return true;
        return false;
    }

    std::string dir_;
    std::vector<std::string> log_;
    std::vector<std::string> corrupt_;
};

// The seed fixes the bytes, so a run that fails can be repeated exactly. The stream is a temporary
// and closes at the end of its statement, so the bytes are in the file before a store opens it.
void WriteRandomBytes(const std::string& path, size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL over a second connection, behind the back of a store that may be open on the same file.
// sqlite3_open creates a missing file, which the damage cases rely on after removing the old one.
// A failed ASSERT here leaves only this helper, and the calling test runs on.
void ExecOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughTheFile) {
    // The extremes of int32_t and a negative show that no value is cut or loses its sign. None of
    // them is 42, the default asked for later, so a lost key cannot pass as a stored one.
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"Zero", 0}, {"Minus", -1}, {"Min", INT32_MIN}, {"Max", INT32_MAX}, {"Gold", 1234567}};
    // These are the texts that careless binding would spoil. The strings with a nul are built with
    // an explicit length, since a plain literal would end at the nul: "a\0b" would become "a". The
    // key with SQL in it has to come back as ordinary text.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"Empty", ""},
        {"Utf8", "Kørvun — ☃ 龍"},
        {"Nul", std::string("a\0b", 3)},
        {"Long", std::string(100000, 'x')},
        {"'; DROP TABLE prefs; --", "quote \" and '"},
        {std::string("k\0ey", 4), "key with a nul"},
    };
    std::vector<std::string> expectedKeys;
    {
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.path(), dir_ + "/prefs.sqlite3");
        for (const auto& [k, v] : ints) {
            store.SetInt(k, v);
            expectedKeys.push_back(k);
        }
        for (const auto& [k, v] : strings) {
            store.SetString(k, v);
            expectedKeys.push_back(k);
        }
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.PendingCount(), 0u);
    }
    // Keys() is expected in byte order, whatever order the keys were written in, so the list is
    // sorted before the comparison.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    KeyValueStore store(dir_);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.Keys(), expectedKeys);
    for (const auto& [k, v] : ints) {
        EXPECT_EQ(store.KindOf(k), KeyValueStore::Kind::Int) << k;
        EXPECT_EQ(store.GetInt(k, 42), v) << k;
    }
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(store.KindOf(k), KeyValueStore::Kind::String) << k;
        EXPECT_EQ(store.GetString(k, "default"), v) << k;
    }
    // The last good copy is made after the first frame, never by the open itself.
    EXPECT_FALSE(fs::exists(dir_ + "/prefs.sqlite3.bak"));
    store.Backup();
    EXPECT_TRUE(fs::exists(dir_ + "/prefs.sqlite3.bak"));
    EXPECT_TRUE(corrupt_.empty());
}

TEST_F(KeyValueStoreTest, WrongKindOrMissingKeyGivesTheDefault) {
    // Runs twice, first on a store with a write still pending and then on a freshly opened one, so
    // both must give the same answers.
    auto check = [](const KeyValueStore& s) {
        EXPECT_EQ(s.GetString("Int", "dflt"), "dflt");
        EXPECT_EQ(s.GetInt("Str", 7), 7);
        EXPECT_EQ(s.GetInt("Missing", 9), 9);
        EXPECT_EQ(s.GetString("Missing", "m"), "m");
        EXPECT_EQ(s.KindOf("Missing"), KeyValueStore::Kind::None);
        EXPECT_FALSE(s.HasKey("Missing"));
        // A key rewritten with the other kind takes the new kind.
        EXPECT_EQ(s.KindOf("Switched"), KeyValueStore::Kind::String);
        EXPECT_EQ(s.GetInt("Switched", -5), -5);
        EXPECT_EQ(s.GetString("Switched"), "now text");
    };
    {
        KeyValueStore store(dir_);
        store.SetInt("Int", 5);
        store.SetString("Str", "five");
        store.SetInt("Switched", 1);
        ASSERT_TRUE(store.Flush());
        // The file still holds Switched as an int here while the text is only pending, so the
        // first check shows that a pending write hides both the stored value and its kind.
        store.SetString("Switched", "now text");
        check(store);
        ASSERT_TRUE(store.Flush());
    }
    check(KeyValueStore(dir_));
}

TEST_F(KeyValueStoreTest, PendingWritesAreVisibleBeforeFlush) {
    KeyValueStore store(dir_);
    store.SetInt("A", 1);
    store.SetInt("A", 2);
    store.SetString("B", "b");
    // Pending writes are counted by key: the second write to A replaces the first, so three calls
    // leave two entries.
    EXPECT_EQ(store.PendingCount(), 2u);
    EXPECT_EQ(store.GetInt("A"), 2);
    EXPECT_EQ(store.GetString("B"), "b");
    store.DeleteKey("B");
    EXPECT_FALSE(store.HasKey("B"));
    // The delete takes the place of B's pending write instead of vanishing with it, so the count
    // stays at 2.
    EXPECT_EQ(store.PendingCount(), 2u);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingCount(), 0u);
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    // Emptying the store is itself a pending write: the keys are gone for readers at once, but the
    // file keeps its row until a flush.
    EXPECT_EQ(store.PendingCount(), 1u);
}

TEST_F(KeyValueStoreTest, UnflushedWritesAreLostOnReopen) {
    {
        KeyValueStore store(dir_);
        store.SetInt("Kept", 1);
        store.SetString("Doomed", "still here");
        ASSERT_TRUE(store.Flush());
        store.SetInt("Kept", 2);
        store.SetString("Lost", "x");
        // The store goes out of scope with an overwrite, a new key and a delete pending. Its
        // destructor does not flush, so all three must be undone when the file is opened again.
        store.DeleteKey("Doomed");
    }
    KeyValueStore store(dir_);
    EXPECT_EQ(store.GetInt("Kept"), 1);
    EXPECT_FALSE(store.HasKey("Lost"));
    EXPECT_EQ(store.GetString("Doomed"), "still here");
}

TEST_F(KeyValueStoreTest, DeletesPersistOnceFlushed) {
    {
        KeyValueStore store(dir_);
        for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        // Writes after a DeleteAll survive it.
        store.DeleteAll();
        // The order within one flush counts here: if the pending DeleteAll were applied after this
        // write, the key would be lost with the older ones.
        store.SetInt("after", 3);
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store(dir_);
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(KeyValueStore(dir_).Keys().empty());
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsWritesPending) {
    KeyValueStore store(dir_);
    store.SetInt("Early", 1);
    ASSERT_TRUE(store.Flush());
    // Dropping the table over another connection makes the next flush fail while the store object
    // stays open and usable.
    ExecOn(store.path(), "DROP TABLE prefs");
    store.SetInt("A", 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(LoggedError());
    // A failed flush must not drop what it could not write: A is still counted and still readable,
    // so a later flush can try again.
    EXPECT_EQ(store.PendingCount(), 1u);
    EXPECT_EQ(store.GetInt("A"), 5);
    // The table comes back with the columns the store writes to. The same store object then has to
    // succeed without being reopened.
    ExecOn(store.path(),
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
           "svalue TEXT) WITHOUT ROWID");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(KeyValueStore(dir_).GetInt("A"), 5);
}

TEST_F(KeyValueStoreTest, UnusableDirectoryFallsBackToMemory) {
    // A regular file stands where a parent directory is needed, so creating the path fails even
    // for root, which a directory without write permission would not ensure.
    std::ofstream(dir_ + "/plain-file") << "x";
    KeyValueStore store(dir_ + "/plain-file/sub");
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.readOnly()) << "the player is to be told nothing will be saved";
    EXPECT_TRUE(LoggedError());
    store.SetInt("A", 3);
    EXPECT_EQ(store.GetInt("A"), 3);
    // In memory the store still answers reads, but Flush reports false so that a caller cannot
    // take the values for saved. The value has to survive the failed flush.
    EXPECT_FALSE(store.Flush()) << "nothing reached a disk";
    EXPECT_EQ(store.GetInt("A"), 3);
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndReplacedByTheLastGoodCopy) {
    struct Damage {
        const char* name;
        void (*apply)(const std::string& path);
    };
    // The last case is a sound database with the right table and a Gold of 999, told apart by its
    // application_id alone. If the store accepted it, 999 would show up where 1 is expected.
    const Damage damages[] = {
        {"random bytes", [](const std::string& p) { WriteRandomBytes(p, 8192, 1); }},
        {"truncated", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 3); }},
        {"foreign application_id",
         [](const std::string& p) {
             fs::remove(p);
             ExecOn(p,
                    "PRAGMA application_id=305419896; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                    "kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID; "
                    "INSERT INTO prefs VALUES('Gold', 1, 999, NULL)");
         }},
    };
    enum class Backup { Good, Missing, Garbage };
    int n = 0;
    for (const Damage& damage : damages) {
        for (Backup backup : {Backup::Good, Backup::Missing, Backup::Garbage}) {
            SCOPED_TRACE(std::string(damage.name) + ", backup " + std::to_string(static_cast<int>(backup)));
            // Three kinds of damage times three states of the copy give the directories case0 to
            // case8, so no case sees files left by another.
            const std::string dir = dir_ + "/case" + std::to_string(n++);
            {
                KeyValueStore store(dir);
                store.SetInt("Gold", 1);
                // Enough rows for several pages, so a truncation cuts into the tree.
                for (int i = 0; i < 300; ++i) store.SetString("Filler" + std::to_string(i), std::string(200, 'f'));
                ASSERT_TRUE(store.Flush());
            }
            {
                // The copy is made while Gold is 1, and only then does the file move on to 2.
                // Reading 1 after the damage therefore proves that the record came from the copy
                // and was not salvaged from the damaged file.
                KeyValueStore store(dir);
                store.Backup();  // its last good copy has Gold 1
                store.SetInt("Gold", 2);
                ASSERT_TRUE(store.Flush());
            }
            const std::string path = dir + "/prefs.sqlite3";
            if (backup == Backup::Missing) fs::remove(path + ".bak");
            if (backup == Backup::Garbage) WriteRandomBytes(path + ".bak", 4096, 2);
            damage.apply(path);
            // The hooks also collected what the setup did, so both lists are emptied to count just
            // the reopening below.
            corrupt_.clear();
            log_.clear();

            {
                KeyValueStore store(dir);
                ASSERT_TRUE(store.persistent());
                ASSERT_EQ(corrupt_.size(), 1u);
                EXPECT_EQ(corrupt_[0].rfind(path + ".corrupt-", 0), 0u) << corrupt_[0];
                EXPECT_TRUE(fs::exists(corrupt_[0]));
                EXPECT_TRUE(LoggedError());
                if (backup == Backup::Good) {
                    EXPECT_EQ(store.GetInt("Gold"), 1);
                    // The 300 filler rows and Gold make 301 keys, so the whole copy came back and
                    // not just the row asked for.
                    EXPECT_EQ(store.Keys().size(), 301u);
                } else {
                    EXPECT_TRUE(store.Keys().empty());
                }
                store.SetInt("After", 3);
                ASSERT_TRUE(store.Flush());
            }
            // Opening once more shows that the replacement is a healthy file: the write made after
            // the repair is there, and the count of corrupt files stays at 1.
            KeyValueStore store(dir);
            EXPECT_EQ(store.GetInt("After"), 3);
            EXPECT_EQ(corrupt_.size(), 1u);
        }
    }
}

// The Gold value a store file holds, read straight from the file; -1 when there is none.
int64_t StoredGold(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t gold = -1;
    // Without SQLITE_OPEN_CREATE a missing file is an error and gives -1, where plain sqlite3_open
    // would leave an empty database behind and disturb the test.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = 'Gold'", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            gold = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the if.
    // Closing or finalizing a null pointer does nothing.
    sqlite3_close(db);
    return gold;
}

TEST_F(KeyValueStoreTest, AStoreThatLostItsRecordGetsTheLastGoodCopyBackAndTheCopySurvives) {
    struct Loss {
        const char* name;
        void (*apply)(const std::string& path);
        // Whether a corrupt file should be reported: a deleted file leaves nothing to move, so
        // that case expects no report although the record is still restored.
        bool movedAside;
    };
    const Loss losses[] = {
        {"zero-length file", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, true},
        {"blank database", [](const std::string& p) {
             fs::remove(p);
             ExecOn(p, "CREATE TABLE t(x); DROP TABLE t");  // a valid SQLite file with no table
         }, true},
        {"file deleted", [](const std::string& p) { fs::remove(p); }, false},
    };
    int n = 0;
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        const std::string dir = dir_ + "/loss" + std::to_string(n++);
        const std::string path = dir + "/prefs.sqlite3";
        {
            KeyValueStore store(dir);
            store.SetInt("Gold", 7);
            ASSERT_TRUE(store.Flush());
            store.Backup();
        }
        ASSERT_EQ(StoredGold(path + ".bak"), 7);
        loss.apply(path);
        corrupt_.clear();
        log_.clear();
        {
            KeyValueStore store(dir);
            ASSERT_TRUE(store.persistent());
            EXPECT_EQ(store.GetInt("Gold"), 7);
            EXPECT_TRUE(LoggedError()) << "the loss is in the log";
            EXPECT_EQ(corrupt_.size(), loss.movedAside ? 1u : 0u);
            store.Backup();  // what the first frame does
        }
        // Had the reopened store started empty, the Backup call above could have replaced the last
        // copy of the record with nothing. That is why the copy is read again after it.
        EXPECT_EQ(StoredGold(path + ".bak"), 7) << "the copy still holds the record";
        EXPECT_EQ(KeyValueStore(dir).GetInt("Gold"), 7);
    }

    // Without a copy a zero-length file just starts a new store.
    const std::string lone = dir_ + "/lone";
    fs::create_directories(lone);
    // The unnamed stream creates the file and closes it at once, leaving zero bytes. It does not
    // create directories, so the line before has to.
    std::ofstream(lone + "/prefs.sqlite3");
    KeyValueStore store(lone);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("Gold", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(KeyValueStore(lone).GetInt("Gold"), 1);
}

TEST_F(KeyValueStoreTest, TheLastGoodCopyIsRewrittenOnlyWhenTheStoreChanged) {
    const std::string backup = dir_ + "/prefs.sqlite3.bak";
    // The inode number tells whether the copy is still the same file: a changed number means a new
    // file took its place, even if the contents are equal. A missing copy gives -1.
    auto inode = [&] {
        struct stat st {};
        return ::stat(backup.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
    };
    {
        KeyValueStore store(dir_);
        store.SetInt("Gold", 1);
        ASSERT_TRUE(store.Flush());
        store.Backup();
    }
    const long long first = inode();
    ASSERT_NE(first, -1);
    {
        KeyValueStore store(dir_);
        store.Backup();  // nothing changed since the copy: it stays as it is
    }
    EXPECT_EQ(inode(), first);
    {
        KeyValueStore store(dir_);
        store.SetInt("Gold", 2);
        ASSERT_TRUE(store.Flush());
        store.Backup();
    }
    EXPECT_NE(inode(), first);
    EXPECT_EQ(StoredGold(backup), 2);
    // A damaged copy is replaced even when the rows would match.
    WriteRandomBytes(backup, 4096, 3);
    {
        KeyValueStore store(dir_);
        store.Backup();
    }
    EXPECT_EQ(StoredGold(backup), 2);
}

// A store damaged under a running game fails its check when the copy is due: the copy keeps
// the last good record instead of taking the damage.
TEST_F(KeyValueStoreTest, TheLastGoodCopyIsNeverMadeFromAStoreThatFailsItsCheck) {
    const std::string backup = dir_ + "/prefs.sqlite3.bak";
    KeyValueStore store(dir_);
    // The filler values alone take 200 * 40 = 8000 bytes, more than one page of 4096, so there are
    // table pages beyond the first for the damage to hit.
    for (int i = 0; i < 200; ++i) store.SetString("Filler" + std::to_string(i), std::string(40, 'x'));
    store.SetInt("Gold", 1);
    ASSERT_TRUE(store.Flush());
    store.Backup();
    ASSERT_EQ(StoredGold(backup), 1);
    // The store moves on to 2 while the copy stays at 1, so the last check can tell a kept copy
    // from a rewritten one.
    store.SetInt("Gold", 2);
    ASSERT_TRUE(store.Flush());
    // Everything into the main file, then its table pages overwritten behind SQLite's back.
    ExecOn(store.path(), "PRAGMA wal_checkpoint(TRUNCATE)");
    {
        // Opening for both reading and writing keeps the existing contents, where output alone
        // would truncate the file.
        std::fstream f(store.path(), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        // The first 4096 bytes hold the database header and stay intact. The junk covers the bytes
        // from 4096 to 16383, so the file still looks like a database and the damage lies further
        // in.
        f.seekp(4096);
        const std::string junk(3 * 4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    store.Backup();
    EXPECT_EQ(StoredGold(backup), 1) << "the copy took the damaged store";
    EXPECT_TRUE(std::any_of(log_.begin(), log_.end(),
                            [](const std::string& l) { return l.find("fails its check") != std::string::npos; }));
}

// Child side of the kill test: counts up, flushing and acknowledging every step.
[[noreturn]] void RunWriter(const std::string& dir, int ackFd) {
    // The child inherits the hooks from the fork, and they would fill the child's own copy of the
    // fixture, which nobody reads.
    eng::sqlite::SqliteStore::onCorrupt = nullptr;
    eng::Log::sink = nullptr;
    KeyValueStore store(dir);
    // The exit codes 2, 3 and 4 tell the parent which step failed. _exit skips the exit handlers
    // inherited from the test process, which belong to the parent.
    if (!store.persistent()) _exit(2);
    // Counting goes on from what the file holds, so successive rounds build on each other: after a
    // stored 17 the next writer starts at 18.
    for (int32_t i = store.GetInt("Counter") + 1;; ++i) {
        store.SetInt("Counter", i);
        // Counter and Text go out in the same flush, so after a kill they must agree. A mismatch
        // would mean that half a flush reached the file.
        store.SetString("Text", std::to_string(i));
        if (!store.Flush()) _exit(3);
        // The number is sent only after the flush succeeded, so whatever the parent reads here was
        // already committed.
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST_F(KeyValueStoreTest, KillAtAnyMomentKeepsExactlyWhatWasFlushed) {
    // Each run draws new kill times, and the trace prints the seed so that a failing sequence of
    // delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 40);
    int32_t stored = 0;
    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir_, fds[1]);
        }
        // The parent must give up its own write end. While it is open the pipe never reports its
        // end, and the draining loop after the kill would wait forever.
        close(fds[1]);

        std::string acks;
        // Gives false on a timeout, at the end of the pipe and on an error, and true once bytes
        // were added. A timeout of -1 waits without limit.
        auto readSome = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            char buf[4096];
            const ssize_t got = read(fds[0], buf, sizeof buf);
            if (got <= 0) return false;
            acks.append(buf, static_cast<size_t>(got));
            return true;
        };
        const int delay = delayMs(rng);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        // Reading during the wait keeps the pipe from filling up and blocking the writer. The
        // remaining time is rounded up, so 0.3 ms waits 1 ms instead of spinning on a timeout of
        // 0.
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now())
            readSome(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The writer is dead by now, so this collects the acknowledgements left in the pipe and
        // stops at its end.
        while (readSome(-1)) {
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);

        // A writer killed before its first acknowledgement sends nothing, and then the value from
        // the round before must still stand.
        int32_t acked = stored;
        // Takes the last whole number received and ignores a partial tail: with 10 bytes, 10 / 4 -
        // 1 = 1, so it copies the four bytes from offset 4.
        if (acks.size() >= sizeof acked)
            std::memcpy(&acked, acks.data() + (acks.size() / sizeof acked - 1) * sizeof acked, sizeof acked);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) + " ms");
        KeyValueStore store(dir_);
        ASSERT_TRUE(store.persistent());
        const int32_t counter = store.GetInt("Counter");
        // A flush may have committed just before its acknowledgement.
        EXPECT_TRUE(counter == acked || counter == acked + 1) << counter << " vs acknowledged " << acked;
        // The default "0" covers a kill before anything was ever flushed, when Counter reads as 0
        // and Text does not exist yet.
        EXPECT_EQ(store.GetString("Text", "0"), std::to_string(counter));
        // The next round starts from what the file holds and not from acked, because the writer
        // resumes there even when the last acknowledgement was lost.
        stored = counter;
    }
    EXPECT_TRUE(corrupt_.empty());
    EXPECT_GT(stored, 0);  // the writer did get to flush, so kills landed among the flushes
}

// The browser keeps its store with a rollback journal (its file system has no shared memory for
// WAL): a flush leaves no journal beside the file, which is what gets copied to IndexedDB, and a
// damaged file still gives way to the last good copy.
TEST_F(KeyValueStoreTest, TheBrowsersJournalModeKeepsFlushesAndMendsDamage) {
    using eng::sqlite::SqliteStore;
    auto open = [this] { return KeyValueStore(SqliteStore::Open(dir_, SqliteStore::Journal::Delete)); };
    const std::string path = dir_ + "/prefs.sqlite3";
    {
        KeyValueStore store = open();
        ASSERT_TRUE(store.persistent());
        store.SetInt("Gold", 1);
        store.SetString("Name", "Kørvun");
        ASSERT_TRUE(store.Flush());
        for (const char* sidecar : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(path + sidecar)) << sidecar;
        store.Backup();
        // Changed after the copy was made, so the file ends at 2 and the copy at 1. The reopening
        // reads 2, and after the damage a 1 shows that the copy was used.
        store.SetInt("Gold", 2);
        ASSERT_TRUE(store.Flush());
    }
    {
        KeyValueStore store = open();
        EXPECT_EQ(store.GetInt("Gold"), 2);
        EXPECT_EQ(store.GetString("Name"), "Kørvun");
    }
    WriteRandomBytes(path, 8192, 3);
    KeyValueStore store = open();
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(corrupt_.size(), 1u);
    EXPECT_EQ(store.GetInt("Gold"), 1);
    EXPECT_EQ(store.GetString("Name"), "Kørvun");
}

}  // namespace
