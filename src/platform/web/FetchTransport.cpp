/*
 * Each transfer lives twice under one id: as an entry in the script's map, with its abort
 * controller and timer, and as a Transfer in active_. Start creates both. When the script ends a
 * transfer, it first asks BodyBuffer for room and copies any body in, then calls Finished, which
 * turns the ending into an Outcome queued until Poll hands it over. The exported C functions at
 * the bottom reach the C++ object through the current pointer.
 */
#include "platform/web/FetchTransport.h"

#include <emscripten.h>

#include <utility>

namespace eng::web {

namespace {

// Finished spells both limits out in its error texts, so change them together.
constexpr int kHeadersTimeoutMs = 10'000;
constexpr int kTotalTimeoutMs = 30'000;

// How a transfer ended, as the script reports it.
enum How : int {
    // The script passes these values as bare numbers, so both sides must agree.
    kOk = 0,
    kNetwork = 1,         // refused, offline, blocked by CORS or mixed content
    kHeadersTimeout = 2,
    kTotalTimeout = 3,
    kOverCap = 4,
    kInsecureRedirect = 5,
};

// The transport built last; script callbacks carry only an id and find their object here.
FetchTransport* current = nullptr;

// The ids are small counters, exact in a double.
EM_JS(void, korvun_fetch_start, (double id, const char* urlPtr, double maxBytes, int headersMs, int totalMs), {
    const url = UTF8ToString(urlPtr);
    const transfers = Module.korvunFetches || (Module.korvunFetches = new Map());
    const controller = new AbortController();
    const entry = { controller: controller, timer: 0, how: 1 };
    transfers.set(id, entry);
    const finish = (how, status, bytes) => {
        if (transfers.get(id) !== entry) return;  // cancelled, or already ended
        transfers.delete(id);
        clearTimeout(entry.timer);
        if (bytes && bytes.length) {
            // Called before HEAPU8 is read, because resizing the string may grow the wasm memory
            // and replace that view.
            const ptr = _korvun_fetch_body(id, bytes.length);
            if (ptr) HEAPU8.set(bytes, ptr);
        }
        _korvun_fetch_finished(id, how, status);
    };
    const stop = (how) => {
        entry.how = how;
        controller.abort();
    };
    entry.timer = setTimeout(() => stop(2), headersMs);
    const started = performance.now();
    fetch(url, { method: "GET", redirect: "follow", credentials: "omit", referrerPolicy: "no-referrer",
                 cache: "no-store", signal: controller.signal })
        .then(async (response) => {
            clearTimeout(entry.timer);
            entry.timer = setTimeout(() => stop(3), Math.max(0, totalMs - (performance.now() - started)));
            if (response.redirected && new URL(response.url).protocol !== "https:") {
                // finish removes the entry at once, so the rejection that the abort causes later
                // finds nothing to report.
                stop(5);
                return finish(5, 0, null);
            }
            // A refusal is told by its status, whatever its page weighs.
            if (response.status >= 400) {
                finish(0, response.status, null);
                controller.abort();
                return;
            }
            const declared = Number(response.headers.get("Content-Length"));
            if (declared > maxBytes) {
                stop(4);
                return finish(4, response.status, null);
            }
            const chunks = [];
            let size = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const part = await reader.read();
                    if (part.done) break;
                    size += part.value.length;
                    // With a cap of 1000, two chunks of 600 make 1200 and stop here, before the
                    // second is kept.
                    if (size > maxBytes) {
                        stop(4);
                        return finish(4, response.status, null);
                    }
                    chunks.push(part.value);
                }
            }
            const body = new Uint8Array(size);
            let at = 0;
            for (const c of chunks) {
                body.set(c, at);
                at += c.length;
            }
            finish(0, response.status, body);
        })
        .catch(() => finish(entry.how, 0, null));
});

// The entry goes before the abort, so the fetch's rejection reports nothing.
EM_JS(void, korvun_fetch_cancel, (double id), {
    const transfers = Module.korvunFetches;
    const entry = transfers && transfers.get(id);
    if (!entry) return;
    transfers.delete(id);
    clearTimeout(entry.timer);
    entry.controller.abort();
});

}  // namespace

FetchTransport::FetchTransport() { current = this; }

FetchTransport::~FetchTransport() {
    // Stops the script from calling back later with ids whose transport is gone.
    for (const auto& [id, t] : active_) korvun_fetch_cancel(static_cast<double>(id));
    // A newer transport may have taken the pointer over; then it stays.
    if (current == this) current = nullptr;
}

bool FetchTransport::Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) {
    // The script reads the address up to the first nul and would fetch a shortened one.
    if (url.find('\0') != std::string::npos) {
        why = "the address holds a nul";
        return false;
    }
    // Must exist before the script reports, since BodyBuffer and Finished ignore unknown ids.
    active_[id] = Transfer{maxBytes, {}};
    korvun_fetch_start(static_cast<double>(id), url.c_str(), static_cast<double>(maxBytes), kHeadersTimeoutMs,
                       kTotalTimeoutMs);
    return true;
}

// Appends to the caller's list and empties the queue, so each outcome is delivered once.
void FetchTransport::Poll(std::vector<Outcome>& finished) {
    for (Outcome& o : finished_) finished.push_back(std::move(o));
    finished_.clear();
}

void FetchTransport::Cancel(uint64_t id) {
    if (active_.erase(id)) korvun_fetch_cancel(static_cast<double>(id));
    // An outcome that came in before the cancel is never reported either.
    std::erase_if(finished_, [id](const Outcome& o) { return o.id == id; });
}

char* FetchTransport::BodyBuffer(uint64_t id, size_t bytes) {
    auto it = active_.find(id);
    if (it == active_.end() || bytes > it->second.maxBytes) return nullptr;
    it->second.body.resize(bytes);
    // The pointer holds only until the body changes; the script fills it immediately.
    return it->second.body.data();
}

void FetchTransport::Finished(uint64_t id, int how, long status) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Outcome o;
    o.id = id;
    o.status = status;
    switch (how) {
        case kOk:
            // An HTTP refusal arrives as kOk, because the exchange itself worked; 404 becomes a
            // ProtocolError here.
            if (status >= 400) {
                o.result = HttpRequest::Result::ProtocolError;
                o.error = "HTTP status " + std::to_string(status);
            } else {
                o.result = HttpRequest::Result::Success;
                o.body = std::move(it->second.body);
            }
            break;
        case kOverCap:
            o.result = HttpRequest::Result::ProtocolError;
            o.error = "answer over " + std::to_string(it->second.maxBytes) + " bytes";
            break;
        case kHeadersTimeout: o.error = "no answer within 10 s"; break;
        case kTotalTimeout: o.error = "not finished within 30 s"; break;
        case kInsecureRedirect: o.error = "redirected to an address that is not https"; break;
        default: o.error = "the browser could not fetch it"; break;
    }
    // Erased only now, as the cases above still read the cap and move the body out through the
    // iterator.
    active_.erase(it);
    finished_.push_back(std::move(o));
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE char* korvun_fetch_body(double id, size_t bytes) {
    return eng::web::current ? eng::web::current->BodyBuffer(static_cast<uint64_t>(id), bytes) : nullptr;
}

EMSCRIPTEN_KEEPALIVE void korvun_fetch_finished(double id, int how, int status) {
    if (eng::web::current) eng::web::current->Finished(static_cast<uint64_t>(id), how, status);
}

}
