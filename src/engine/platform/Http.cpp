/*
 * Runs the life of a web request from the address check to its completion. Request checks the
 * address and what is sent, hands the transfer to the platform's transport and queues it in one
 * shared state; a refusal is queued too, so its caller also hears of it later. Poll takes refused
 * and ended requests off the queue, fills in their results and then runs their completions. A
 * handle cancels its request when destroyed, which works both on queued requests and on those Poll
 * is reporting. Nothing here takes a lock, so the calls belong on one thread.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/platform/HttpTransport.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {

struct Pending {
    uint64_t id = 0;
    std::shared_ptr<HttpRequest> request;
    Http::Completion completion;
    std::string host;  // the only part of the address that goes to the log
    bool refused = false;
    bool cancelled = false;
};

struct Requests {
    uint64_t nextId = 1;
    std::vector<Pending> active;     // with the transport, or refused and reported next poll
    std::vector<Pending> reporting;  // finished, completions being run by Poll
    unsigned cancelCount = 0;
    bool polling = false;
};

Requests& State() {
    static Requests requests;
    return requests;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

// Gives an empty string when an IPv6 bracket is left open, which RefusalOf treats as having no
// host. With an authority of user:pw@host:8080, the part up to the @ goes first and the cut at the
// colon then leaves host.
std::string Http::HostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last @ counts, so a password that contains one leaves nothing behind in the host, which
    // is logged.
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    // An IPv6 host has colons of its own, so it is cut at the bracket instead: [::1]:80 gives
    // [::1], with the brackets IsLoopbackHost expects.
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

// Whole names are compared, so a longer name that merely starts with localhost does not count, nor
// does another 127 address.
bool Http::IsLoopbackHost(const std::string& host) {
    std::string h = host;
    std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return h == "127.0.0.1" || h == "localhost" || h == "[::1]";
}

namespace {

// Why what a request sends is refused, or empty.
std::string SendRefusal(const std::string& url, const std::string& host, const HttpSend& send) {
    static const char* const kMethods[] = {"GET", "PUT", "MOVE", "DELETE"};
    if (std::none_of(std::begin(kMethods), std::end(kMethods), [&](const char* m) { return send.method == m; }))
        return "method " + send.method + " is not offered";
    // A line break inside a value would end the header early and let the rest be read as a further
    // header.
    auto clean = [](const std::string& s) {
        return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    };
    for (const auto& [name, value] : send.headers)
        if (name.empty() || !clean(name) || !clean(value) || name.find(':') != std::string::npos)
            return "a header with line breaks or without a name";
    if (!clean(send.user) || !clean(send.password)) return "a user or password with line breaks";
    if (!send.user.empty() && !StartsWithNoCase(url, "https://") && !Http::IsLoopbackHost(host))
        return "a password goes over https only (or to this machine)";
    return {};
}

// Why an address is refused before any transfer, or empty when it may be fetched.
std::string RefusalOf(const std::string& url, const std::string& host) {
    if (url.empty()) return "no address";
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return "not an http or https address";
    // Bytes above 0x7f pass. Without the cast they would be negative where char is signed and fall
    // under the 0x20 test.
    bool badChar = std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (badChar) return "address with spaces or control characters";
    if (host.empty()) return "address without a host";
    return {};
}

void Report(const Pending& p) {
    const HttpRequest& r = *p.request;
    if (r.result == HttpRequest::Result::Success) {
        Log::Info("http: %s answered %ld (%zu bytes)", p.host.c_str(), r.status, r.body.size());
    } else {
        Log::Warn("http: request to %s failed: %s", p.host.empty() ? "(no host)" : p.host.c_str(), r.error.c_str());
    }
}

// A finished request keeps its real result; one still in progress turns into an error, so done()
// becomes true for whoever still holds it.
void MarkCancelled(HttpRequest& r) {
    if (r.done()) return;
    r.result = HttpRequest::Result::ConnectionError;
    r.error = "cancelled";
    r.body.clear();
}

}  // namespace

// The source's id becomes 0, which no request has because ids start at 1, so its destructor
// cancels nothing.
HttpHandle::HttpHandle(HttpHandle&& other) noexcept
    : id_(std::exchange(other.id_, 0)), request_(std::move(other.request_)) {}

HttpHandle& HttpHandle::operator=(HttpHandle&& other) noexcept {
    if (this != &other) {
        // The request held so far must end before its id is overwritten, or this handle could no
        // longer cancel it.
        Cancel();
        id_ = std::exchange(other.id_, 0);
        request_ = std::move(other.request_);
    }
    return *this;
}

HttpHandle::~HttpHandle() { Cancel(); }

void HttpHandle::Cancel() {
    // The id is zeroed before the call, so a second Cancel does nothing. request_ stays, so the
    // outcome can still be read afterwards.
    if (id_ != 0) Http::Cancel(std::exchange(id_, 0));
}

HttpHandle Http::Get(const std::string& url, size_t maxBytes, Completion completion) {
    return Request(url, HttpSend{}, maxBytes, std::move(completion));
}

HttpHandle Http::Request(const std::string& url, const HttpSend& send, size_t maxBytes, Completion completion) {
    Requests& s = State();
    Pending p;
    p.id = s.nextId++;
    p.request = std::make_shared<HttpRequest>();
    p.request->url = url;
    p.completion = std::move(completion);
    p.host = Http::HostOf(url);

    std::string refusal = RefusalOf(url, p.host);
    if (refusal.empty()) refusal = SendRefusal(url, p.host, send);
    HttpTransport* transport = Platform::Current().http;
    if (refusal.empty() && !transport) refusal = "web requests are off";
    // The transport is reached only when every check above has passed; the fixed text fills in
    // when it refuses without saying why.
    if (refusal.empty() && !transport->StartRequest(p.id, url, send, maxBytes, refusal) && refusal.empty())
        refusal = "the transport refused it";
    if (!refusal.empty()) {
        // The result stays InProgress until Poll, so the caller has its handle before a refusal
        // shows, just as with a failed transfer.
        p.request->error = refusal;
        p.refused = true;
    }
    // Built before the move below, which leaves p.request null.
    HttpHandle handle(p.id, p.request);
    s.active.push_back(std::move(p));
    return handle;
}

void Http::Poll() {
    Requests& s = State();
    if (s.polling) return;  // a completion that polls again would run completions out of order
    std::vector<Pending> finished;
    // Refused requests leave first: the transport never took them, and when nothing else is queued
    // it need not be polled.
    for (auto it = s.active.begin(); it != s.active.end();) {
        if (it->refused) {
            it->request->result = HttpRequest::Result::ConnectionError;
            finished.push_back(std::move(*it));
            it = s.active.erase(it);
        } else {
            ++it;
        }
    }
    HttpTransport* transport = Platform::Current().http;
    if (transport && !s.active.empty()) {
        std::vector<HttpTransport::Outcome> outcomes;
        transport->Poll(outcomes);
        for (HttpTransport::Outcome& o : outcomes) {
            auto it = std::find_if(s.active.begin(), s.active.end(), [&](const Pending& p) { return p.id == o.id; });
            // An id with no queued entry was cancelled or has already ended, so its outcome is
            // dropped.
            if (it == s.active.end()) continue;
            HttpRequest& r = *it->request;
            r.status = o.status;
            r.error = std::move(o.error);
            r.body = o.result == HttpRequest::Result::Success ? std::move(o.body) : std::string();
            // An ended transfer reported as InProgress would leave done() false for ever, so it
            // counts as a connection error.
            r.result = o.result == HttpRequest::Result::InProgress ? HttpRequest::Result::ConnectionError : o.result;
            finished.push_back(std::move(*it));
            s.active.erase(it);
        }
    }
    if (finished.empty()) return;

    // Completions may start new requests; those go to the next poll. A completion may also end
    // other requests (their handles die with it): those are skipped. A CancelAll from inside a
    // completion drops the ones not yet reported too.
    s.polling = true;
    // Kept in the shared state so that Cancel and CancelAll can reach the entries waiting behind
    // the running completion.
    s.reporting = std::move(finished);
    const unsigned cancelsBefore = s.cancelCount;
    for (size_t i = 0; i < s.reporting.size() && s.cancelCount == cancelsBefore; ++i) {
        if (s.reporting[i].cancelled) continue;
        Report(s.reporting[i]);
        // Moved out first: the completion may destroy its own handle while it runs.
        Completion completion = std::move(s.reporting[i].completion);
        // A local owner keeps the reference passed to the completion valid even if its handle is
        // destroyed meanwhile.
        std::shared_ptr<HttpRequest> request = s.reporting[i].request;
        if (completion) completion(*request);
    }
    s.reporting.clear();
    s.polling = false;
}

void Http::Cancel(uint64_t id) {
    Requests& s = State();
    // Entries being reported are only marked, not erased, because Poll is walking this list by
    // index.
    for (Pending& p : s.reporting) {
        if (p.id != id) continue;
        p.cancelled = true;
        p.completion = nullptr;
    }
    auto it = std::find_if(s.active.begin(), s.active.end(), [&](const Pending& p) { return p.id == id; });
    if (it == s.active.end()) return;
    // The transport has no transfer for a refused request, so it is not told.
    if (HttpTransport* transport = Platform::Current().http; transport && !it->refused) transport->Cancel(id);
    MarkCancelled(*it->request);
    s.active.erase(it);
}

void Http::CancelAll() {
    Requests& s = State();
    // Poll compares this count before each completion and stops its loop once it has changed.
    ++s.cancelCount;
    HttpTransport* transport = Platform::Current().http;
    for (Pending& p : s.active) {
        if (!p.refused && transport) transport->Cancel(p.id);
        MarkCancelled(*p.request);
    }
    s.active.clear();
    for (Pending& p : s.reporting) {
        p.cancelled = true;
        p.completion = nullptr;
    }
}

// Includes refused requests until the next Poll, but not those whose completions are being run.
size_t Http::ActiveCount() { return State().active.size(); }

}  // namespace eng
