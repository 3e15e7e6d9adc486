/*
 * Keeps integers and strings in memory and saves changes in batches through a store back end.
 * Opening loads the stored values into values_; setters and deletes change that map at once and
 * note what is still to be saved, so readers see a write before it is stored. Flush turns the
 * noted changes into one commit and, with a back end, forgets them only when that succeeds.
 * Without a back end the same calls work in memory.
 */
#include "engine/platform/KeyValueStore.h"

#include <exception>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

namespace {

std::unique_ptr<StoreBackend> OpenBackend(const std::string& directory) {
    const auto& open = Platform::Current().openStore;
    if (!open) {
        Log::Warn("prefs: this platform keeps no files; preferences for %s stay in memory", directory.c_str());
        return nullptr;
    }
    // An empty directory stands for the current one.
    return open(directory.empty() ? "." : directory);
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& directory) : path_(directory) {
    const bool keepsFiles = static_cast<bool>(Platform::Current().openStore);
    try {
        backend_ = OpenBackend(directory);
    } catch (const std::exception& e) {
        Log::Error("prefs: cannot open the store in %s (%s); keeping preferences in memory", directory.c_str(), e.what());
        backend_.reset();
    }
    // Load may drop the back end, so the read-only test has to come after it.
    Load();
    // The platform keeps files but not here: this run's progress goes nowhere.
    if (keepsFiles && !backend_) readOnly_ = true;
}

KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) { Load(); }

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Load() {
    if (!backend_) return;
    path_ = backend_->path();
    bool loaded = false;
    try {
        loaded = backend_->Load(values_);
    } catch (const std::exception& e) {
        Log::Error("prefs: reading %s failed (%s)", path_.c_str(), e.what());
    }
    if (!loaded) {
        // The back end has logged why; nothing it holds is used.
        values_.clear();
        backend_.reset();
        return;
    }
    // The loaded values stay readable; the flag only holds back Flush and Backup.
    if (backend_->readOnly()) {
        Log::Warn("prefs: %s cannot be written; this run's progress will not be saved", path_.c_str());
        readOnly_ = true;
    }
}

void KeyValueStore::Backup() {
    // Comes first because a failed commit sets saveFailed_, which the next test reads. Writes
    // without a flush request stay pending and are not committed here.
    CommitRequested();
    // A store whose writes fail may be short of what was shown; its copy stays as it was.
    if (backend_ && !readOnly_ && !saveFailed_) backend_->Backup();
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

KeyValueStore::Kind KeyValueStore::KindOf(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    return std::holds_alternative<int32_t>(it->second) ? Kind::Int : Kind::String;
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
    values_.insert_or_assign(key, value);
    dirty_.insert(key);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    values_.insert_or_assign(key, value);
    dirty_.insert(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // A key that was not there needs no delete. One that was ends up in dirty_ but not in values_,
    // which Flush reads as a delete.
    if (values_.erase(key)) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // The pending clear already covers these keys. Setting a, then DeleteAll, then setting b
    // leaves only b here, so PendingCount gives 2.
    dirty_.clear();
    clearPending_ = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

size_t KeyValueStore::PendingCount() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

void KeyValueStore::RequestFlush() {
    // Only requests with something to write are counted; the flag is set either way, and a flush
    // with nothing pending succeeds at once.
    if (PendingCount() > 0) ++flushRequests_;
    flushRequested_ = true;
}

bool KeyValueStore::CommitRequested() {
    if (!flushRequested_) return true;
    // The request is used up even if the flush fails, so a retry waits for the next request or a
    // direct Flush.
    flushRequested_ = false;
    return Flush();
}

bool KeyValueStore::Flush() {
    flushRequested_ = false;
    if (PendingCount() == 0) return true;
    // Tested before the missing back end: after a failed open both can hold, and the answer must
    // then be false, not the true of memory mode.
    if (readOnly_) return false;  // said once at open; the writes stay visible in play
    if (!backend_) {
        dirty_.clear();
        clearPending_ = false;
        return true;
    }
    std::vector<StoreBackend::Change> changes;
    changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const auto value = values_.find(key);
        // The value is read now, not when it was set, so three SetInt calls on one key make one
        // change with the last value.
        changes.push_back({key, value == values_.end() ? std::nullopt : std::optional<Value>(value->second)});
    }
    std::string why;
    // On failure dirty_ and clearPending_ stay untouched, so the next Flush sends them again
    // together with whatever was added since.
    if (!backend_->Commit(clearPending_, changes, why)) {
        // Said once per spell of failures (a full disk fails every pickup's flush).
        if (!saveFailed_)
            Log::Error("prefs: flush of %s failed: %s; %zu writes stay pending", path_.c_str(), why.c_str(), PendingCount());
        ++failedFlushes_;
        saveFailed_ = true;
        return false;
    }
    // Logged before the clearing below, or the count would read 0.
    if (saveFailed_) Log::Warn("prefs: %s is written again; the %zu pending writes are saved", path_.c_str(), PendingCount());
    ++transactions_;
    saveFailed_ = false;
    dirty_.clear();
    clearPending_ = false;
    return true;
}

}  // namespace eng
