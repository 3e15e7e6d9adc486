/*
 * Plays the news message of the main menu from the feed's answer to the closed window, against a
 * transport that returns prepared answers after a set number of polls. A test first prepares the
 * player's store with NewPlayer and the answers with ServeFeed and Serve, and only then calls
 * Start, because the feed is asked for as the game comes up. The board picks a message, loads its
 * pictures, shows its window and only then writes the flag that marks it seen. The tests step the
 * session and look at the board, the store, the loaded bitmaps and the links handed to the
 * platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PngBytes.h"
#include "TestSupport.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Pictures.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "game/online/ServerMessage.h"
#include "game/ui/MainMenu.h"
#include "platform/null/NullPlatform.h"

namespace {

namespace fs = std::filesystem;
using eng::HttpRequest;
using korvun::ServerMessage;
using nlohmann::json;
using testing_support::TempDir;

constexpr const char* kFeed = "http://news.test/feed.json";
std::string At(const std::string& path) { return "http://news.test/" + path; }

// The game on a copy of its data whose settings name a feed that the null platform's transport
// answers, for a player who starts on the main menu with every hint seen.
struct ServerMessageTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<TempDir> store;
    // One transport serves the whole process, so answers outlive a test unless they are cleared.
    eng::null::FakeTransport& transport = eng::null::Installed().http;
    std::unique_ptr<korvun::GameSession> game;

    void SetUp() override {
        // The settings get rewritten, so the tests work on a copy and leave the source data as it
        // is.
        fs::copy(KORVUN_SOURCE_DATA_DIR, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        UseFeed(kFeed);
        NewPlayer();
        // Both records of opened links belong to the process and may hold entries of an earlier
        // test.
        eng::UrlOpener::lastOpened.clear();
        eng::null::Installed().links.opened.clear();
    }
    void TearDown() override {
        // The session goes first, while the transport it uses still has its answers.
        game.reset();
        transport.Clear();
        eng::null::Installed().pictures.failDecoding = false;
    }
    void UseFeed(const std::string& url) {
        // The reading stream is a temporary and closes at the end of this statement, before the
        // same file is opened for writing. The other settings pass through unchanged.
        json settings = json::parse(std::ifstream(data.path() + "/settings.json"));
        settings["messageFeed"] = url;
        std::ofstream(data.path() + "/settings.json") << settings.dump();
    }
    void NewPlayer(const std::vector<std::pair<std::string, int>>& ints = {}) {
        // The game must be gone before its folder is deleted by the next line.
        game.reset();
        store = std::make_unique<TempDir>();
        // This store writes the starting values and closes when the function returns, so the game
        // later opens the file by itself.
        eng::KeyValueStore s(store->path());
        s.SetInt("LegalNoticeShown", 1);
        s.SetString("TutorialStates", "001001001001001001001001001001001001");
        for (const auto& [key, value] : ints) s.SetInt(key, value);
        s.Flush();
    }
    void Start() {
        // Ends a running game but keeps its store, so a second Start is the same player coming
        // back.
        game.reset();
        korvun::GameSessionOptions o = testing_support::GameOptions(*store, 2);
        o.dataDir = data.path();
        game = std::make_unique<korvun::GameSession>(o);
        game->Step();
        ASSERT_NE(ServerMessage::instance, nullptr);
    }
    void Play(float seconds) { testing_support::StepSeconds(game->session(), seconds); }
    void Serve(const std::string& url, const std::string& body, int polls = 1) {
        transport.SetAnswer(url, {HttpRequest::Result::Success, 200, body, polls});
    }
    void ServeFeed(const std::vector<json>& items, int polls = 1) { Serve(kFeed, json{{"Items", items}}.dump(), polls); }
    static ServerMessage& Board() { return *ServerMessage::instance; }
    int Stored(const std::string& key) { return game->store().GetInt(key, 0); }
    // A parent switched off counts too: a label inside a shut window is not on, though its own
    // active flag may be set.
    static bool On(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
};

json Message(int index, int status, const std::string& text) { return {{"Index", index}, {"Status", status}, {"Text1", text}}; }

TEST_F(ServerMessageTest, TheFirstActiveMessageNotYetShownIsTheOneShown) {
    struct Case {
        const char* name;
        std::vector<json> items;
        std::vector<std::pair<std::string, int>> stored;
        int shown;  // the index shown, or -1 for none
    };
    json noIndex = {{"Status", 1}, {"Text1", "no index"}};
    const Case cases[] = {
        {"inactive first", {Message(1, 0, "a"), Message(2, 1, "b")}, {}, 2},
        {"seen first, changed since", {Message(1, 1, "new text"), Message(2, 1, "b")}, {{"ServerMessageShown1", 1}}, 2},
        {"any value but 0 counts as seen", {Message(1, 1, "a"), Message(2, 1, "b")}, {{"ServerMessageShown1", 5}}, 2},
        {"only status 1 is active", {Message(1, 2, "a"), Message(2, -1, "b"), Message(3, 0, "c")}, {}, -1},
        {"all seen", {Message(1, 1, "a")}, {{"ServerMessageShown1", 1}}, -1},
        {"a message without an index is index 0", {noIndex, Message(2, 1, "b")}, {}, 0},
        {"empty feed", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, or the flag written by one would hide a message with the same
        // index in the next.
        NewPlayer(c.stored);
        ServeFeed(c.items);
        Start();
        Play(0.5f);
        EXPECT_EQ(Board().shown(), c.shown >= 0);
        if (c.shown >= 0) {
            ASSERT_TRUE(Board().message());
            EXPECT_EQ(Board().message()->Index, c.shown);
            EXPECT_EQ(Stored(ServerMessage::ShownKey(c.shown)), 1);
            EXPECT_TRUE(On(Board().MessageText1));
            EXPECT_FALSE(On(Board().MessageText2));  // an empty text hides its label
            EXPECT_FALSE(On(Board().TitleText));
        }
        // Nothing but the shown message's flag is written.
        for (const json& m : c.items) {
            const int index = m.value("Index", 0);
            if (index == c.shown) continue;
            // A flag brought along must keep its exact value: the 5 of the third case stays 5 and
            // is not rewritten as 1.
            int before = 0;
            for (const auto& [key, value] : c.stored)
                if (key == ServerMessage::ShownKey(index)) before = value;
            EXPECT_EQ(Stored(ServerMessage::ShownKey(index)), before) << index;
        }
    }
}

TEST_F(ServerMessageTest, AMessageIsMarkedSeenOnlyOnceItsWindowHasShown) {
    json m = Message(4, 1, "With pictures");
    m["Image1URL"] = At("one.png");
    m["Image2URL"] = At("two.png");
    ServeFeed({m});
    Serve(At("one.png"), testing_support::PngBytes(40, 20), 40);  // slow
    Serve(At("two.png"), testing_support::PngBytes(20, 20));
    Start();
    // Too short for the 40 polls of picture 1 but long enough for the feed and picture 2.
    Play(0.2f);
    ASSERT_TRUE(Board().message());
    EXPECT_FALSE(Board().shown());  // waiting for picture 1
    EXPECT_TRUE(Board().MessageImage2->gameObject()->activeSelf());  // picture 2 came first, in the shut window
    EXPECT_EQ(Stored("ServerMessageShown4"), 0);

    // The game ends before picture 1 came: the message is not lost.
    Start();
    // The flag is still 0 and the answers are still registered, so the restarted game picks
    // message 4 again and this time has the second it needs.
    Play(1.0f);
    EXPECT_TRUE(Board().shown());
    EXPECT_EQ(Stored("ServerMessageShown4"), 1);
    EXPECT_TRUE(On(Board().MessageImage1));
    EXPECT_TRUE(On(Board().MessageImage2));
}

TEST_F(ServerMessageTest, AFirstPictureThatFailsLeavesTheMessageWithoutIt) {
    struct Case {
        const char* name;
        std::function<void(ServerMessageTest&)> serve;
    };
    const Case cases[] = {
        {"no answer", [](ServerMessageTest&) {}},
        {"not found", [](ServerMessageTest& t) { t.transport.SetAnswer(At("one.png"), {HttpRequest::Result::ProtocolError, 404, "", 1}); }},
        {"not a PNG", [](ServerMessageTest& t) { t.Serve(At("one.png"), "GIF89a and then some bytes of a gif picture"); }},
        {"over the side limit", [](ServerMessageTest& t) { t.Serve(At("one.png"), testing_support::PngBytes(2000, 1)); }},
        {"over the byte cap", [](ServerMessageTest& t) { t.Serve(At("one.png"), std::string(eng::Http::kPictureMaxBytes + 1, 'x')); }},
        {"does not decode",
         [](ServerMessageTest& t) {
             // The picture served here is well formed, so only this switch makes it fail. It
             // belongs to the process and is turned off again after each case.
             eng::null::Installed().pictures.failDecoding = true;
             t.Serve(At("one.png"), testing_support::PngBytes(8, 8));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlayer();
        // Has to come before ServeFeed, since it drops the feed's answer along with the last
        // case's picture.
        transport.Clear();
        json m = Message(9, 1, "Still here");
        m["Image1URL"] = At("one.png");
        ServeFeed({m});
        c.serve(*this);
        Start();
        Play(0.5f);
        EXPECT_TRUE(Board().shown());
        EXPECT_FALSE(On(Board().MessageImage1));
        EXPECT_TRUE(On(Board().MessageText1));
        // A message shown without its picture has been seen all the same, so its flag is set.
        EXPECT_EQ(Stored("ServerMessageShown9"), 1);
        eng::null::Installed().pictures.failDecoding = false;
    }
}

TEST_F(ServerMessageTest, EachPictureHasItsOwnTextureFittedToItsBoxAndGoesWithTheWindow) {
    json m = Message(5, 1, "Five pictures");
    m["Image1URL"] = At("1.png");
    m["Image2URL"] = At("2.png");
    m["Image3URL"] = At("3.png");
    m["URL1"] = "https://x.test/1";
    m["URLButtonImage1"] = At("b1.png");
    m["URL2"] = "https://x.test/2";
    m["URLButtonImage2"] = At("b2.png");
    ServeFeed({m});
    Serve(At("1.png"), testing_support::PngBytes(600, 100));
    Serve(At("2.png"), testing_support::PngBytes(20, 10));
    Serve(At("3.png"), testing_support::PngBytes(20, 10));  // the same picture twice: still two textures
    Serve(At("b1.png"), testing_support::PngBytes(30, 30));
    Serve(At("b2.png"), testing_support::PngBytes(30, 30));
    const size_t bitmapsBefore = eng::Pictures::BitmapCount();
    Start();
    Play(0.5f);
    ASSERT_TRUE(Board().shown());
    const eng::Image* images[] = {Board().MessageImage1, Board().MessageImage2, Board().MessageImage3,
                                  Board().MessageButtonImage1, Board().MessageButtonImage2};
    std::set<std::string> names;
    for (const eng::Image* i : images) {
        ASSERT_TRUE(On(i));
        names.insert(i->sprite().name);
        EXPECT_NE(eng::Pictures::Bitmap(i->sprite().name), nullptr) << i->sprite().name;
    }
    // A set drops repeats: five names mean that pictures 2 and 3, equal in content, still got a
    // texture each.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_EQ(eng::Pictures::BitmapCount(), bitmapsBefore + 5);
    // Wider than its box: shrunk with its shape. Smaller: kept at its size.
    const eng::Vec2 wide = Board().MessageImage1->gameObject()->size();
    // 600 by 100 is 6 to 1, and the ratio must survive the shrinking to at most 300 wide.
    EXPECT_NEAR(wide.x / wide.y, 6.0f, 0.01f);
    EXPECT_LE(wide.x, 300.0f);
    EXPECT_EQ(Board().MessageImage2->gameObject()->size().x, 20.0f);
    EXPECT_EQ(Board().MessageImage2->gameObject()->size().y, 10.0f);

    Board().Hide();
    // Gives the window time to close; only then must its five bitmaps be gone.
    Play(1.0f);
    EXPECT_FALSE(Board().shown());
    EXPECT_EQ(eng::Pictures::BitmapCount(), bitmapsBefore);
}

TEST_F(ServerMessageTest, LinkButtonsShowOnlyWithSomethingToShowAndOpenOnlySafeLinks) {
    struct Case {
        const char* name;
        std::string url, caption, image;
        bool pictureArrives;
        bool button;       // the first button shows
        bool opens;        // its tap reaches the platform's link opener
    };
    const Case cases[] = {
        {"a link alone", "https://x.test/a", "", "", false, false, false},
        {"a link and a caption", "https://x.test/a", "Read", "", false, true, true},
        {"a caption without a link", "", "Read", "", false, false, false},
        {"a link and a picture", "https://x.test/a", "", At("b.png"), true, true, true},
        {"a link whose only picture fails", "https://x.test/a", "", At("b.png"), false, false, false},
        {"a caption and a picture that fails", "https://x.test/a", "Read", At("b.png"), false, true, true},
        {"an unsafe link", "javascript:alert(1)", "Read", "", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlayer();
        // Leaves the picture's address without an answer, which is how a picture fails when
        // pictureArrives is false.
        transport.Clear();
        eng::null::Installed().links.opened.clear();
        json m = Message(6, 1, "Links");
        m["URL1"] = c.url;
        m["URLButtonText1"] = c.caption;
        m["URLButtonImage1"] = c.image;
        ServeFeed({m});
        if (c.pictureArrives) Serve(c.image, testing_support::PngBytes(30, 30));
        Start();
        Play(0.5f);
        ASSERT_TRUE(Board().shown());
        EXPECT_EQ(On(Board().MessageButton1), c.button);
        EXPECT_FALSE(On(Board().MessageButton2));
        if (c.button) {
            Board().MessageButton1->onClick();
        } else {
            Board().OpenURL1();  // bound or not, a button that is not there opens nothing
        }
        // The unsafe link still gets a button because it has a caption; the tap is where it is
        // stopped, so the list stays empty.
        EXPECT_EQ(eng::null::Installed().links.opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        Board().OpenURL2();
        EXPECT_EQ(eng::null::Installed().links.opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(ServerMessageTest, WithoutAFeedNothingIsAskedAndNothingShows) {
    UseFeed("");
    // The answer is registered all the same, so a request made by mistake would bring up a message
    // and fail the test.
    ServeFeed({Message(1, 1, "a")});
    Start();
    // Shows that the board did look for a feed, so the silence below is its decision.
    EXPECT_GE(Board().checks, 1);
    EXPECT_EQ(eng::Http::ActiveCount(), 0u);
    EXPECT_EQ(transport.inFlight(), 0u);
    Play(0.5f);
    EXPECT_FALSE(Board().shown());
    EXPECT_FALSE(Board().message());
    EXPECT_EQ(Stored("ServerMessageShown1"), 0);
}

TEST_F(ServerMessageTest, AMessageThatArrivesDuringARunWaitsForTheMainMenu) {
    // Thirty polls leave time to hide the menu before the answer is in.
    ServeFeed({Message(2, 1, "Later")}, 30);
    Start();
    korvun::MainMenu::instance->Hide();  // the player went down before the feed answered
    Play(1.0f);
    ASSERT_TRUE(Board().message());
    EXPECT_FALSE(Board().shown());
    EXPECT_EQ(Stored("ServerMessageShown2"), 0);
    korvun::MainMenu::instance->Show();
    // A tenth of a second is enough, as the message was kept and nothing has to be fetched again.
    Play(0.1f);
    EXPECT_TRUE(Board().shown());
    EXPECT_EQ(Stored("ServerMessageShown2"), 1);
}

}  // namespace
