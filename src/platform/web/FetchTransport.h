#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace eng::web {

// Web requests through the browser's fetch, with the desktop's limits: redirects must end on
// https, the body is counted as it streams in and the transfer aborted past the cap, 10 s until
// the answer's headers (the browser does not tell connecting apart) and 30 s in all. The
// browser follows redirects itself (at most 20 by its own rule), so only where they end can be
// checked. Cookies and the referrer are never sent.
class FetchTransport final : public HttpTransport {
public:
    FetchTransport();
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    bool Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) override;
    void Poll(std::vector<Outcome>& finished) override;
    void Cancel(uint64_t id) override;

    // From the page's script: room for a finished body, then how the transfer ended.
    char* BodyBuffer(uint64_t id, size_t bytes);
    void Finished(uint64_t id, int how, long status);

private:
    struct Transfer {
        size_t maxBytes = 0;
        std::string body;
    };
    std::map<uint64_t, Transfer> active_;
    std::vector<Outcome> finished_;
};

}  // namespace eng::web
