/*
 * Checks what becomes of the main menu's marker request when the menu lives on, is destroyed or is
 * disabled before the answer comes. SetUp prepares the settings and the store, then Start builds
 * the session and steps it once, which puts the request in flight. Each test then decides the
 * menu's fate and reads the transport's count of open requests. The transport lives outside the
 * game, so its answers outlast a session until TearDown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "game/ui/MainMenu.h"
#include "platform/null/NullPlatform.h"

namespace {

namespace fs = std::filesystem;
using korvun::MainMenu;
using testing_support::TempDir;

constexpr const char* kServer = "http://files.test";

// The game on a copy of its data whose settings name a file server that the null platform's
// transport answers after a while, as a slow server would.
struct CheatsRequestTest : ::testing::Test {
    TempDir store;
    TempDir data;
    eng::null::FakeTransport& transport = eng::null::Installed().http;
    std::unique_ptr<korvun::GameSession> game;
    std::string marker = std::string(kServer) + "/" + MainMenu::kCheatsButtonPath;

    void SetUp() override {
        fs::copy(KORVUN_SOURCE_DATA_DIR, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(data.path() + "/settings.json"));
        settings["fileServer"] = kServer;
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before Start builds a game that reads it.
        std::ofstream(data.path() + "/settings.json") << settings.dump();
        eng::KeyValueStore s(store.path());
        s.SetInt("LegalNoticeShown", 1);
        s.Flush();
    }
    void TearDown() override {
        game.reset();
        transport.Clear();
    }
    void Start() {
        korvun::GameSessionOptions o = testing_support::GameOptions(store, 2);
        o.dataDir = data.path();
        game = std::make_unique<korvun::GameSession>(o);
        game->Step();
        ASSERT_NE(MainMenu::instance, nullptr);
    }
};

TEST_F(CheatsRequestTest, TheAnswerShowsTheButtonWhileTheMenuLives) {
    transport.SetAnswer(marker, {eng::HttpRequest::Result::Success, 200, "1", 20});
    Start();
    EXPECT_EQ(transport.inFlight(), 1u);
    testing_support::StepSeconds(game->session(), 1.0f);
    EXPECT_EQ(transport.inFlight(), 0u);
    EXPECT_TRUE(MainMenu::instance->CheatsButton->activeSelf());
}

TEST_F(CheatsRequestTest, TearingTheGameDownMidRequestDropsTheAnswer) {
    transport.SetAnswer(marker, {eng::HttpRequest::Result::Success, 200, "1", 20});
    // All three frame counts stay below the answer's delay of 20, so the request is still open
    // when the game goes.
    for (int frames : {0, 1, 5}) {
        SCOPED_TRACE(frames);
        Start();
        for (int i = 0; i < frames; ++i) game->Step();
        ASSERT_EQ(transport.inFlight(), 1u);
        game.reset();  // the menu goes while its request is out
        EXPECT_EQ(transport.inFlight(), 0u);
        EXPECT_EQ(eng::Http::ActiveCount(), 0u);
        for (int i = 0; i < 30; ++i) eng::Http::Poll();  // nothing left to report to a dead menu
    }
}

TEST_F(CheatsRequestTest, AMenuDisabledMidRequestNeverHearsTheAnswer) {
    transport.SetAnswer(marker, {eng::HttpRequest::Result::Success, 200, "1", 20});
    Start();
    MainMenu* menu = MainMenu::instance;
    // Hidden by hand first, so that the last check would catch an answer that shows the button
    // again.
    menu->CheatsButton->SetActive(false);
    menu->gameObject()->SetActive(false);
    EXPECT_EQ(transport.inFlight(), 0u);
    testing_support::StepSeconds(game->session(), 1.0f);
    EXPECT_FALSE(menu->CheatsButton->activeSelf());
}

}  // namespace
