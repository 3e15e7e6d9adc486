#include "platform/desktop/CurlTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/platform/Log.h"

#ifndef KORVUN_VERSION
#define KORVUN_VERSION "0"
#endif

namespace eng::desktop {

namespace {
CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// libcurl's functions, looked up in the library when the first request is made: it and its TLS
// libraries stay out of the process until the game goes online.
struct CurlApi {
    CURLcode (*global_init)(long);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    const char* (*multi_strerror)(CURLMcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};
CurlApi api{};

// Fills `api` from the library; false (with the reason) when it or one of its functions is
// missing. Once loaded it stays for the life of the process (its TLS libraries clean up at exit).
bool LoadCurl(const std::string& library, void*& handle, std::string& why) {
    CurlApi found{};
    handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = dlerror();
        why = e ? e : "cannot be opened";
        return false;
    }
    bool ok = true;
    auto get = [&](auto CurlApi::*fn, const char* name) {
        void* sym = dlsym(handle, name);
        if (sym == nullptr && ok) {
            why = std::string("no ") + name;
            ok = false;
        }
        found.*fn = reinterpret_cast<std::remove_reference_t<decltype(found.*fn)>>(sym);
    };
    get(&CurlApi::global_init, "curl_global_init");
    get(&CurlApi::global_cleanup, "curl_global_cleanup");
    get(&CurlApi::easy_init, "curl_easy_init");
    get(&CurlApi::easy_setopt, "curl_easy_setopt");
    get(&CurlApi::easy_getinfo, "curl_easy_getinfo");
    get(&CurlApi::easy_cleanup, "curl_easy_cleanup");
    get(&CurlApi::easy_strerror, "curl_easy_strerror");
    get(&CurlApi::multi_init, "curl_multi_init");
    get(&CurlApi::multi_cleanup, "curl_multi_cleanup");
    get(&CurlApi::multi_add_handle, "curl_multi_add_handle");
    get(&CurlApi::multi_remove_handle, "curl_multi_remove_handle");
    get(&CurlApi::multi_perform, "curl_multi_perform");
    get(&CurlApi::multi_info_read, "curl_multi_info_read");
    get(&CurlApi::multi_strerror, "curl_multi_strerror");
    get(&CurlApi::slist_append, "curl_slist_append");
    get(&CurlApi::slist_free_all, "curl_slist_free_all");
    if (!ok) {
        dlclose(handle);
        handle = nullptr;
        return false;
    }
    api = found;
    return true;
}
}  // namespace

struct CurlTransport::Transfer {
    uint64_t id = 0;
    std::string url;
    std::string body;
    size_t maxBytes = 0;
    bool overCap = false;
    HttpSend send;                // kept while libcurl reads the body and the strings
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    size_t n = size * count;
    if (n > t->maxBytes - t->body.size()) {
        t->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

CURL* MakeEasy(CurlTransport::Transfer& t) {
    CURL* easy = api.easy_init();
    if (easy == nullptr) return nullptr;
    static const std::string userAgent = std::string("SagaOfKorvun/") + KORVUN_VERSION;
    bool ok = true;
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(api.easy_setopt(easy, CURLOPT_URL, t.url.c_str()));
    set(api.easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&t)));
    set(api.easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText));
    set(api.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    const CurlTransport::Limits& limits = CurlTransport::limits;
    set(api.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, limits.redirectProtocols));
    set(api.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(api.easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects));
    set(api.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds));
    set(api.easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds));
    set(api.easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()));
    set(api.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
    set(api.easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&t)));
    // A declared length over the cap stops the transfer before any body arrives.
    set(api.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)));
    // Compressed answers are welcome; the cap counts the unpacked bytes.
    set(api.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(api.easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
    const HttpSend& send = t.send;
    if (send.method != "GET") set(api.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, send.method.c_str()));
    if (!send.body.empty() || send.method == "PUT") {
        set(api.easy_setopt(easy, CURLOPT_POSTFIELDS, send.body.data()));
        set(api.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(send.body.size())));
        // Follows a redirect with the same method and body (a PUT stays a PUT).
        set(api.easy_setopt(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL)));
    }
    for (const auto& [name, value] : send.headers) {
        const std::string line = name + ": " + value;
        curl_slist* more = api.slist_append(t.headers, line.c_str());
        if (more == nullptr) ok = false;
        else t.headers = more;
    }
    if (!send.body.empty() || send.method == "PUT") {
        // libcurl would name the body a form otherwise.
        bool typed = false;
        for (const auto& h : send.headers) typed = typed || h.first == "Content-Type";
        if (!typed) {
            curl_slist* more = api.slist_append(t.headers, "Content-Type: application/octet-stream");
            if (more == nullptr) ok = false;
            else t.headers = more;
        }
    }
    if (t.headers != nullptr) set(api.easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers));
    if (!send.user.empty()) {
        // Sent to the first host only: a redirect elsewhere goes without it.
        set(api.easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)));
        set(api.easy_setopt(easy, CURLOPT_USERNAME, send.user.c_str()));
        set(api.easy_setopt(easy, CURLOPT_PASSWORD, send.password.c_str()));
        set(api.easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L));
    }
    if (!ok) {
        api.easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

// The outcome of a transfer libcurl has finished with.
HttpTransport::Outcome Finish(CurlTransport::Transfer& t, CURLcode code) {
    HttpTransport::Outcome o;
    o.id = t.id;
    long status = 0;
    api.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    o.status = status;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        o.result = HttpRequest::Result::ProtocolError;
        o.error = "answer over " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        o.result = HttpRequest::Result::ConnectionError;
        o.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(api.easy_strerror(code));
    } else if (status >= 400) {
        o.result = HttpRequest::Result::ProtocolError;
        o.error = "HTTP status " + std::to_string(status);
    } else {
        o.result = HttpRequest::Result::Success;
        o.body = std::move(t.body);
    }
    return o;
}

}  // namespace

CurlTransport::CurlTransport(std::string library) : library_(std::move(library)) {}

CurlTransport::~CurlTransport() {
    for (auto& t : active_) Drop(*t);
    active_.clear();
    if (curlReady_) {
        api.multi_cleanup(Multi(multi_));
        api.global_cleanup();
    }
}

bool CurlTransport::EnsureCurl() {
    if (curlReady_) return true;
    if (curlFailed_) return false;
    std::string why;
    if (!LoadCurl(library_, handle_, why)) {
        Log::Error("http: cannot load %s (%s); web requests are off", library_.c_str(), why.c_str());
        curlFailed_ = true;
        return false;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("http: libcurl did not initialise; web requests are off");
        curlFailed_ = true;
        return false;
    }
    multi_ = api.multi_init();
    if (multi_ == nullptr) {
        Log::Error("http: no libcurl multi handle; web requests are off");
        api.global_cleanup();
        curlFailed_ = true;
        return false;
    }
    curlReady_ = true;
    return true;
}

void CurlTransport::Drop(Transfer& t) {
    if (t.easy != nullptr) {
        api.multi_remove_handle(Multi(multi_), t.easy);
        api.easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers != nullptr) {
        api.slist_free_all(t.headers);
        t.headers = nullptr;
    }
    // The password does not outlive its transfer in this memory.
    std::fill(t.send.password.begin(), t.send.password.end(), '\0');
}

bool CurlTransport::Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) {
    return StartRequest(id, url, HttpSend{}, maxBytes, why);
}

bool CurlTransport::StartRequest(uint64_t id, const std::string& url, const HttpSend& send, size_t maxBytes,
                                 std::string& why) {
    if (!EnsureCurl()) {
        why = "web requests are off";
        return false;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = url;
    t->maxBytes = maxBytes;
    t->send = send;
    t->easy = MakeEasy(*t);
    if (t->easy == nullptr) {
        Drop(*t);
        why = "libcurl refused the request settings";
        return false;
    }
    if (api.multi_add_handle(Multi(multi_), t->easy) != CURLM_OK) {
        api.easy_cleanup(t->easy);
        t->easy = nullptr;
        Drop(*t);
        why = "libcurl refused the transfer";
        return false;
    }
    active_.push_back(std::move(t));
    return true;
}

void CurlTransport::Poll(std::vector<Outcome>& finished) {
    if (!curlReady_ || active_.empty()) return;
    int running = 0;
    CURLMcode mc = api.multi_perform(Multi(multi_), &running);
    if (mc != CURLM_OK) Log::Warn("http: curl_multi_perform: %s", api.multi_strerror(mc));
    int left = 0;
    while (CURLMsg* msg = api.multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == active_.end()) continue;
        finished.push_back(Finish(**it, code));
        Drop(**it);
        active_.erase(it);
    }
}

void CurlTransport::Cancel(uint64_t id) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->id == id; });
    if (it == active_.end()) return;
    Drop(**it);
    active_.erase(it);
}

}  // namespace eng::desktop
