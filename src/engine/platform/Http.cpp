#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/platform/Log.h"

#ifndef KORVUN_VERSION
#define KORVUN_VERSION "0"
#endif

namespace eng {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 30;
constexpr long kMaxRedirects = 5;

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    Http::Completion completion;
    std::string host;  // the only part of the address that goes to the log
    size_t maxBytes = 0;
    bool overCap = false;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

// One multi handle for the whole process; libcurl is set up on the first real request only, so
// runs that never go online never touch it.
struct Backend {
    bool curlReady = false;
    bool curlFailed = false;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> active;   // inside the multi handle
    std::vector<std::unique_ptr<Transfer>> refused;  // fail on the next poll, never seen by libcurl
    unsigned cancelCount = 0;
    bool polling = false;

    bool EnsureCurl() {
        if (curlReady) return true;
        if (curlFailed) return false;
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("http: libcurl did not initialise; web requests are off");
            curlFailed = true;
            return false;
        }
        multi = curl_multi_init();
        if (multi == nullptr) {
            Log::Error("http: no libcurl multi handle; web requests are off");
            curl_global_cleanup();
            curlFailed = true;
            return false;
        }
        curlReady = true;
        return true;
    }

    void Drop(Transfer& t) {
        if (t.easy == nullptr) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    ~Backend() {
        for (auto& t : active) Drop(*t);
        active.clear();
        if (curlReady) {
            curl_multi_cleanup(multi);
            curl_global_cleanup();
        }
    }
};

Backend& State() {
    static Backend backend;
    return backend;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// The host of an http(s) address, without user, password, port, path or query.
std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

// Why an address is refused before any transfer, or empty when it may be fetched.
std::string RefusalOf(const std::string& url, const std::string& host) {
    if (url.empty()) return "no address";
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return "not an http or https address";
    bool badChar = std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (badChar) return "address with spaces or control characters";
    if (host.empty()) return "address without a host";
    return {};
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string& body = t->request->body;
    if (n > t->maxBytes - body.size()) {
        t->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    body.append(data, n);
    return n;
}

CURL* MakeEasy(Transfer& t) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    static const std::string userAgent = std::string("SagaOfKorvun/") + KORVUN_VERSION;
    bool ok = true;
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, t.request->url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&t)));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTotalTimeoutSeconds));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&t)));
    // A declared length over the cap stops the transfer before any body arrives.
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)));
    // Compressed answers are welcome; the cap counts the unpacked bytes.
    set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
    if (!ok) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

// Fills in the outcome of a transfer libcurl has finished with.
void Finish(Transfer& t, CURLcode code) {
    HttpRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.result = HttpRequest::Result::ProtocolError;
        r.error = "answer over " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.result = HttpRequest::Result::ConnectionError;
        r.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        r.result = HttpRequest::Result::ProtocolError;
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.result = HttpRequest::Result::Success;
    }
    if (r.result != HttpRequest::Result::Success) r.body.clear();  // a failed answer is never used
}

void Report(const Transfer& t) {
    const HttpRequest& r = *t.request;
    if (r.result == HttpRequest::Result::Success) {
        Log::Info("http: %s answered %ld (%zu bytes)", t.host.c_str(), r.status, r.body.size());
    } else {
        Log::Warn("http: request to %s failed: %s", t.host.empty() ? "(no host)" : t.host.c_str(), r.error.c_str());
    }
}

}  // namespace

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, size_t maxBytes, Completion completion) {
    Backend& b = State();
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<HttpRequest>();
    t->request->url = url;
    t->completion = std::move(completion);
    t->maxBytes = maxBytes;
    t->host = HostOf(url);
    std::shared_ptr<HttpRequest> request = t->request;

    std::string refusal = RefusalOf(url, t->host);
    if (refusal.empty() && !b.EnsureCurl()) refusal = "web requests are off";
    if (refusal.empty()) {
        t->easy = MakeEasy(*t);
        if (t->easy == nullptr) {
            refusal = "libcurl refused the request settings";
        } else if (curl_multi_add_handle(b.multi, t->easy) != CURLM_OK) {
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
            refusal = "libcurl refused the transfer";
        }
    }
    if (!refusal.empty()) {
        t->request->error = refusal;
        b.refused.push_back(std::move(t));
    } else {
        b.active.push_back(std::move(t));
    }
    return request;
}

void Http::Poll() {
    Backend& b = State();
    if (b.polling) return;  // a completion that polls again would run completions out of order
    std::vector<std::unique_ptr<Transfer>> finished;
    finished.swap(b.refused);
    for (auto& t : finished) t->request->result = HttpRequest::Result::ConnectionError;

    if (b.curlReady && !b.active.empty()) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(b.multi, &running);
        if (mc != CURLM_OK) Log::Warn("http: curl_multi_perform: %s", curl_multi_strerror(mc));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(b.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(b.active.begin(), b.active.end(), [&](const auto& t) { return t->easy == easy; });
            if (it == b.active.end()) continue;
            Finish(**it, code);
            b.Drop(**it);
            finished.push_back(std::move(*it));
            b.active.erase(it);
        }
    }

    // Completions may start new requests; those go to the next poll. A CancelAll from inside a
    // completion drops the ones not yet reported too.
    b.polling = true;
    unsigned cancelsBefore = b.cancelCount;
    for (auto& t : finished) {
        if (b.cancelCount != cancelsBefore) break;
        Report(*t);
        if (t->completion) t->completion(*t->request);
    }
    b.polling = false;
}

void Http::CancelAll() {
    Backend& b = State();
    ++b.cancelCount;
    auto cancel = [&](std::vector<std::unique_ptr<Transfer>>& list) {
        for (auto& t : list) {
            b.Drop(*t);
            if (!t->request->done()) {
                t->request->result = HttpRequest::Result::ConnectionError;
                t->request->error = "cancelled";
                t->request->body.clear();
            }
        }
        list.clear();
    };
    cancel(b.active);
    cancel(b.refused);
}

}  // namespace eng
