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

// Not FS.syncfs(false): that first reads what IndexedDB holds and writes a task or two later,
// which a page closed right after a flush never reaches. This issues the whole write in the task
// of the flush, as one transaction in IDBFS's own format: every file of the folder put, and what
// is gone from the folder deleted.
EM_JS(void, korvun_store_write_back, (const char* folderPtr), {
    const folder = UTF8ToString(folderPtr);
    const done = (err) => {
        if (err) console.warn("korvun: writing the saves to IndexedDB: " + err);
        _korvun_store_synced(err ? 1 : 0);
    };
    let mount;
    try {
        mount = FS.lookupPath(folder).node.mount;
    } catch (e) {
        return done(e);
    }
    IDBFS.getLocalSet(mount, (localError, local) => {
        if (localError) return done(localError);
        IDBFS.getDB(mount.mountpoint, (dbError, db) => {
            if (dbError) return done(dbError);
            let tx;
            try {
                tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
            } catch (e) {
                return done(e);
            }
            tx.oncomplete = () => done(null);
            tx.onabort = () => done(tx.error || "the transaction was aborted");
            const store = tx.objectStore(IDBFS.DB_STORE_NAME);
            for (const path of Object.keys(local.entries)) {
                IDBFS.loadLocalEntry(path, (entryError, entry) => {
                    if (!entryError) store.put(entry, path);
                });
            }
            const keys = store.getAllKeys();
            keys.onsuccess = () => {
                for (const key of keys.result) {
                    if (!(key in local.entries)) store.delete(key);
                }
            };
        });
    });
});

}  // namespace

void StoreSync::Load(const std::string& folder, std::function<void(bool ok)> loaded) {
    folder_ = folder;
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
    korvun_store_write_back(folder_.c_str());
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
