/*
 * Runs HTTP transfers side by side on one libcurl multi handle. StartRequest copies the request
 * into a Transfer, lets MakeEasy configure an easy handle for it and adds that to the multi
 * handle; Poll then moves all transfers forward and turns each one that ended into an Outcome.
 * Transfers advance only inside Poll, so it has to be called again and again. active_ owns a
 * transfer from a successful start until Poll or Cancel drops it. A start that fails answers
 * through its return value and `why`, and a cancelled transfer gives no outcome at all.
 */
#include "platform/desktop/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/platform/Log.h"

#ifndef KORVUN_VERSION
#define KORVUN_VERSION "0"
#endif

namespace eng::desktop {

namespace {
// The class holds the handle as void*, so its header does without curl's; this puts the type back.
CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }
}  // namespace

// libcurl keeps raw pointers into this object, so it must not move while `easy` exists. active_
// holds it by unique_ptr, so growing or erasing that vector leaves its address alone.
struct CurlTransport::Transfer {
    uint64_t id = 0;
    std::string url;
    std::string body;
    size_t maxBytes = 0;
    // Set when OnBody refuses a chunk. Finish needs it, because libcurl reports that abort as a
    // mere write error.
    bool overCap = false;
    HttpSend send;                // kept while libcurl reads the body and the strings
    // libcurl does not copy the list, so it is freed only after the easy handle.
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    size_t n = size * count;
    // Written as a subtraction so that a huge n cannot overflow a sum; the body never exceeds
    // maxBytes, so the right side cannot wrap. With a cap of 10 and 8 bytes held, a chunk of 2 is
    // taken and one of 3 is refused.
    if (n > t->maxBytes - t->body.size()) {
        t->overCap = true;
        return 0;  // anything but n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// Gives back a fully configured handle, or null when any option or header was refused. Headers
// already appended stay in t.headers on failure, so the caller still has to Drop the transfer.
CURL* MakeEasy(CurlTransport::Transfer& t) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    static const std::string userAgent = std::string("SagaOfKorvun/") + KORVUN_VERSION;
    bool ok = true;
    // One refused option keeps ok false; later successes cannot raise it again.
    auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&t)));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    // Read anew for each transfer, so a changed limit applies to later starts and not to running
    // ones.
    const CurlTransport::Limits& limits = CurlTransport::limits;
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, limits.redirectProtocols));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&t)));
    // A declared length over the cap stops the transfer before any body arrives.
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)));
    // Compressed answers are welcome; the cap counts the unpacked bytes.
    set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(easy, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
    const HttpSend& send = t.send;
    // Setting POSTFIELDS makes libcurl send POST; the custom name replaces that verb, so a PUT
    // with a body goes out as PUT.
    if (send.method != "GET") set(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, send.method.c_str()));
    // A PUT with an empty body comes here too and is sent with length 0. POSTFIELDS keeps the
    // pointer without copying, so send.body must stay unchanged until the transfer ends.
    if (!send.body.empty() || send.method == "PUT") {
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, send.body.data()));
        set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(send.body.size())));
        // Follows a redirect with the same method and body (a PUT stays a PUT).
        set(curl_easy_setopt(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL)));
    }
    for (const auto& [name, value] : send.headers) {
        const std::string line = name + ": " + value;
        // A failed append returns null and leaves the old list intact; storing that null would
        // lose the list and leak it.
        curl_slist* more = curl_slist_append(t.headers, line.c_str());
        if (more == nullptr) ok = false;
        else t.headers = more;
    }
    if (!send.body.empty() || send.method == "PUT") {
        // libcurl would name the body a form otherwise.
        bool typed = false;
        for (const auto& h : send.headers) typed = typed || h.first == "Content-Type";
        if (!typed) {
            curl_slist* more = curl_slist_append(t.headers, "Content-Type: application/octet-stream");
            if (more == nullptr) ok = false;
            else t.headers = more;
        }
    }
    if (t.headers != nullptr) set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers));
    if (!send.user.empty()) {
        // Sent to the first host only: a redirect elsewhere goes without it.
        set(curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)));
        set(curl_easy_setopt(easy, CURLOPT_USERNAME, send.user.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_PASSWORD, send.password.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L));
    }
    if (!ok) {
        curl_easy_cleanup(easy);
        return nullptr;
    }
    return easy;
}

// The outcome of a transfer libcurl has finished with.
HttpTransport::Outcome Finish(CurlTransport::Transfer& t, CURLcode code) {
    // Has to run before Drop: it queries the easy handle and moves the body out of the transfer.
    // The status is 0 when no response came.
    HttpTransport::Outcome o;
    o.id = t.id;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    o.status = status;
    // Tested before the general failure, since going over the cap also arrives as an error code
    // and would otherwise count as a ConnectionError.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        o.result = HttpRequest::Result::ProtocolError;
        o.error = "answer over " + std::to_string(t.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        o.result = HttpRequest::Result::ConnectionError;
        // libcurl does not fill the buffer for every error, so the generic text for the code
        // stands in.
        o.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        // The server answered, but with a refusal such as 404; the body is left out of the
        // outcome.
        o.result = HttpRequest::Result::ProtocolError;
        o.error = "HTTP status " + std::to_string(status);
    } else {
        o.result = HttpRequest::Result::Success;
        o.body = std::move(t.body);
    }
    return o;
}

}  // namespace

CurlTransport::CurlTransport() = default;

// The easy handles must leave the multi handle before it is cleaned up, and the global cleanup
// comes last.
CurlTransport::~CurlTransport() {
    for (auto& t : active_) Drop(*t);
    active_.clear();
    if (curlReady_) {
        curl_multi_cleanup(Multi(multi_));
        curl_global_cleanup();
    }
}

// Sets libcurl up on first use. A failure is remembered in curlFailed_, so it is logged once and
// later requests are turned away without another try.
bool CurlTransport::EnsureCurl() {
    if (curlReady_) return true;
    if (curlFailed_) return false;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("http: libcurl did not initialise; web requests are off");
        curlFailed_ = true;
        return false;
    }
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        Log::Error("http: no libcurl multi handle; web requests are off");
        // Undone here because the destructor cleans up only when curlReady_ is set.
        curl_global_cleanup();
        curlFailed_ = true;
        return false;
    }
    curlReady_ = true;
    return true;
}

// Releases the libcurl side of a transfer: out of the multi handle first, then the easy handle,
// then the headers it pointed to. The entry in active_ stays, so callers erase it themselves
// afterwards.
void CurlTransport::Drop(Transfer& t) {
    if (t.easy != nullptr) {
        curl_multi_remove_handle(Multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers != nullptr) {
        curl_slist_free_all(t.headers);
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
    // Copied before MakeEasy, which gives libcurl pointers into this copy and not into the
    // caller's object.
    t->send = send;
    t->easy = MakeEasy(*t);
    if (t->easy == nullptr) {
        Drop(*t);
        why = "libcurl refused the request settings";
        return false;
    }
    if (curl_multi_add_handle(Multi(multi_), t->easy) != CURLM_OK) {
        // This handle never joined the multi handle, so it is cleaned up here; with easy null,
        // Drop skips the removal and sees to the rest.
        curl_easy_cleanup(t->easy);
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
    CURLMcode mc = curl_multi_perform(Multi(multi_), &running);
    // Only logged: transfers that did finish are still collected below.
    if (mc != CURLM_OK) Log::Warn("http: curl_multi_perform: %s", curl_multi_strerror(mc));
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied out first, because the message is no longer valid once Drop
        // removes the handle.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == active_.end()) continue;
        finished.push_back(Finish(**it, code));
        Drop(**it);
        active_.erase(it);
    }
}

// An id that is unknown or already finished is ignored.
void CurlTransport::Cancel(uint64_t id) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->id == id; });
    if (it == active_.end()) return;
    Drop(**it);
    active_.erase(it);
}

}  // namespace eng::desktop
