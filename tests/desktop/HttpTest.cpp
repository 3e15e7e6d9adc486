#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/platform/HttpChecks.h"
#include "engine/platform/Log.h"
#include "LoopbackServer.h"
#include "platform/desktop/CurlTransport.h"

namespace {

using eng::Http;
using eng::HttpChecks;
using eng::HttpRequest;
using Result = HttpRequest::Result;

// The loopback server with a few fixed answers:
//   /ok               200 "hello feed"
//   /missing          404
//   /sized/N          200, N bytes with a Content-Length
//   /streamed/N       200, N bytes without a length, ended by closing
//   /to-http          302 to plain http (must not be followed)
class TinyServer : public testing_support::LoopbackServer {
public:
    TinyServer() : LoopbackServer([this](const Request& r) { return Respond(r.path); }) {}

private:
    std::string Respond(const std::string& path) const {
        if (path == "/ok") return Answer("200 OK", "hello feed");
        if (path == "/to-http") return Answer("302 Found", "", "Location: " + Url("/ok") + "\r\n");
        if (path.rfind("/sized/", 0) == 0) return Answer("200 OK", std::string(std::stoul(path.substr(7)), 'x'));
        if (path.rfind("/streamed/", 0) == 0) {
            return "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + std::string(std::stoul(path.substr(10)), 'y');
        }
        return Answer("404 Not Found", "not here");
    }
};

// Polls as the frame loop would until the request is done; false after a few seconds.
bool Await(const eng::HttpHandle& r) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!r->done() && std::chrono::steady_clock::now() < deadline) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r->done();
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("no_proxy", "127.0.0.1", 1);  // a proxy in the environment must not see the loopback
        ASSERT_NE(server.port(), 0);
    }
    void TearDown() override { Http::CancelAll(); }
    TinyServer server;
};

TEST_F(HttpTest, GetDeliversBodyFromALaterPollAndCompletionsMayChain) {
    std::vector<std::string> seen;
    eng::HttpHandle second;
    auto first = Http::Get(server.Url("/ok"), Http::kFeedMaxBytes, [&](const HttpRequest& r) {
        seen.push_back(r.body);
        second = Http::Get(server.Url("/sized/3"), Http::kFeedMaxBytes, [&](const HttpRequest& r2) { seen.push_back(r2.body); });
    });
    EXPECT_TRUE(seen.empty());  // never from inside Get
    ASSERT_TRUE(Await(first));
    EXPECT_EQ(first->result, Result::Success);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, "hello feed");
    ASSERT_TRUE(second);
    ASSERT_TRUE(Await(second));
    EXPECT_EQ(second->result, Result::Success);
    for (int i = 0; i < 5; ++i) Http::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"hello feed", "xxx"}));  // each completion once

    auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].headers["user-agent"].rfind("SagaOfKorvun/", 0), 0u) << requests[0].headers["user-agent"];
    EXPECT_EQ(requests[0].headers.count("cookie"), 0u);
}

TEST_F(HttpTest, CapStatusAndRedirectOutcomes) {
    constexpr size_t kCap = 4096;
    struct Case {
        const char* path;
        Result result;
        long status;
        size_t bodySize;
    };
    const Case cases[] = {
        {"/sized/4096", Result::Success, 200, 4096},       // exactly the cap
        {"/sized/0", Result::Success, 200, 0},
        {"/sized/4097", Result::ProtocolError, -1, 0},     // declared length over the cap
        {"/streamed/4096", Result::Success, 200, 4096},
        {"/streamed/4097", Result::ProtocolError, 200, 0}, // counted in the write callback
        {"/streamed/300000", Result::ProtocolError, 200, 0},
        {"/missing", Result::ProtocolError, 404, 0},
        {"/to-http", Result::ConnectionError, 302, 0},     // redirects go to https only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        auto r = Http::Get(server.Url(c.path), kCap, [&](const HttpRequest&) { ++calls; });
        ASSERT_TRUE(Await(r));
        EXPECT_EQ(r->result, c.result) << r->error;
        if (c.status >= 0) {
            EXPECT_EQ(r->status, c.status);
        }
        EXPECT_EQ(r->body.size(), c.bodySize);
        EXPECT_EQ(calls, 1);
        if (c.result != Result::Success) {
            EXPECT_FALSE(r->error.empty());
        }
    }
    for (const auto& req : server.Requests()) {
        EXPECT_FALSE(req.method == "GET" && req.path == "/ok") << "followed a redirect to http";
    }
}

TEST_F(HttpTest, RefusedAddressesFailOnTheNextPollWithoutAnyTransfer) {
    const std::string port = std::to_string(server.port());
    const std::string urls[] = {
        "",
        "ftp://127.0.0.1:" + port + "/ok",
        "file:///etc/hostname",
        "gopher://127.0.0.1:" + port + "/ok",
        "http:///ok",
        "http://127.0.0.1:" + port + "/o k",
        "http://127.0.0.1:" + port + "/ok\r\nX: 1",
        "127.0.0.1:" + port + "/ok",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        int calls = 0;
        auto r = Http::Get(url, Http::kFeedMaxBytes, [&](const HttpRequest& got) {
            ++calls;
            EXPECT_EQ(got.result, Result::ConnectionError);
        });
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(r->done());
        Http::Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(r->result, Result::ConnectionError);
        EXPECT_FALSE(r->error.empty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTest, CancelAllRunsNoCompletion) {
    int calls = 0;
    auto count = [&](const HttpRequest&) { ++calls; };
    auto live = Http::Get(server.Url("/streamed/100000"), Http::kFeedMaxBytes, count);
    auto refused = Http::Get("", Http::kFeedMaxBytes, count);
    Http::Poll();  // the live one is under way now; the refused one reported
    EXPECT_EQ(calls, 1);
    calls = 0;
    auto pending = Http::Get(server.Url("/ok"), Http::kFeedMaxBytes, count);
    Http::CancelAll();
    for (int i = 0; i < 50; ++i) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 0);
    for (const eng::HttpHandle* r : {&live, &pending}) {
        EXPECT_EQ((*r)->result, Result::ConnectionError);  // nobody waits on a dropped request
        EXPECT_TRUE((*r)->body.empty());
    }

    // A completion that cancels drops the rest of the same poll's completions too.
    auto cancelling = [&](const HttpRequest&) {
        ++calls;
        Http::CancelAll();
    };
    auto a = Http::Get("", 10, cancelling);
    auto b = Http::Get("", 10, cancelling);
    Http::Poll();
    Http::Poll();
    EXPECT_EQ(calls, 1);
}

// Something that asks the web and forgets it when it dies, as a screen does.
struct Asker {
    explicit Asker(std::vector<std::string>& heard) : heard(heard) {}
    void Ask(const std::string& url) {
        request = Http::Get(url, Http::kFeedMaxBytes, [this](const HttpRequest& r) { heard.push_back(name + r.body); });
    }
    std::vector<std::string>& heard;
    std::string name = "asker:";
    eng::HttpHandle request;
};

TEST_F(HttpTest, AnOwnerDestroyedOrResetMidRequestNeverHearsTheAnswer) {
    std::vector<std::string> heard;
    auto gone = std::make_unique<Asker>(heard);
    gone->Ask(server.Url("/ok"));
    Http::Poll();  // under way
    gone.reset();  // the screen goes while its request is out
    Asker reset(heard);
    reset.Ask(server.Url("/sized/5"));
    reset.request = eng::HttpHandle();  // a request dropped by its owner
    Asker kept(heard);
    kept.Ask(server.Url("/sized/3"));
    ASSERT_TRUE(Await(kept.request));
    for (int i = 0; i < 20; ++i) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"asker:xxx"}));
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, ACompletionMayDestroyItsOwnAndOtherOwners) {
    std::vector<std::string> heard;
    auto first = std::make_unique<Asker>(heard);
    auto second = std::make_unique<Asker>(heard);
    first->name = "first:";
    second->name = "second:";
    // Whichever answers first closes both screens; the other answer must not reach a dead one.
    auto closeBoth = [&](const HttpRequest&) {
        heard.push_back("closing");
        first.reset();
        second.reset();
    };
    first->request = Http::Get(server.Url("/ok"), Http::kFeedMaxBytes, closeBoth);
    second->request = Http::Get(server.Url("/ok"), Http::kFeedMaxBytes, closeBoth);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (first && std::chrono::steady_clock::now() < deadline) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 20; ++i) Http::Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"closing"}));
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, LogNamesTheHostOnly) {
    std::vector<std::string> lines;
    eng::Log::sink = [&](const std::string& line) { lines.push_back(line); };
    auto r = Http::Get("http://korvun:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/missing?token=s3cret",
                       Http::kFeedMaxBytes, nullptr);
    bool done = Await(r);
    eng::Log::sink = nullptr;
    ASSERT_TRUE(done);
    EXPECT_EQ(r->result, Result::ProtocolError);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("/missing"), std::string::npos) << line;
    }
    EXPECT_EQ(r->error.find("s3cret"), std::string::npos);
}

// A hostile server on the loopback, answering in pieces:
//   /hop/N             302 to /hop/N+1 on the same server, up to /hop/10, which answers 200
//   /gigabyte          1 GiB without a length, made as it is sent
//   /gigabyte-declared the same with its Content-Length
//   /drip              the headers, then one byte a second for as long as the client stays
class HostileServer : public testing_support::LoopbackServer {
public:
    static constexpr size_t kGigabyte = size_t{1} << 30;
    HostileServer() : LoopbackServer(Streamer([this](const Request& r, const Send& send) { Respond(r.path, send); })) {}

private:
    void Respond(const std::string& path, const Send& send) const {
        if (path.rfind("/hop/", 0) == 0) {
            const int n = std::stoi(path.substr(5));
            if (n >= 10) send(Answer("200 OK", "arrived"));
            else send(Answer("302 Found", "", "Location: " + Url("/hop/" + std::to_string(n + 1)) + "\r\n"));
        } else if (path == "/gigabyte" || path == "/gigabyte-declared") {
            std::string head = "HTTP/1.0 200 OK\r\n";
            if (path == "/gigabyte-declared") head += "Content-Length: " + std::to_string(kGigabyte) + "\r\n";
            if (!send(head + "\r\n")) return;
            const std::string piece(64 * 1024, 'g');
            for (size_t sent = 0; sent < kGigabyte && send(piece); sent += piece.size()) {
            }
        } else if (path == "/drip") {
            if (!send("HTTP/1.0 200 OK\r\n\r\n")) return;
            for (;;) {
                for (int tenth = 0; tenth < 10; ++tenth) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    if (!send("")) return;  // the server stops
                }
                if (!send("z")) return;
            }
        } else {
            send(Answer("404 Not Found", ""));
        }
    }
};

class HostileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("no_proxy", "127.0.0.1", 1);
        ASSERT_NE(server.port(), 0);
    }
    void TearDown() override {
        Http::CancelAll();
        eng::desktop::CurlTransport::limits = {};
    }
    // Polls until the request is done; false after `seconds`.
    static bool AwaitFor(const eng::HttpHandle& r, int seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!r->done() && std::chrono::steady_clock::now() < deadline) {
            Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return r->done();
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& r : server.Requests()) paths.push_back(r.path);
        return paths;
    }
    HostileServer server;
};

// The loopback speaks plain http, which redirects may not go to: here they may, so that only
// the count stops the chain. Five redirects are followed, a sixth is not.
TEST_F(HostileServerTest, AChainOfRedirectsIsFollowedFiveTimesAndNoFurther) {
    eng::desktop::CurlTransport::limits.redirectProtocols = "http,https";
    struct Case {
        int from;
        Result result;
        int lastAsked;
    };
    const Case cases[] = {
        {5, Result::Success, 10},          // five redirects
        {4, Result::ConnectionError, 9},   // six
        {0, Result::ConnectionError, 5},   // ten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const size_t before = server.Requests().size();
        auto r = Http::Get(server.Url("/hop/" + std::to_string(c.from)), Http::kFeedMaxBytes, nullptr);
        ASSERT_TRUE(AwaitFor(r, 10));
        EXPECT_EQ(r->result, c.result) << r->error;
        const std::vector<std::string> paths = Paths();
        std::vector<std::string> expected;
        for (int n = c.from; n <= c.lastAsked; ++n) expected.push_back("/hop/" + std::to_string(n));
        EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()), expected);
        if (c.result == Result::Success) {
            EXPECT_EQ(r->body, "arrived");
        }
    }
}

// The default refuses the first redirect already: the loopback's are plain http.
TEST_F(HostileServerTest, ByDefaultNoRedirectToPlainHttpIsFollowed) {
    auto r = Http::Get(server.Url("/hop/9"), Http::kFeedMaxBytes, nullptr);
    ASSERT_TRUE(AwaitFor(r, 10));
    EXPECT_EQ(r->result, Result::ConnectionError);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/hop/9"});
}

// A gigabyte, with or without its length, ends at the cap; the server gets to send only a
// little of it before the client hangs up.
TEST_F(HostileServerTest, AGigabyteBodyIsCutAtItsCap) {
    for (const char* path : {"/gigabyte", "/gigabyte-declared"}) {
        SCOPED_TRACE(path);
        const size_t before = server.bytesSent();
        auto r = Http::Get(server.Url(path), Http::kPictureMaxBytes, nullptr);
        ASSERT_TRUE(AwaitFor(r, 20));
        EXPECT_EQ(r->result, Result::ProtocolError) << r->error;
        EXPECT_TRUE(r->body.empty());
        EXPECT_NE(r->error.find("over"), std::string::npos) << r->error;
        // Wait for the server to notice the hang-up, then count what it managed to send.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        size_t sent = server.bytesSent();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const size_t now = server.bytesSent();
            if (now == sent || std::chrono::steady_clock::now() > deadline) break;
            sent = now;
        }
        EXPECT_LT(sent - before, size_t{64} << 20);
    }
}

// One byte a second never ends on its own: the total time-out (shortened here) ends it.
TEST_F(HostileServerTest, AServerThatDripsIsCutByTheTotalTimeout) {
    eng::desktop::CurlTransport::limits.totalTimeoutSeconds = 2;
    auto r = Http::Get(server.Url("/drip"), Http::kFeedMaxBytes, nullptr);
    ASSERT_TRUE(AwaitFor(r, 15));
    EXPECT_EQ(r->result, Result::ConnectionError);
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
    EXPECT_TRUE(r->body.empty());
}

std::string PngHeader(uint32_t w, uint32_t h, const char* chunk = "IHDR") {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    be32(13);
    s += chunk;
    be32(w);
    be32(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);  // CRC, not checked
    return s;
}

TEST(HttpChecksTest, PngByMagicAndHeaderSize) {
    struct Case {
        std::string bytes;
        bool png;
    };
    const std::string good = PngHeader(64, 32);
    const Case cases[] = {
        {good, true},
        {PngHeader(1, 1), true},
        {PngHeader(1024, 1024), true},
        {PngHeader(1025, 1), false},
        {PngHeader(1, 1025), false},
        {PngHeader(0, 16), false},
        {PngHeader(0xffffffffu, 16), false},
        {PngHeader(16, 16, "IDAT"), false},  // the header chunk must come first
        {good.substr(0, 20), false},         // cut short
        {"GIF89a" + good.substr(6), false},
        {"\x89PNG\r\n\x1a" + good.substr(7, 1) + "x" + good.substr(8), false},
        {"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HttpChecks::IsPng(cases[i].bytes), cases[i].png);
    }
    auto size = HttpChecks::PngHeaderSize(good);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 32);
}

TEST(HttpChecksTest, FeedParseRejectsBadSizeDepthAndSyntaxWithoutThrowing) {
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    auto feed = HttpChecks::ParseFeed(R"({"Items":[{"title":"Hi","url":"https://x.example/a.png"}]})");
    ASSERT_TRUE(feed);
    EXPECT_EQ((*feed)["Items"][0]["title"], "Hi");

    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {nested(HttpChecks::kMaxFeedDepth), true},
        {nested(HttpChecks::kMaxFeedDepth + 1), false},
        {nested(100000), false},  // deep but within the size limit
        {R"({"s":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},  // brackets in strings do not nest
        {R"({"s":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
        {R"({"Items":[)", false},
        {"", false},
        {"{\"s\":\"\xff\xfe\"}", false},  // not UTF-8
        {R"({"a":1} trailing)", false},
        {"[1,2,]", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HttpChecks::ParseFeed(cases[i].text).has_value(), cases[i].ok);
    }
    EXPECT_TRUE(HttpChecks::ParseFeed("[1,2,3]", 7));
    EXPECT_FALSE(HttpChecks::ParseFeed("[1,2,3] ", 7));  // one byte over the size limit
}

}  // namespace
