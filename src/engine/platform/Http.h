#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One web request. It finishes on a later frame, in Http::Poll; the game never blocks on it.
struct HttpRequest {
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };
    std::string url;
    Result result = Result::InProgress;
    long status = 0;     // HTTP status once a response arrived
    std::string body;    // at most the request's byte cap
    std::string error;   // why it failed, for the log
    bool done() const { return result != Result::InProgress; }
};

// What a request sends besides its address: a GET sends nothing. The password goes to the
// server by basic authentication only and never into the log, an address or an error.
struct HttpSend {
    std::string method = "GET";  // GET, PUT, MOVE or DELETE
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string user;
    std::string password;
};

// Owns one request. Destroying the handle (or Cancel) ends the transfer and drops its
// completion, so a completion never runs after whatever holds the handle is gone.
class HttpHandle {
public:
    HttpHandle() = default;
    HttpHandle(HttpHandle&& other) noexcept;
    HttpHandle& operator=(HttpHandle&& other) noexcept;
    HttpHandle(const HttpHandle&) = delete;
    HttpHandle& operator=(const HttpHandle&) = delete;
    ~HttpHandle();

    explicit operator bool() const { return request_ != nullptr; }
    bool done() const { return request_ && request_->done(); }
    const HttpRequest& operator*() const { return *request_; }
    const HttpRequest* operator->() const { return request_.get(); }
    // Ends the request now; unless it had finished it reads as a cancelled ConnectionError.
    void Cancel();

private:
    friend class Http;
    HttpHandle(uint64_t id, std::shared_ptr<HttpRequest> request) : id_(id), request_(std::move(request)) {}
    uint64_t id_ = 0;
    std::shared_ptr<HttpRequest> request_;
};

// Web requests: http and https only, polled once per frame on the main thread. The platform's
// transport moves the bytes; without one every request fails.
class Http {
public:
    using Completion = std::function<void(const HttpRequest&)>;
    static constexpr size_t kFeedMaxBytes = 256 * 1024;         // a text feed or marker file
    static constexpr size_t kPictureMaxBytes = 2 * 1024 * 1024;  // a PNG picture
    // Starts a GET; the completion runs once, from a later Poll, also when the address is empty or
    // refused (ConnectionError), as long as the handle lives. maxBytes caps the body: a longer
    // answer fails.
    [[nodiscard]] static HttpHandle Get(const std::string& url, size_t maxBytes, Completion completion);
    // The same with a method, a body, headers or a user: refused (as a ConnectionError) for
    // another method, a header with line breaks, or a user over plain http to a host that is
    // not this machine.
    [[nodiscard]] static HttpHandle Request(const std::string& url, const HttpSend& send, size_t maxBytes,
                                            Completion completion);
    // 127.0.0.1, ::1 or localhost: the only hosts a password may go to over plain http.
    static bool IsLoopbackHost(const std::string& host);
    // The host of an http(s) address, without user, password, port, path or query.
    static std::string HostOf(const std::string& url);
    // Advances the transfers and runs the completions of the finished ones.
    static void Poll();
    // Drops every transfer without calling its completion (scene teardown, tests); a request still
    // held elsewhere ends as a ConnectionError, so nobody waits on it for ever.
    static void CancelAll();
    // Requests started and not yet finished or cancelled.
    static size_t ActiveCount();

private:
    friend class HttpHandle;
    static void Cancel(uint64_t id);
};

}  // namespace eng
