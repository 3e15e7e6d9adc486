/*
 * Runs the two saved game services, one over a local folder and one over WebDAV, through their
 * common SavedGames interface, then checks how unsuitable web requests are turned down. Operations
 * finish through callbacks, so Await and AwaitSignIn start one and poll until its callback has
 * run. The folder tests work in a temporary directory and use the static stepHook to stop or kill
 * a write between its steps. The WebDAV tests talk to a server in this process that keeps its
 * files in a mutex-guarded map, and their fixture collects the log so that it can be searched.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "platform/desktop/FolderSavedGames.h"
#include "platform/desktop/WebDavSavedGames.h"

namespace {

using eng::SavedGames;
using eng::desktop::FolderSavedGames;
using eng::desktop::WebDavSavedGames;
using Status = SavedGames::Status;
using testing_support::TempDir;

// A file that cannot be opened gives nullopt while an empty one gives an empty string, so
// comparing the result with a text also fails when the file is missing.
std::optional<std::string> FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one operation of a service to its completion, polling as the frame loop does.
struct Outcome {
    bool done = false;
    // Starts as Failed, so an operation that never completes does not pass for a success; `done`
    // tells a timeout from a reported failure.
    Status status = Status::Failed;
    std::string data;
};
// `start` receives the completion callback and must hand it to exactly one operation of `service`.
// The result is whatever that callback stored, or the defaults of Outcome after five seconds.
Outcome Await(SavedGames& service, const std::function<void(SavedGames::Done)>& start) {
    Outcome o;
    start([&o](Status s, const std::string& d) {
        o.done = true;
        o.status = s;
        o.data = d;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!o.done && std::chrono::steady_clock::now() < deadline) {
        // Both polls are needed: callbacks of web requests are delivered by Http::Poll, as
        // HttpSendTest shows, and the service has completions of its own to deliver.
        eng::Http::Poll();
        service.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return o;
}
bool AwaitSignIn(SavedGames& service) {
    std::optional<bool> result;
    service.SignIn([&](bool ok) { result = ok; });
    // There is no sleep and no Http::Poll here, so a sign-in has to finish within 1000 polls and
    // without an answer from the network. No result by then counts as a refusal.
    for (int i = 0; i < 1000 && !result; ++i) service.Poll();
    return result.value_or(false);
}

// --- the folder --------------------------------------------------------------------------------

class FolderSavedGamesTest : public ::testing::Test {
protected:
    // The hook is static and would outlive the test that set it. Clearing it here also covers a
    // test that an ASSERT ended early.
    void TearDown() override { FolderSavedGames::stepHook = nullptr; }
    TempDir dir;
    std::string path() const { return dir.path() + "/SagaOfKorvunSave"; }
};

TEST_F(FolderSavedGamesTest, AWriteReplacesTheFileAndKeepsThePreviousGeneration) {
    FolderSavedGames games(dir.path() + "/nested/saves");
    ASSERT_TRUE(AwaitSignIn(games));  // the folder is made on sign-in
    EXPECT_TRUE(games.signedIn());
    // Each call waits for its write to finish, so the generations below follow one another in a
    // fixed order.
    const auto write = [&](const std::string& text) {
        return Await(games, [&](SavedGames::Done d) { games.Write("Save", text, d); }).status;
    };
    EXPECT_EQ(write("first"), Status::Success);
    EXPECT_EQ(write("second"), Status::Success);
    EXPECT_EQ(write("third"), Status::Success);
    const std::string base = dir.path() + "/nested/saves/Save";
    EXPECT_EQ(FileText(base), "third");
    // Only one older generation is kept: after the second write this file held "first", and the
    // third write replaced that with "second".
    EXPECT_EQ(FileText(base + ".previous"), "second");
    EXPECT_FALSE(std::filesystem::exists(base + ".tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(base.c_str(), &st), 0);
    // The mask 077 picks the permission bits of group and others: mode 0600 leaves 0, while 0644
    // would leave 044 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the saved game is the player's own";

    const Outcome read = Await(games, [&](SavedGames::Done d) { games.Read("Save", d); });
    EXPECT_EQ(read.status, Status::Success);
    EXPECT_EQ(read.data, "third");
    EXPECT_EQ(Await(games, [&](SavedGames::Done d) { games.Read("Other", d); }).status, Status::Failed);
}

TEST_F(FolderSavedGamesTest, ACompletionWaitsForTheNextPoll) {
    FolderSavedGames games(dir.path());
    bool done = false;
    games.Write("Save", "x", [&](Status, const std::string&) { done = true; });
    // Write must not call back from inside the call itself; the operation counts as busy until it
    // is polled or cancelled.
    EXPECT_FALSE(done);
    EXPECT_TRUE(games.busy());
    games.CancelAll();
    games.Poll();
    EXPECT_FALSE(done) << "a cancelled completion never runs";
}

TEST_F(FolderSavedGamesTest, AnUnusableFolderFailsTheSignIn) {
    const std::string file = dir.path() + "/plain-file";
    // The temporary stream closes at the end of this statement, so the plain file exists before
    // the service tries to make a folder beneath it, which no file system path allows.
    std::ofstream(file) << "not a folder";
    FolderSavedGames games(file + "/saves");
    EXPECT_FALSE(AwaitSignIn(games));
    EXPECT_FALSE(games.signedIn());
}

// A write cut short at any step leaves the old file whole and no temporary file behind.
TEST_F(FolderSavedGamesTest, AWriteCutShortAtAnyStepLeavesTheOldFileWhole) {
    for (const char* step : {"temp written", "previous kept"}) {
        SCOPED_TRACE(step);
        // The first round may leave a kept generation behind; removing it gives both rounds the
        // same start.
        std::filesystem::remove(path() + ".previous");
        std::string why;
        // The hook of the round before would stop this preparing write too, so it is cleared
        // first.
        FolderSavedGames::stepHook = nullptr;
        ASSERT_TRUE(FolderSavedGames::WriteAtomically(path(), "old whole text", why)) << why;
        // Returning false makes the write give up at the named step; at other steps the hook lets
        // it go on.
        FolderSavedGames::stepHook = [step](const char* at) { return std::string(at) != step; };
        EXPECT_FALSE(FolderSavedGames::WriteAtomically(path(), "new text", why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(FileText(path()), "old whole text");
        EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
    }
}

// A process killed in the middle of a backup (after the new text is on disk, before the
// rename) leaves the previous file whole.
TEST_F(FolderSavedGamesTest, AProcessKilledDuringAWriteLeavesThePreviousFileWhole) {
    std::string why;
    ASSERT_TRUE(FolderSavedGames::WriteAtomically(path(), "generation 1", why));
    // Two writes are needed so that the file and its ".previous" hold different texts before the
    // first kill.
    ASSERT_TRUE(FolderSavedGames::WriteAtomically(path(), "generation 2", why));
    for (const char* step : {"temp written", "previous kept"}) {
        SCOPED_TRACE(step);
        // The child gets its own copy of memory, so the hook it sets never reaches the parent. The
        // files are shared, and the second round starts from what the first kill left on disk.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderSavedGames::stepHook = [step](const char* at) {
                // SIGKILL cannot be caught, so no cleanup code runs, unlike a hook that returns
                // false. That is why this test makes no demand on the temporary file.
                if (std::string(at) == step) ::kill(::getpid(), SIGKILL);
                return true;
            };
            std::string w;
            FolderSavedGames::WriteAtomically(path(), std::string(100000, 'n'), w);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Proves that the named step was reached: a child that got through its write would exit
        // normally with 0 and fail here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(FileText(path()), "generation 2");
        const std::optional<std::string> previous = FileText(path() + ".previous");
        // Either generation is right, since the kill may come before or after the current text is
        // kept as the previous one. A missing or partial file is not.
        EXPECT_TRUE(previous == "generation 1" || previous == "generation 2") << previous.value_or("(none)");
    }
}

// --- WebDAV -------------------------------------------------------------------------------------

// A small WebDAV collection under /dav/: PUT stores, GET returns, MOVE renames; /big/ answers
// with more than a saved game may be, /moved/ redirects to plain http. Requests with the wrong
// password are refused.
class DavServer : public testing_support::LoopbackServer {
public:
    DavServer() : LoopbackServer([this](const Request& r) { return Respond(r); }) {}
    // Returns a copy made under the lock, so a test can look through it while the server goes on
    // answering.
    std::map<std::string, std::string> files() {
        std::lock_guard<std::mutex> lock(filesMutex_);
        return files_;
    }
    // Compared with the whole header value, so it must change together with the default user in
    // Open and the password that SetUp writes.
    static constexpr const char* kAuth = "Basic a29ydnVuOnMzY3JldC1wYXNz";  // korvun:s3cret-pass

private:
    // The order of the checks matters: /moved/ and /big/ answer without a password, and under
    // /dav/ the password is checked before the stored files are touched, so a refused PUT stores
    // nothing.
    std::string Respond(const Request& r) {
        // rfind with position 0 tests for a prefix. The prefix has 7 characters, so
        // "/moved/SagaOfKorvunSave" is sent on to "/dav/SagaOfKorvunSave".
        if (r.path.rfind("/moved/", 0) == 0)
            return Answer("307 Temporary Redirect", "", "Location: " + Url("/dav/" + r.path.substr(7)) + "\r\n");
        if (r.path.rfind("/big/", 0) == 0) return Answer("200 OK", std::string(WebDavSavedGames::kMaxBytes + 10, 'b'));
        if (r.path.rfind("/dav/", 0) != 0) return Answer("404 Not Found", "");
        const auto auth = r.headers.find("authorization");
        if (auth == r.headers.end() || auth->second != kAuth) return Answer("401 Unauthorized", "");
        std::lock_guard<std::mutex> lock(filesMutex_);
        if (r.method == "PUT") {
            files_[r.path] = r.body;
            return Answer("201 Created", "");
        }
        const auto it = files_.find(r.path);
        // PUT has returned by now, so a missing file gives 404 for every other method, and 405 is
        // reached only for a file that exists.
        if (it == files_.end()) return Answer("404 Not Found", "");
        if (r.method == "GET") return Answer("200 OK", it->second);
        if (r.method == "MOVE") {
            const auto dest = r.headers.find("destination");
            if (dest == r.headers.end()) return Answer("400 Bad Request", "");
            // The header carries a full address while the map is keyed by path, so the server's
            // own base is cut off the front.
            const std::string to = dest->second.substr(Base().size());
            // Replaces a file already stored under the new name. Inserting into a map leaves `it`
            // valid, so the old entry can be read here and erased afterwards.
            files_[to] = it->second;
            files_.erase(r.path);
            return Answer("201 Created", "");
        }
        return Answer("405 Method Not Allowed", "");
    }
    std::mutex filesMutex_;
    std::map<std::string, std::string> files_;
};

class WebDavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy named in the environment from taking the requests meant for the loopback
        // server.
        setenv("no_proxy", "127.0.0.1", 1);
        ASSERT_NE(server.port(), 0);
        passwordFile = dir.path() + "/dav-password";
        std::ofstream(passwordFile) << "s3cret-pass\n";
        ::chmod(passwordFile.c_str(), 0600);
        eng::Log::sink = [this](const std::string& line) { log += line + "\n"; };
    }
    void TearDown() override {
        // The sink captures the fixture, so it has to be gone before the fixture is destroyed.
        eng::Log::sink = nullptr;
        eng::Http::CancelAll();
        // Runs after each test of this fixture, so the failing paths are searched for the password
        // as well.
        EXPECT_EQ(log.find("s3cret-pass"), std::string::npos) << "the password reached the log:\n" << log;
    }
    std::unique_ptr<SavedGames> Open(const std::string& path, const std::string& user = "korvun") {
        eng::SavedGamesConfig c;
        c.backend = "webdav";
        c.url = server.Url(path);
        c.user = user;
        c.passwordFile = passwordFile;
        return WebDavSavedGames::Open(c);
    }
    TempDir dir;
    DavServer server;
    std::string passwordFile;
    std::string log;
};

TEST_F(WebDavTest, AWriteStoresTheSavedGameKeepsThePreviousAndAReadBringsItBack) {
    auto games = Open("/dav/saves");
    ASSERT_TRUE(AwaitSignIn(*games));
    for (const char* text : {"backup one", "backup two"})
        EXPECT_EQ(Await(*games, [&](SavedGames::Done d) { games->Write("SagaOfKorvunSave", text, d); }).status,
                  Status::Success);
    const auto files = server.files();
    EXPECT_EQ(files.at("/dav/saves/SagaOfKorvunSave"), "backup two");
    EXPECT_EQ(files.at("/dav/saves/SagaOfKorvunSave.previous"), "backup one");
    // No upload may be left under the ".new" name once the writes have succeeded.
    EXPECT_EQ(files.count("/dav/saves/SagaOfKorvunSave.new"), 0u);
    const Outcome read = Await(*games, [&](SavedGames::Done d) { games->Read("SagaOfKorvunSave", d); });
    EXPECT_EQ(read.status, Status::Success);
    EXPECT_EQ(read.data, "backup two");
    // The password may travel in a header but not in the address, whose path and query are both
    // searched.
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.path.find("s3cret"), std::string::npos);
        EXPECT_EQ(r.query.find("s3cret"), std::string::npos);
    }
}

TEST_F(WebDavTest, RefusedAnswersFailTheOperation) {
    auto games = Open("/dav/saves");
    ASSERT_TRUE(AwaitSignIn(*games));
    // Nothing stored yet.
    EXPECT_EQ(Await(*games, [&](SavedGames::Done d) { games->Read("SagaOfKorvunSave", d); }).status, Status::Failed);
    // More than a saved game may be.
    auto big = Open("/big");
    ASSERT_TRUE(AwaitSignIn(*big));
    EXPECT_EQ(Await(*big, [&](SavedGames::Done d) { big->Read("SagaOfKorvunSave", d); }).status, Status::Failed);
    // A redirect to plain http is not followed.
    auto moved = Open("/moved");
    ASSERT_TRUE(AwaitSignIn(*moved));
    // Counted just before the read: the read itself adds one request, and following the redirect
    // would add another.
    const size_t before = server.Requests().size();
    EXPECT_EQ(Await(*moved, [&](SavedGames::Done d) { moved->Read("SagaOfKorvunSave", d); }).status, Status::Failed);
    EXPECT_EQ(server.Requests().size(), before + 1) << "the redirect was followed";
}

TEST_F(WebDavTest, SettingsThatCannotBeUsedFailTheSignIn) {
    struct Case {
        const char* name;
        std::string url;
        std::string user;
        mode_t mode;
        bool withFile;
    };
    // The modes differ only in who may read the password file: 0644 lets everyone, 0640 the group,
    // and 0600 the owner alone, so the cases with 0600 must fail for another reason.
    const std::vector<Case> cases = {
        {"a password file others may read", server.Url("/dav/"), "korvun", 0644, true},
        {"a password file the group may read", server.Url("/dav/"), "korvun", 0640, true},
        {"a user without a password file", server.Url("/dav/"), "korvun", 0600, false},
        {"plain http to another machine", "http://example.org/dav/", "korvun", 0600, true},
        {"a user inside the address", "http://korvun:x@127.0.0.1/dav/", "", 0600, true},
        {"no address", "", "korvun", 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(passwordFile.c_str(), c.mode);
        eng::SavedGamesConfig config;
        config.url = c.url;
        config.user = c.user;
        config.passwordFile = c.withFile ? passwordFile : "";
        // Emptied for each case, so the line looked for below must come from this one.
        log.clear();
        auto games = WebDavSavedGames::Open(config);
        // Open returns a service even for settings it cannot use; the refusal shows only at
        // sign-in.
        EXPECT_FALSE(AwaitSignIn(*games));
        EXPECT_NE(log.find("saved games"), std::string::npos) << "no line says why";
    }
}

TEST_F(WebDavTest, TheWrongPasswordFailsTheWrite) {
    // Rewriting the file keeps the 0600 mode from SetUp, so the sign-in still passes and the
    // password is first refused when the write reaches the server.
    std::ofstream(passwordFile) << "wrong\n";
    auto games = Open("/dav/saves");
    ASSERT_TRUE(AwaitSignIn(*games));
    EXPECT_EQ(Await(*games, [&](SavedGames::Done d) { games->Write("SagaOfKorvunSave", "x", d); }).status,
              Status::Failed);
    EXPECT_TRUE(server.files().empty());
}

// Web requests that send something are checked before any transfer.
TEST(HttpSendTest, RequestsThatSendSomethingAreCheckedFirst) {
    struct Case {
        const char* name;
        std::string url;
        eng::HttpSend send;
    };
    eng::HttpSend badMethod;
    badMethod.method = "POST";
    eng::HttpSend badHeader;
    // A line break inside a value would end that header and let the rest be read as a header of
    // its own.
    badHeader.headers = {{"X-Test", "a\r\nInjected: yes"}};
    eng::HttpSend withUser;
    withUser.user = "korvun";
    withUser.password = "pw";
    const std::vector<Case> cases = {
        {"a method that is not offered", "https://example.org/x", badMethod},
        {"a header with a line break", "https://example.org/x", badHeader},
        {"a password over plain http to another host", "http://example.org/x", withUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<eng::HttpRequest> seen;
        eng::HttpHandle h = eng::Http::Request(c.url, c.send, 1024, [&](const eng::HttpRequest& r) { seen = r; });
        // One poll with no waiting is enough, because a request refused beforehand has no transfer
        // to wait for; the refusal still arrives through the callback.
        eng::Http::Poll();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->result, eng::HttpRequest::Result::ConnectionError);
        EXPECT_EQ(seen->error.find("pw"), std::string::npos);
    }
}

}  // namespace
