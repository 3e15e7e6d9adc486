#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace eng {

// What moves web requests over the wire. Http checks the address, keeps the requests and runs
// their completions; a transport only fetches, polled on the main thread, never blocking.
class HttpTransport {
public:
    struct Outcome {
        uint64_t id = 0;
        HttpRequest::Result result = HttpRequest::Result::ConnectionError;
        long status = 0;
        std::string body;  // empty unless Success
        std::string error;
    };

    virtual ~HttpTransport() = default;
    // Starts a GET of an address Http has checked; false (with why) when it cannot. The body is
    // capped at maxBytes: a longer answer ends as a ProtocolError.
    virtual bool Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) = 0;
    // A request that sends something (a method, body, headers, user), checked by Http. A
    // transport that only fetches refuses all but a plain GET.
    virtual bool StartRequest(uint64_t id, const std::string& url, const HttpSend& send, size_t maxBytes,
                              std::string& why) {
        if (send.method == "GET" && send.body.empty() && send.headers.empty() && send.user.empty())
            return Start(id, url, maxBytes, why);
        why = "this transport only fetches";
        return false;
    }
    // Moves the transfers on and appends the ones that ended.
    virtual void Poll(std::vector<Outcome>& finished) = 0;
    // Forgets a transfer; it is never reported.
    virtual void Cancel(uint64_t id) = 0;
};

}  // namespace eng
