#pragma once
#include <memory>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace eng::desktop {

// Web requests through libcurl's multi interface, polled from the frame loop. libcurl is set
// up on the first real request only, so runs that never go online never touch it.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) override;
    bool StartRequest(uint64_t id, const std::string& url, const HttpSend& send, size_t maxBytes,
                      std::string& why) override;
    void Poll(std::vector<Outcome>& finished) override;
    void Cancel(uint64_t id) override;

    struct Transfer;

    // What every transfer is held to. Tests against the loopback shorten the time-out and let
    // redirects go to plain http, which is all the loopback speaks.
    struct Limits {
        long connectTimeoutSeconds = 10;
        long totalTimeoutSeconds = 30;
        long maxRedirects = 5;
        const char* redirectProtocols = "https";
    };
    static Limits limits;

private:
    bool EnsureCurl();
    void Drop(Transfer& t);

    bool curlReady_ = false;
    bool curlFailed_ = false;
    void* multi_ = nullptr;  // CURLM
    std::vector<std::unique_ptr<Transfer>> active_;
};

inline CurlTransport::Limits CurlTransport::limits;

}  // namespace eng::desktop
