#include "platform/web/WebStore.h"

#include "platform/web/StoreSync.h"

namespace eng::web {

std::unique_ptr<StoreBackend> WebStore::Open(const std::string& directory) {
    // The browser's file system maps no shared memory for WAL's index: a rollback journal, which
    // is gone again after each commit, so IndexedDB receives a whole database file.
    auto store = sqlite::SqliteStore::Open(directory, sqlite::SqliteStore::Journal::Delete);
    if (!store) return nullptr;
    // Opening may have mended the file (moved a damaged one aside, restored the copy).
    StoreSync::Request();
    return std::unique_ptr<StoreBackend>(new WebStore(std::move(store)));
}

bool WebStore::Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) {
    if (!store_->Commit(clearFirst, changes, why)) return false;
    StoreSync::Request();
    return true;
}

void WebStore::Backup() {
    store_->Backup();
    StoreSync::Request();
}

}  // namespace eng::web
