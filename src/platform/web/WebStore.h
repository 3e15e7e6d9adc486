#pragma once
#include <memory>

#include "engine/platform/StoreBackend.h"
#include "platform/sqlite/SqliteStore.h"

namespace eng::web {

// The desktop's SQLite store, kept in the IndexedDB-backed folder: each commit and each new
// last good copy is followed by a write back to IndexedDB (StoreSync).
class WebStore final : public StoreBackend {
public:
    static std::unique_ptr<StoreBackend> Open(const std::string& directory);

    bool Load(Values& out) override { return store_->Load(out); }
    bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) override;
    const std::string& path() const override { return store_->path(); }
    bool readOnly() const override { return store_->readOnly(); }
    void Backup() override;

private:
    explicit WebStore(std::unique_ptr<sqlite::SqliteStore> store) : store_(std::move(store)) {}
    std::unique_ptr<sqlite::SqliteStore> store_;
};

}  // namespace eng::web
