// The store on folders that fail: read-only, a disk that fills up, and the last good copy
// kept up to date through a session. The first two run in a child process with mounts of its
// own (a user namespace), so no root is needed and nothing outside the test sees them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrivenGame.h"
#include "PrivateMounts.h"
#include "TestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// Runs `body` in a forked child; its answer comes back through a pipe: empty means passed,
// "skip: ..." that the system cannot do it, anything else what failed.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string answer;
        try {
            answer = body();
        } catch (const std::exception& e) {
            answer = std::string("threw: ") + e.what();
        }
        if (write(fds[1], answer.data(), answer.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died (status " + std::to_string(status) + ")";
    return answer;
}

#define EXPECT_IN_CHILD(answer)                                                \
    do {                                                                       \
        const std::string a_ = (answer);                                       \
        if (a_.rfind("skip: ", 0) == 0) GTEST_SKIP() << a_.substr(6);          \
        EXPECT_EQ(a_, "");                                                     \
    } while (0)

// Collects what went wrong in a child, where gtest's own checks would not reach the parent.
struct Findings {
    std::string text;
    void Check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

json Driven(DrivenGame& g, const std::string& cmd) { return json::parse(g.driver->Execute(cmd)); }

int CountLines(const std::vector<std::string>& log, const std::string& part) {
    int n = 0;
    for (const std::string& l : log) n += l.find(part) != std::string::npos;
    return n;
}

const std::vector<std::string> kStrongHero = {"store-set-int LocationsFinished0 2", "store-set-int HP1 900",
                                              "store-set-int STR1 200"};

// A save on a folder that cannot be written is loaded and played; the player is told once that
// nothing will be saved, and the file stays as it was.
TEST(StoreFaultsTest, AReadOnlyFolderLoadsTheSavePlaysAndSaysNothingWillBeSaved) {
    TempDir dir;
    testing_support::KnownPlayerStore(dir.path(), {"store-set-string Gold 000777000000000000000000"});
    const auto before = fs::last_write_time(dir.path() + "/prefs.sqlite3");
    EXPECT_IN_CHILD(InChild([&]() -> std::string {
        std::string why;
        if (!testing_support::EnterPrivateMounts(why) || !testing_support::MountReadOnly(dir.path(), why))
            return "skip: " + why;
        std::vector<std::string> log;
        eng::Log::sink = [&](const std::string& l) { log.push_back(l); };
        Findings f;
        DrivenGame g(dir.path(), 5);
        Driven(g, "advance 5");
        json s = Driven(g, "state");
        f.Check(s["playerStats"]["gold"][0] == 777, "the save was not loaded: " + s["playerStats"]["gold"].dump());
        f.Check(DrivenGame::Has(s, "mainMenu"), "no main menu: " + s["windows"].dump());
        f.Check(s["store"]["readOnly"] == true, "not read-only: " + s["store"].dump());
        f.Check(s["store"]["notice"] == "UI_save_read_only", "no notice: " + s["store"].dump());
        Driven(g, "tap menu.play");
        Driven(g, "advance 0.5");
        Driven(g, "tap select.dungeon.1");
        Driven(g, "advance 1");
        Driven(g, "play-through 60");
        s = Driven(g, "state");
        f.Check(!s["dungeon"].is_null() || DrivenGame::Has(s, "mainMenu"), "the game stopped: " + s["windows"].dump());
        f.Check(s["store"]["transactions"] == 0, "a commit on a read-only folder: " + s["store"].dump());
        f.Check(CountLines(log, "telling the player") == 1, "told more than once or never");
        eng::Log::sink = nullptr;
        return f.text;
    }));
    EXPECT_EQ(fs::last_write_time(dir.path() + "/prefs.sqlite3"), before);
    EXPECT_EQ(eng::KeyValueStore(dir.path()).GetString("Gold"), "000777000000000000000000");
}

// The disk fills up in the middle of a dungeon: the flushes fail with a log line, the player is
// told once, play goes on; when space returns the next flush saves everything, so the disk
// holds what the player last saw.
TEST(StoreFaultsTest, AFullDiskIsToldOnceAndNothingShownIsLostWhenSpaceReturns) {
    TempDir dir;
    const std::string store = dir.path() + "/store";
    fs::create_directories(store);
    EXPECT_IN_CHILD(InChild([&]() -> std::string {
        std::string why;
        if (!testing_support::EnterPrivateMounts(why) || !testing_support::MountSmallDisk(store, 1024, why))
            return "skip: " + why;
        Findings f;
        std::vector<std::string> log;
        {
            auto g = testing_support::KnownPlayerInDungeon(store, 9, kStrongHero, 1);
            eng::Log::sink = [&](const std::string& l) { log.push_back(l); };
            Driven(*g, "play-through 20");
            const json before = Driven(*g, "state")["store"];
            f.Check(before["saveFailed"] == false, "failing before the disk is full");
            f.Check(testing_support::FillDisk(store + "/filler"), "the disk did not fill up");
            Driven(*g, "play-through 80");
            json s = Driven(*g, "state");
            f.Check(s["store"]["saveFailed"] == true, "no failed flush on a full disk: " + s["store"].dump());
            f.Check(s["store"]["pending"].get<int>() > 0, "nothing pending");
            f.Check(s["store"]["notice"] == "UI_save_failed" || CountLines(log, "UI_save_failed") == 1,
                    "the player was not told: " + s["store"].dump());
            f.Check(CountLines(log, "flush of") == 1, "a log line per failed flush, not one for the spell");
            Driven(*g, "play-through 40");
            f.Check(CountLines(log, "telling the player") == 1, "told more than once");

            fs::remove(store + "/filler");
            const json r = Driven(*g, "play-through");
            f.Check(r["left"] == true, "the dungeon was not left: " + r.dump());
            Driven(*g, "advance 3");
            s = Driven(*g, "state");
            f.Check(s["store"]["saveFailed"] == false, "still failing with space: " + s["store"].dump());
            f.Check(s["store"]["pending"] == 0, "writes left pending: " + s["store"].dump());
            // What a start after a kill would find: the disk, read beside the running game.
            const json& p = s["playerStats"];
            eng::KeyValueStore disk(store);
            std::vector<int> gold;
            for (const json& v : p["gold"]) gold.push_back(v.get<int>());
            f.Check(disk.GetString("Gold") == testing_support::IndexedText(gold),
                    "gold on disk " + disk.GetString("Gold") + ", shown " + p["gold"].dump());
            f.Check(disk.GetInt("EXP1") == p["exp"][0].get<int>(), "experience lost");
            f.Check(disk.GetInt("TotalGoldCollected") == p["totalGoldCollected"].get<int>(), "statistic lost");
            f.Check(disk.GetInt("TotalMonstersKilled") == p["totalMonstersKilled"].get<int>(), "statistic lost");
            eng::Log::sink = nullptr;
        }
        return f.text;
    }));
}

std::string StoredText(const std::string& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT svalue FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// The last good copy follows the session: made at the start, brought up to date when a dungeon
// ends, so a store damaged later comes back with the dungeon's gold, not the session's start.
TEST(StoreFaultsTest, TheLastGoodCopyIsRefreshedWhenADungeonEnds) {
    TempDir dir;
    const std::string bak = dir.path() + "/prefs.sqlite3.bak";
    auto game = testing_support::KnownPlayerInDungeon(dir.path(), 9, kStrongHero, 1);
    const std::string startGold = game->Do("store-get Gold").value("string", std::string());
    const json r = game->Do("play-through");
    ASSERT_TRUE(r["left"].get<bool>()) << r.dump();
    game->Do("advance 3");
    const std::string endGold = game->Do("store-get Gold").value("string", std::string());
    ASSERT_NE(endGold, startGold) << "the dungeon paid gold";
    EXPECT_EQ(StoredText(bak, "Gold"), endGold);

    // Damaged later, the store comes back from that copy.
    game.reset();
    std::FILE* f = std::fopen((dir.path() + "/prefs.sqlite3").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const std::string junk(8192, '\x5a');
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    fs::remove(dir.path() + "/prefs.sqlite3-wal");
    EXPECT_EQ(eng::KeyValueStore(dir.path()).GetString("Gold"), endGold);
}

}  // namespace
