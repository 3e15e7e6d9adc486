#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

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

// Web requests: http and https only, polled once per frame on the main thread.
class Http {
public:
    using Completion = std::function<void(const HttpRequest&)>;
    static constexpr size_t kFeedMaxBytes = 256 * 1024;         // a text feed or marker file
    static constexpr size_t kPictureMaxBytes = 2 * 1024 * 1024;  // a PNG picture
    // Starts a GET; the completion runs once, from a later Poll, also when the address is empty or
    // refused (ConnectionError). maxBytes caps the body: a longer answer fails.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, size_t maxBytes, Completion completion);
    // Advances the transfers and runs the completions of the finished ones.
    static void Poll();
    // Drops every transfer without calling its completion (scene teardown, tests); a request still
    // held elsewhere ends as a ConnectionError, so nobody waits on it for ever.
    static void CancelAll();
};

}  // namespace eng
