/*
 * Keeps saved games on a WebDAV server, with every result delivered through a queue. Open vets the
 * address and the password file once and fixes the outcome in usable_, which SignIn later reports
 * without contacting the server. Read and Write start web requests whose callbacks end in Finish,
 * and Finish only queues the caller's completion. Poll runs that queue, so the owner has to keep
 * calling it for sign-ins, reads and writes to complete. UrlOf and Send give each request its
 * address and credentials.
 */
#include "platform/desktop/WebDavSavedGames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/platform/Log.h"

namespace eng::desktop {

namespace {

constexpr off_t kMaxPasswordFileBytes = 4096;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Why an address cannot take the saved games, or empty.
std::string UrlProblem(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.empty()) return "no address (savedGames.webdav.url)";
    const bool https = StartsWith(lower, "https://");
    if (!https && !StartsWith(lower, "http://")) return "the address is not http or https";
    const size_t start = url.find("://") + 3;
    const std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (authority.find('@') != std::string::npos) return "the address carries a user; name it in savedGames.webdav.user";
    if (url.find_first_of("?#") != std::string::npos) return "the address has a query or fragment";
    if (!https && !Http::IsLoopbackHost(Http::HostOf(url))) return "plain http is for this machine only; use https";
    return {};
}

}  // namespace

bool WebDavSavedGames::ReadPasswordFile(const std::string& path, std::string& password) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link. The checks
    // below use the open descriptor, so they describe the very file that is read, even if the path
    // is replaced meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Log::Warn("saved games: the WebDAV password file %s cannot be opened", path.c_str());
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPasswordFileBytes;
    if (ok && st.st_uid != ::geteuid()) {
        Log::Warn("saved games: the WebDAV password file %s belongs to another user; it is not used", path.c_str());
        ok = false;
    } else if (ok && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        Log::Warn("saved games: the WebDAV password file %s may be read by others (mode %03o, wanted 600); it is not used",
                  path.c_str(), static_cast<unsigned>(st.st_mode & 0777));
        ok = false;
    } else if (!ok) {
        Log::Warn("saved games: the WebDAV password file %s is not a small regular file", path.c_str());
    }
    std::string text;
    if (ok) {
        char buffer[kMaxPasswordFileBytes];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        std::fill(std::begin(buffer), std::end(buffer), '\0');
        // The loop ends with zero at end of file and a negative value on a read error, so a partly
        // read password is rejected.
        ok = n == 0;
    }
    ::close(fd);
    // One line; its line break is not part of the password.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Trailing breaks are already gone, so one found here lies inside the text: "abc\n" gives
    // "abc", while "abc\ndef" is refused.
    if (ok && text.find_first_of("\r\n") != std::string::npos) {
        Log::Warn("saved games: the WebDAV password file %s holds more than one line; it is not used", path.c_str());
        ok = false;
    }
    if (ok) password = std::move(text);
    std::fill(text.begin(), text.end(), '\0');
    return ok;
}

std::unique_ptr<SavedGames> WebDavSavedGames::Open(const SavedGamesConfig& c) {
    std::string url = c.url;
    const std::string problem = UrlProblem(url);
    bool usable = problem.empty();
    if (!usable) Log::Warn("saved games: WebDAV is not used: %s", problem.c_str());
    std::string password;
    // Without a user no password file is opened, and the password stays empty.
    if (usable && !c.user.empty()) {
        if (c.passwordFile.empty()) {
            Log::Warn("saved games: WebDAV user without a password file (savedGames.webdav.passwordFile)");
            usable = false;
        } else {
            usable = ReadPasswordFile(c.passwordFile, password);
        }
    }
    if (!url.empty() && url.back() != '/') url += '/';
    // The constructor is private, which rules out make_unique. A refused address is replaced by
    // "(none)", and that is what where() then returns; a password problem alone keeps the address.
    return std::unique_ptr<SavedGames>(new WebDavSavedGames(problem.empty() ? url : std::string("(none)"), c.user,
                                                            std::move(password), usable));
}

WebDavSavedGames::WebDavSavedGames(std::string url, std::string user, std::string password, bool usable)
    : url_(std::move(url)), user_(std::move(user)), password_(std::move(password)), usable_(usable) {}

std::string WebDavSavedGames::UrlOf(const std::string& name) const { return url_ + name; }

HttpSend WebDavSavedGames::Send(const char* method) const {
    HttpSend s;
    s.method = method;
    s.user = user_;
    s.password = password_;
    return s;
}

// Wraps the result so that the caller's completion runs from Poll, not from inside the request's
// callback. An empty completion is allowed.
void WebDavSavedGames::Finish(Done done, Status status, std::string data) {
    pending_.push_back([done = std::move(done), status, data = std::move(data)] {
        if (done) done(status, data);
    });
}

void WebDavSavedGames::SignIn(std::function<void(bool)> done) {
    // The settings are the sign-in: the first read or write tells whether the server agrees.
    const bool ok = usable_;
    // signedIn_ changes when Poll runs this entry, so signedIn() and the callback agree.
    pending_.push_back([this, ok, done = std::move(done)] {
        signedIn_ = ok;
        if (done) done(ok);
    });
}

void WebDavSavedGames::Read(const std::string& name, Done done) {
    request_ = Http::Request(UrlOf(name), Send("GET"), kMaxBytes, [this, done](const HttpRequest& r) {
        if (r.result == HttpRequest::Result::Success) Finish(done, Status::Success, r.body);
        else Finish(done, Status::Failed);
    });
}

void WebDavSavedGames::Write(const std::string& name, const std::string& data, Done done) {
    HttpSend put = Send("PUT");
    put.body = data;
    put.headers = {{"Content-Type", "text/plain; charset=us-ascii"}};
    const std::string target = UrlOf(name), fresh = UrlOf(name + ".new"), previous = UrlOf(name + ".previous");
    // For "a" the order is PUT a.new, MOVE a to a.previous, MOVE a.new to a. A failed PUT ends the
    // chain before any request touches "a". Each step stores its handle in request_, so busy() and
    // CancelAll follow the step under way.
    request_ = Http::Request(fresh, put, kMaxBytes, [this, done, target, fresh, previous](const HttpRequest& r) {
        if (r.result != HttpRequest::Result::Success) return Finish(done, Status::Failed);
        HttpSend keep = Send("MOVE");
        // Overwrite "T" lets the move replace the copy kept by an earlier write.
        keep.headers = {{"Destination", previous}, {"Overwrite", "T"}};
        request_ = Http::Request(target, keep, kMaxBytes, [this, done, target, fresh](const HttpRequest& r2) {
            // No copy yet is no failure: there is nothing to keep.
            if (r2.result != HttpRequest::Result::Success && r2.status != 404) return Finish(done, Status::Failed);
            HttpSend place = Send("MOVE");
            place.headers = {{"Destination", target}, {"Overwrite", "T"}};
            request_ = Http::Request(fresh, place, kMaxBytes, [this, done](const HttpRequest& r3) {
                Finish(done, r3.result == HttpRequest::Result::Success ? Status::Success : Status::Failed);
            });
        });
    });
}

void WebDavSavedGames::Poll() {
    std::vector<std::function<void()>> due = std::move(pending_);
    // A moved-from vector has no promised content, so it is emptied explicitly. Completions may
    // queue new work here while the loop walks its own list.
    pending_.clear();
    for (auto& f : due) f();
}

void WebDavSavedGames::CancelAll() {
    request_.Cancel();
    // Queued completions are dropped without being called.
    pending_.clear();
}

}  // namespace eng::desktop
