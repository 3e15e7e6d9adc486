#include "platform/web/StoreSync.h"

#include <emscripten.h>

#include <utility>

#include "engine/platform/Log.h"

namespace eng::web {

namespace {

EM_JS(void, korvun_store_mount, (const char* folderPtr), {
    const folder = UTF8ToString(folderPtr);
    try {
        FS.mkdir(folder);
    } catch (e) {
        // already there
    }
    try {
        FS.mount(IDBFS, {}, folder);
    } catch (e) {
        console.warn("korvun: cannot mount IndexedDB on " + folder + ": " + e);
        _korvun_store_loaded(1);
        return;
    }
    FS.syncfs(true, (err) => {
        if (err) console.warn("korvun: reading the saves from IndexedDB: " + err);
        _korvun_store_loaded(err ? 1 : 0);
    });
});

EM_JS(void, korvun_store_write_back, (), {
    FS.syncfs(false, (err) => {
        if (err) console.warn("korvun: writing the saves to IndexedDB: " + err);
        _korvun_store_synced(err ? 1 : 0);
    });
});

}  // namespace

void StoreSync::Load(const std::string& folder, std::function<void(bool ok)> loaded) {
    loaded_ = std::move(loaded);
    korvun_store_mount(folder.c_str());
}

void StoreSync::OnLoaded(int error) {
    mounted_ = error == 0;
    if (!mounted_) Log::Error("prefs: IndexedDB is not available; progress lasts only until the page closes");
    if (auto done = std::exchange(loaded_, nullptr)) done(mounted_);
}

void StoreSync::Request() {
    if (!mounted_) return;
    if (syncing_) {
        queued_ = true;
        return;
    }
    Start();
}

void StoreSync::Start() {
    syncing_ = true;
    queued_ = false;
    korvun_store_write_back();
}

void StoreSync::OnSynced(int error) {
    syncing_ = false;
    if (error) Log::Warn("prefs: writing to IndexedDB failed; trying again with the next flush");
    else ++completed_;
    // What was flushed during the write goes in one more.
    if (queued_) Start();
}

}  // namespace eng::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void korvun_store_loaded(int error) { eng::web::StoreSync::OnLoaded(error); }
EMSCRIPTEN_KEEPALIVE void korvun_store_synced(int error) { eng::web::StoreSync::OnSynced(error); }
}
