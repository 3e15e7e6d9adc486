/*
 * Logs a scripted dungeon run and feeds the log back through PlayReplay, then checks what the
 * replay reports about its end. RecordedGame turns a store directory and a seed into a closed log,
 * and Replay runs a log and parses the JSON printed for it, so the tests compare reply fields
 * instead of game objects. One test expects a match after a trip through a file, one alters a log
 * and expects a difference, and one expects malformed files to be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// A player with some progress records a second start: into dungeon 2 and through it by the
// scripted player, whose taps are recorded one by one.
korvun::ReplayLog RecordedGame(const std::string& storeDir, uint64_t seed) {
    testing_support::KnownPlayerStore(storeDir, {"store-set-int LocationsFinished0 1", "store-set-int STR1 40",
                                                 "store-set-int HP1 300"});
    DrivenGame game(storeDir, seed);
    korvun::ReplayLog log = korvun::ReplayLog::Begin(*game.app, korvun::AppOptions{});
    game.driver->RecordInto(&log);
    // AReplayThatEndsOtherwiseSaysWhatDiffers overwrites entries[0] with a longer advance, so the
    // first recorded command has to stay a plain advance.
    game.Do("advance 5");
    game.Do("tap menu.play");
    game.Do("advance 0.5");
    game.Do("tap select.dungeon.2");
    game.Do("advance 1");
    game.Do("state");
    game.Do("play-through");
    game.Do("advance 2");
    // The driver was given the address of the local log, so it lets go of it before the log is
    // closed and returned.
    game.driver->RecordInto(nullptr);
    log.End(*game.app, game.driver->State());
    return log;
}

json Replay(const korvun::ReplayLog& log, int* status = nullptr) {
    korvun::AppOptions base;
    base.dataDir = KORVUN_SOURCE_DATA_DIR;
    std::ostringstream out;
    const int s = korvun::PlayReplay(log, base, false, out);
    if (status) *status = s;
    // Output that is not exactly one JSON document makes parse throw, which gtest reports as a
    // failure of the calling test.
    return json::parse(out.str());
}

TEST(ReplayTest, ARecordedGameReplaysToTheSameStateAndStore) {
    TempDir dir, files;
    const korvun::ReplayLog recorded = RecordedGame(dir.path(), 21);
    ASSERT_TRUE(recorded.ended);
    // The store it started from is kept: the replay starts from the same progress.
    EXPECT_EQ(recorded.store.value("LocationsFinished0", 0), 1);
    EXPECT_EQ(recorded.endStore.value("LocationsFinished0", 0), 2) << "dungeon 2 was cleared";
    // Looking is not kept; the player's taps inside the play-through are.
    int tiles = 0;
    for (const auto& e : recorded.entries) {
        EXPECT_NE(e.command, "state");
        // rfind with position 0 can match only at the start, so it returns 0 exactly when the
        // command has this prefix.
        EXPECT_NE(e.command.rfind("play-through", 0), 0u);
        tiles += e.command.rfind("tap-tile", 0) == 0;
    }
    EXPECT_GT(tiles, 20);

    // Through the file, as `--record` and `--replay` pass it.
    const std::string file = files.path() + "/game.replay";
    std::string error;
    ASSERT_TRUE(recorded.Write(file, error)) << error;
    const auto read = korvun::ReplayLog::Read(file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->entries.size(), recorded.entries.size());
    EXPECT_EQ(read->clockTicks, recorded.clockTicks);

    // Starts at a value the test does not accept, so a status that was never written cannot pass
    // as 0.
    int status = -1;
    const json r = Replay(*read, &status);
    EXPECT_EQ(status, 0) << r.dump();
    EXPECT_EQ(r["matches"], true) << r.dump();
    EXPECT_EQ(r["frames"], recorded.endFrame);
    EXPECT_FALSE(r.contains("desyncedAtFrame"));
    EXPECT_EQ(r["failed"], 0);
}

// A replay that goes another way says so, and names what ended differently.
TEST(ReplayTest, AReplayThatEndsOtherwiseSaysWhatDiffers) {
    TempDir dir;
    korvun::ReplayLog log = RecordedGame(dir.path(), 21);
    log.seed = 22;  // other floors: the same taps no longer clear the dungeon the same way
    int status = -1;
    const json r = Replay(log, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(r["matches"], false);
    EXPECT_FALSE(r["stateDiffers"].empty()) << r.dump();

    // Recorded afresh, since the log above now carries seed 22 and would differ for that reason
    // too.
    log = RecordedGame(dir.path(), 21);
    log.entries[0].command = "advance 5.5";  // every later command comes at another frame
    const json late = Replay(log, &status);
    EXPECT_EQ(status, 1);
    // The longer first advance still starts on time; the second command, the tap on PLAY, is the
    // first to come half a second late, and its recorded frame is the one reported.
    EXPECT_EQ(late["desyncedAtFrame"], log.entries[1].frame) << late.dump();
}

TEST(ReplayTest, AMalformedFileIsRefusedWithItsLine) {
    const std::string start = R"({"replay":1,"seed":"7","clock":639337626390000000,"store":{}})";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "empty"},
        {"not JSON", "{seed", ":1: not a JSON object"},
        {"another format", R"({"replay":2,"seed":"7","clock":0})", ":1: not a replay"},
        {"a seed that is no number", R"({"replay":1,"seed":"x7","clock":0})", ":1: the seed is not a whole number"},
        {"no clock", R"({"replay":1,"seed":"7"})", ":1: the start needs a seed and a clock"},
        {"a clock out of range", R"({"replay":1,"seed":"7","clock":-5})", ":1: the clock is out of range"},
        {"a command that only looks", start + "\n" + R"({"frame":0,"command":"state"})", ":2: not a command that moves"},
        {"a command without its frame", start + "\n" + R"({"command":"advance 1"})", ":2: a command needs its frame"},
        {"a line after the end", start + "\n" + R"({"end":{"frame":0}})" + "\n" + R"({"frame":0,"command":"advance 1"})",
         ":3: a line after the end"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.path() + "/bad.replay";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Read opens the file. Truncating keeps a longer earlier case from leaving its tail
        // behind.
        std::ofstream(file, std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(korvun::ReplayLog::Read(file, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(korvun::ReplayLog::Read(dir.path() + "/missing.replay", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
