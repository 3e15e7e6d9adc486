/*
 * Drives the game through its hidden cheats panel: how many taps open it, what the gold cheat
 * writes, when the codes file is fetched, and how test mode shortens a dungeon. The fixture starts
 * a loopback server, points a copy of the game data at it, and collects the log. Each test calls
 * Launch first, which fills the store, starts the game and waits for the hidden button. Game time
 * moves only by driver commands, while the server answers in real time, so waiting for an answer
 * has to mix frames with short sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "DrivenGame.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::LoopbackServer;
using testing_support::TempDir;

constexpr const char* kMarkerPath = "/files/games/sagaofkorvun/ShowCheatsButton.txt";
constexpr const char* kCodesPath = "/files/games/codes_json.txt";
// The code and its gold value double as search strings: the log test looks for both in each line.
const std::string kCodesBody = R"({"codes":[{"code":"KORVUN-DESK-9F3A","gold":500}]})";

// The real game through the driver, its settings naming a file server on the loopback that
// serves the cheats marker and the codes file; the web requests go through libcurl.
struct CheatsDesktopTest : ::testing::Test {
    LoopbackServer server{[](const LoopbackServer::Request& r) {
        if (r.path == kMarkerPath) return LoopbackServer::Answer("200 OK", "1");
        if (r.path == kCodesPath) return LoopbackServer::Answer("200 OK", kCodesBody);
        return LoopbackServer::Answer("404 Not Found", "");
    }};
    // Held by pointer so that a test can swap in an empty directory between two launches.
    std::unique_ptr<TempDir> store = std::make_unique<TempDir>();
    TempDir data;
    std::unique_ptr<DrivenGame> game;
    // Guards log, which the sink may fill from a thread other than the test's.
    std::mutex logMutex;
    std::vector<std::string> log;

    void SetUp() override {
        // Keeps libcurl from sending the loopback requests through a proxy set in the environment.
        setenv("no_proxy", "127.0.0.1", 1);
        ASSERT_NE(server.port(), 0);
        // The settings are changed in a copy, so the source data stays as it is.
        fs::copy(KORVUN_SOURCE_DATA_DIR, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        json settings = json::parse(std::ifstream(data.path() + "/settings.json"));
        settings["fileServer"] = server.Base();
        std::ofstream(data.path() + "/settings.json") << settings.dump();
        eng::Log::sink = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        };
    }
    void TearDown() override {
        // The game goes first, then the requests still under way, and the sink last, since it
        // captures this fixture and would otherwise outlive it.
        game.reset();
        eng::Http::CancelAll();
        eng::Log::sink = nullptr;
    }
    // A known player with those store commands, launched on the served data; on the main menu
    // once the marker's answer has shown the hidden button.
    void Launch(const std::vector<std::string>& storeCommands = {}) {
        // The store is written before the game exists, so the game finds these values when it
        // starts.
        testing_support::KnownPlayerStore(store->path(), storeCommands);
        korvun::AppOptions o = testing_support::ClockedOptions(store->path(), 5, "2026-12-23T10:00:00");
        o.dataDir = data.path();
        game = std::make_unique<DrivenGame>(o);
        game->Do("advance 5");
        ASSERT_TRUE(WaitFor([this](const json&) { return game->Offer("menu.cheats") == "offered"; }))
            << "the hidden button never showed";
    }
    // Game frames while the loopback answers in real time; false after a few seconds.
    bool WaitFor(const std::function<bool(const json&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The condition is tested before the first frame, so a state that already holds costs
            // no game time.
            if (done(game->Do("state"))) return true;
            game->Do("advance 0.05");
            // Real time for the server to answer; the frame above moves game time alone.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Taps count times, with the gap between taps but not after the last: ten taps at 0.3 make
    // nine gaps, 2.7 seconds of game time. The closing 0.6 seconds run in either case, before the
    // caller looks for the window.
    void Taps(const std::string& id, int count, double gap = 0) {
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(game->Do("tap " + id)["hit"], id) << "tap " << i + 1;
            if (gap > 0 && i + 1 < count) game->Do("advance " + std::to_string(gap));
        }
        game->Do("advance 0.6");
    }
    // Counts what the server received, so it shows real fetches and not what the game says of
    // itself.
    int CodesRequests() {
        int n = 0;
        for (const auto& r : server.Requests()) n += r.path == kCodesPath;
        return n;
    }
};

TEST_F(CheatsDesktopTest, ThePanelOpensOnTheTenthQuickTapOnly) {
    struct Case {
        const char* name;
        int taps;
        double gap;
        bool opens;
    };
    const Case cases[] = {
        {"nine quick taps", 9, 0, false},
        {"ten taps over 2.7 seconds", 10, 0.3, false},
        {"ten quick taps", 10, 0, true},
    };
    // One launch serves the three cases, so their order matters: the panel must be closed again
    // before the next case taps.
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Taps("menu.cheats", c.taps, c.gap);
        EXPECT_EQ(game->HasWindow("cheats"), c.opens);
        if (c.opens) {
            EXPECT_EQ(game->Offer("cheats.gold"), "offered");
            EXPECT_EQ(game->Do("tap cheats.close")["hit"], "cheats.close");
        }
        // With the 0.6 seconds in Taps, at least 3.1 seconds pass before the next case, so its
        // taps are not added to these.
        game->Do("advance 2.5");
    }
}

TEST_F(CheatsDesktopTest, TheGoldCheatGivesEveryHeroFiftyThousandAndTheCodesStayOutOfTheLog) {
    // Each hero starts with a different amount, so a mixed-up or skipped hero would show: 1
    // becomes 50001 and 4 becomes 50004.
    Launch({"store-set-string Gold " + testing_support::IndexedText({1, 2, 3, 4})});
    Taps("menu.cheats", 10);
    ASSERT_TRUE(game->HasWindow("cheats"));
    game->Do("tap cheats.gold");
    EXPECT_EQ(game->Do("state")["playerStats"]["gold"], json({50001, 50002, 50003, 50004}));
    // The running state and the stored text are checked apart, as the cheat has to reach both.
    EXPECT_EQ(game->Do("store-get Gold")["string"], testing_support::IndexedText({50001, 50002, 50003, 50004}));

    EXPECT_EQ(CodesRequests(), 0) << "the codes file waits for its window";
    EXPECT_EQ(game->Do("tap cheats.codes")["hit"], "cheats.codes");
    ASSERT_TRUE(WaitFor([](const json& s) { return s["cheats"]["codes"] == "received"; }));
    EXPECT_TRUE(game->HasWindow("rewardCodes"));
    EXPECT_EQ(game->Do("state")["cheats"]["codesBytes"], kCodesBody.size());
    EXPECT_EQ(CodesRequests(), 1);
    // Held to the end of the test, because the loop walks the same vector the sink appends to.
    std::lock_guard<std::mutex> lock(logMutex);
    bool sizeLogged = false;
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("KORVUN-DESK-9F3A"), std::string::npos) << line;
        EXPECT_EQ(line.find("\"gold\":500"), std::string::npos) << line;
        // The log may tell the size of the answer, and this line proves it was logged, so the
        // searches above did not pass on an empty log.
        sizeLogged = sizeLogged || line.find("codes: YES: " + std::to_string(kCodesBody.size()) + " bytes") != std::string::npos;
    }
    EXPECT_TRUE(sizeLogged);
}

// Dungeon 3 of the first hero has three floors; with the switch on it has one floor of one sector.
TEST_F(CheatsDesktopTest, TestModeShortensADungeonToOneFloorOfOneSector) {
    for (const bool testMode : {true, false}) {
        SCOPED_TRACE(testMode ? "test mode" : "full dungeon");
        // Two finished locations open dungeon 3; the high HP and strength help the hero reach its
        // end, so the floor count is not cut short by a death.
        Launch({"store-set-int LocationsFinished0 2", "store-set-int HP1 400", "store-set-int STR1 60"});
        Taps("menu.cheats", 10);
        ASSERT_TRUE(game->HasWindow("cheats"));
        if (testMode) {
            EXPECT_EQ(game->Do("tap cheats.testMode")["hit"], "cheats.testMode");
        }
        // Also checked with the switch untouched, which shows that the setting does not carry over
        // from the launch before.
        EXPECT_EQ(game->Do("state")["cheats"]["testMode"], testMode);
        game->Do("tap cheats.close");
        game->Do("advance 0.6");
        game->Do("tap menu.play");
        game->Do("advance 0.5");
        EXPECT_EQ(game->Do("tap select.dungeon.3")["hit"], "select.dungeon.3");
        game->Do("advance 1");
        const json s = game->Do("state");
        ASSERT_TRUE(DrivenGame::Has(s, "dungeon"));
        if (testMode) {
            EXPECT_EQ(s["globals"]["NumberOfActualSectors"], 1);
        }
        const json played = game->Do("play-through");
        EXPECT_TRUE(played["left"].get<bool>()) << played.dump();
        EXPECT_EQ(played["floorsSeen"], testMode ? 1 : 3);
        // The game is destroyed before its store directory is replaced, and the next launch starts
        // from a fresh one.
        game.reset();
        store = std::make_unique<TempDir>();
    }
}

}  // namespace
