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
        // What IndexedDB holds now, so that a later write knows what to delete.
        IDBFS.getLocalSet(FS.lookupPath(folder).node.mount, (e, local) => {
            Module.korvunStoreWritten = local ? local.entries : {};
        });
        _korvun_store_loaded(err ? 1 : 0);
    });
});

// Not FS.syncfs(false): that first reads what IndexedDB holds and writes a task or two later,
// which a page closed right after a flush never reaches. This issues the whole write in the task
// of the flush and commits it at once, as one transaction in IDBFS's own format: every file of
// the folder put, and what the last write left there and the folder no longer has deleted.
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
            const written = Module.korvunStoreWritten || {};
            let tx;
            try {
                tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
                const store = tx.objectStore(IDBFS.DB_STORE_NAME);
                for (const path of Object.keys(local.entries)) {
                    IDBFS.loadLocalEntry(path, (entryError, entry) => {
                        if (!entryError) store.put(entry, path);
                    });
                }
                for (const path of Object.keys(written)) {
                    if (!(path in local.entries)) store.delete(path);
                }
                Module.korvunStoreWritten = local.entries;
                if (typeof tx.commit === "function") tx.commit();
            } catch (e) {
                if (tx) {
                    try { tx.abort(); } catch (ignored) { /* already finished */ }
                }
                return done(e);
            }
            tx.oncomplete = () => done(null);
            // What this write was to delete is tried again with the next.
            tx.onabort = () => {
                Module.korvunStoreWritten = Object.assign({}, written, Module.korvunStoreWritten);
                done(tx.error || "the transaction was aborted");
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
    ++inFlight_;
    korvun_store_write_back(folder_.c_str());
}

void StoreSync::OnSynced(int error) {
    if (inFlight_ > 0) --inFlight_;
    if (error) Log::Warn("prefs: writing to IndexedDB failed; trying again with the next flush");
    else ++completed_;
}

}  // namespace eng::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void korvun_store_loaded(int error) { eng::web::StoreSync::OnLoaded(error); }
EMSCRIPTEN_KEEPALIVE void korvun_store_synced(int error) { eng::web::StoreSync::OnSynced(error); }
// Writes in flight or waiting, for the page's script: 0 once everything flushed is in IndexedDB.
EMSCRIPTEN_KEEPALIVE int korvun_store_pending() {
    return eng::web::StoreSync::inFlight();
}
}
