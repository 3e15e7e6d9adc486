#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "DrivenGame.h"
#include "LoopbackServer.h"
#include "PngBytes.h"
#include "TestSupport.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/UrlOpener.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::LoopbackServer;
using testing_support::TempDir;

// The makers' server on the loopback: each path answers what the test put there, else 404.
class FeedServer : public LoopbackServer {
public:
    FeedServer() : LoopbackServer([this](const Request& r) { return Respond(r.path); }) {}
    void Set(const std::string& path, std::string rawAnswer) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(rawAnswer);
    }
    void SetBody(const std::string& path, const std::string& body) { Set(path, Answer("200 OK", body)); }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.clear();
    }
    size_t Asked(const std::string& path) {
        size_t n = 0;
        for (const Request& r : Requests()) n += r.path == path ? 1 : 0;
        return n;
    }

private:
    std::string Respond(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = answers_.find(path);
        return it == answers_.end() ? Answer("404 Not Found", "not here") : it->second;
    }
    std::mutex mutex_;
    std::map<std::string, std::string> answers_;
};

json Message(int index, int status, const std::string& text, const std::string& image = "") {
    return {{"Index", index}, {"Status", status}, {"Text1", text}, {"Image1URL", image}};
}

std::string Feed(const std::vector<json>& items) { return json{{"Items", items}}.dump(); }

// The whole game, headless over the desktop's real web requests, on a copy of the shipped data
// whose settings name the loopback feed (or none), for a known player who starts on the main menu.
class ServerMessageDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("no_proxy", "127.0.0.1", 1);
        ASSERT_NE(server.port(), 0);
        fs::copy(KORVUN_SOURCE_DATA_DIR, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        UseFeed(server.Url("/feed.json"));
        NewPlayer();
        eng::Log::sink = [this](const std::string& line) { log.push_back(line); };
    }
    void TearDown() override {
        game.reset();
        eng::Log::sink = nullptr;
        eng::Http::CancelAll();
    }
    // A fresh store of a player who starts on the main menu, with these store commands run.
    void NewPlayer(const std::vector<std::string>& commands = {}) {
        store = std::make_unique<TempDir>();
        testing_support::KnownPlayerStore(store->path(), commands);
    }
    void UseFeed(const std::string& url) {
        json settings = json::parse(std::ifstream(data.path() + "/settings.json"));
        settings["messageFeed"] = url;
        std::ofstream(data.path() + "/settings.json") << settings.dump();
    }
    void Launch() {
        game.reset();
        korvun::AppOptions o = testing_support::ClockedOptions(store->path(), 5, "2026-12-23T10:00:00");
        o.dataDir = data.path();
        game = std::make_unique<DrivenGame>(o);
    }
    // Plays on in tenths of a second, giving the loopback real time, until `done` or 8 s of play.
    bool PlayUntil(const std::function<bool(const json&)>& done) {
        for (int i = 0; i < 80; ++i) {
            if (done(game->Do("state"))) return true;
            game->Do("advance 0.1");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done(game->Do("state"));
    }
    // The message window is up and takes taps (the start's fade from black may still cover it).
    bool MessageShown() {
        return PlayUntil([this](const json& s) {
            return DrivenGame::Has(s, "serverMessage") && game->Offer("message.close") == "offered";
        });
    }
    // The feed was asked for (again) and every request it led to is over.
    void PlayUntilSettled(size_t feedRequestsBefore) {
        EXPECT_TRUE(PlayUntil([&](const json&) {
            return server.Asked("/feed.json") > feedRequestsBefore && eng::Http::ActiveCount() == 0;
        }));
        game->Do("advance 0.5");
    }
    std::vector<std::string> ShownKeys() {
        std::vector<std::string> keys;
        const json reply = game->Do("store-keys");
        for (const auto& k : reply["keys"])
            if (k.get<std::string>().rfind("ServerMessageShown", 0) == 0) keys.push_back(k.get<std::string>());
        return keys;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    FeedServer server;
    std::unique_ptr<TempDir> store;
    TempDir data;
    std::unique_ptr<DrivenGame> game;
    std::vector<std::string> log;
};

// The desktop's decoder reads real PNGs, pixel for pixel, and nothing that only looks like one.
TEST(DesktopPictureDecoderTest, APngDecodesToItsPixelsAndBrokenOnesDoNot) {
    const std::optional<eng::PixelImage> p = eng::PictureDecoder::Downloaded(testing_support::PngBytes(3, 2, 0x11223344));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    for (uint32_t px : p->pixels) EXPECT_EQ(px, 0x44112233u);  // AARRGGBB
    std::string truncated = testing_support::PngBytes(64, 64);
    truncated.resize(truncated.size() / 2);
    std::string corrupt = testing_support::PngBytes(16, 16);
    corrupt[60] = static_cast<char>(corrupt[60] ^ 0x5a);
    for (const std::string& bad : {truncated, corrupt}) EXPECT_FALSE(eng::PictureDecoder::Downloaded(bad));
}

TEST_F(ServerMessageDesktopTest, TheFirstNewMessageShowsWithItsPictureAndLinkIsRecordedAndNotShownAgain) {
    json second = Message(8, 1, "The frozen deep is open", server.Url("/banner.png"));
    second["URL1"] = "https://korvun.example.org/news";
    second["URLButtonText1"] = "Read more";
    server.SetBody("/feed.json", Feed({Message(7, 1, "Already seen"), second}));
    server.SetBody("/banner.png", testing_support::PngBytes(120, 60));
    NewPlayer({"store-set-int ServerMessageShown7 1"});

    Launch();
    ASSERT_TRUE(MessageShown());
    const json state = game->Do("state");
    const json& m = state["serverMessage"];
    EXPECT_EQ(m["index"], 8);
    EXPECT_EQ(m["texts"], json({"The frozen deep is open", nullptr, nullptr}));
    EXPECT_EQ(m["pictures"], json({true, false, false}));
    EXPECT_EQ(m["links"][0]["url"], "https://korvun.example.org/news");
    EXPECT_EQ(m["links"][0]["caption"], "Read more");
    EXPECT_TRUE(m["links"][1].is_null());
    EXPECT_EQ(game->Do("store-get ServerMessageShown8")["int"], 1);
    EXPECT_EQ(game->Do("store-get ServerMessageShown7")["int"], 1);
    EXPECT_EQ(game->Offer("message.link.2"), "absent");

    EXPECT_EQ(game->Do("tap message.link.1")["hit"], "message.link.1");
    EXPECT_EQ(eng::UrlOpener::lastOpened, "https://korvun.example.org/news");
    EXPECT_EQ(game->Do("tap message.close")["hit"], "message.close");
    game->Do("advance 0.5");
    EXPECT_FALSE(game->HasWindow("serverMessage"));

    // The next start asks again and shows nothing: both are seen.
    const size_t asked = server.Asked("/feed.json");
    Launch();
    PlayUntilSettled(asked);
    EXPECT_FALSE(game->HasWindow("serverMessage"));
    EXPECT_EQ(server.Asked("/banner.png"), 1u);
}

TEST_F(ServerMessageDesktopTest, WithoutAFeedInTheSettingsNothingIsSent) {
    UseFeed("");
    server.SetBody("/feed.json", Feed({Message(1, 1, "Hello")}));
    Launch();
    ASSERT_TRUE(PlayUntil([](const json& s) { return DrivenGame::Has(s, "mainMenu"); }));
    for (int i = 0; i < 20; ++i) {
        game->Do("advance 0.1");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(game->HasWindow("serverMessage"));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Logged("no message feed set")) << "the one line saying so";
    EXPECT_TRUE(ShownKeys().empty());
}

// What the server does wrong, and what the player sees of it. A failed feed shows nothing and
// records nothing, so the message comes once the feed is mended; a failed picture leaves the
// message without it.
TEST_F(ServerMessageDesktopTest, FaultsOfTheServerLoseNoMessage) {
    const std::string good = Feed({Message(3, 1, "Welcome back", server.Url("/picture.png"))});
    struct Case {
        const char* name;
        std::function<void(FeedServer&)> serve;
        bool shows;               // the message comes up at once
        const char* logged;       // a line that says what went wrong
    };
    const Case cases[] = {
        {"feed redirected to plain http",
         [&](FeedServer& s) {
             s.Set("/feed.json", LoopbackServer::Answer("302 Found", "", "Location: " + s.Url("/moved.json") + "\r\n"));
             s.SetBody("/moved.json", good);
         },
         false, "request to 127.0.0.1 failed"},
        {"feed over its size cap",
         [](FeedServer& s) { s.SetBody("/feed.json", std::string(eng::Http::kFeedMaxBytes + 1, ' ')); }, false,
         "request to 127.0.0.1 failed"},
        {"malformed feed", [](FeedServer& s) { s.SetBody("/feed.json", R"({"Items": [{"Index": 3, "Status": 1,)"); },
         false, "the feed is not a list of messages"},
        {"feed without its list", [](FeedServer& s) { s.SetBody("/feed.json", R"({"items": []})"); }, false,
         "Items: expected an array"},
        {"feed answered 500", [](FeedServer& s) { s.Set("/feed.json", LoopbackServer::Answer("500 Oops", "")); }, false,
         "request to 127.0.0.1 failed"},
        {"picture that is not a PNG",
         [&](FeedServer& s) {
             s.SetBody("/feed.json", good);
             s.SetBody("/picture.png", "GIF89a not a png at all, but long enough to have a header");
         },
         true, "not a PNG"},
        {"picture over its size cap",
         [&](FeedServer& s) {
             s.SetBody("/feed.json", good);
             s.SetBody("/picture.png", testing_support::PngBytes(8, 8) + std::string(eng::Http::kPictureMaxBytes, '\0'));
         },
         true, "shows without its picture 1"},
        {"picture whose pixels are broken",
         [&](FeedServer& s) {
             s.SetBody("/feed.json", good);
             std::string png = testing_support::PngBytes(16, 16);
             png.replace(png.size() - 40, 20, std::string(20, '\x55'));
             s.SetBody("/picture.png", png);
         },
         true, "does not decode"},
        {"picture larger than the side limit",
         [&](FeedServer& s) {
             s.SetBody("/feed.json", good);
             s.SetBody("/picture.png", testing_support::PngBytes(1025, 2));
         },
         true, "is over 1024 x 1024"},
        {"picture missing", [&](FeedServer& s) { s.SetBody("/feed.json", good); }, true, "shows without its picture 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        NewPlayer();
        server.Clear();
        c.serve(server);
        log.clear();
        const size_t asked = server.Asked("/feed.json");
        Launch();
        if (c.shows) {
            ASSERT_TRUE(MessageShown());
            const json m = game->Do("state")["serverMessage"];
            EXPECT_EQ(m["index"], 3);
            EXPECT_EQ(m["texts"][0], "Welcome back");
            EXPECT_EQ(m["pictures"][0], false);
            EXPECT_EQ(game->Do("store-get ServerMessageShown3")["int"], 1);
            EXPECT_EQ(game->Do("tap message.close")["hit"], "message.close");
        } else {
            PlayUntilSettled(asked);
            EXPECT_FALSE(game->HasWindow("serverMessage"));
            EXPECT_TRUE(ShownKeys().empty());
            // Mended, the feed brings the message at the next start, picture and all.
            server.SetBody("/feed.json", good);
            server.SetBody("/picture.png", testing_support::PngBytes(32, 32));
            Launch();
            ASSERT_TRUE(MessageShown());
            EXPECT_EQ(game->Do("state")["serverMessage"]["pictures"][0], true);
        }
        std::string lines;
        for (const std::string& l : log) lines += l + "\n";
        EXPECT_TRUE(Logged(c.logged)) << lines;
    }
}

}  // namespace

namespace {

// A link the feed names opens only when it is a plain http or https address: the button may
// show with its caption, but a tap on it opens nothing else.
TEST_F(ServerMessageDesktopTest, OnlyHttpAndHttpsLinksOfTheFeedOpen) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://korvun.example.org/news", true},
        {"http://korvun.example.org/news", true},
        {"file:///etc/passwd", false},
        {"ftp://korvun.example.org/news", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>hi</b>", false},
        {"mailto:makers@korvun.example.org", false},
        {"korvun.example.org/news", false},
        {"https://makers@korvun.example.org/news", false},
        {"https://korvun.example.org/a b", false},
        {"https://korvun.example.org/\n--new-window", false},
    };
    // Two links a message, one on each button.
    for (size_t i = 0; i < std::size(cases); i += 2) {
        json m = Message(9, 1, "Open me");
        const Case* pair[] = {&cases[i], i + 1 < std::size(cases) ? &cases[i + 1] : nullptr};
        for (int b = 0; b < 2; ++b) {
            if (!pair[b]) continue;
            m["URL" + std::to_string(b + 1)] = pair[b]->url;
            m["URLButtonText" + std::to_string(b + 1)] = "Open";
        }
        server.SetBody("/feed.json", Feed({m}));
        game.reset();  // one game at a time: the new player's store is written by a game of its own
        NewPlayer();
        Launch();
        ASSERT_TRUE(MessageShown());
        for (int b = 0; b < 2; ++b) {
            if (!pair[b]) continue;
            SCOPED_TRACE(pair[b]->url);
            const std::string button = "message.link." + std::to_string(b + 1);
            eng::UrlOpener::lastOpened.clear();
            if (game->Offer(button) == "offered") game->Do("tap " + button);
            EXPECT_EQ(eng::UrlOpener::lastOpened, pair[b]->opens ? pair[b]->url : "");
        }
    }
}

}  // namespace
