/*
 * Implements the platform services in memory, so that a game can run with scripted answers and no
 * real network or store. Install hands out pointers to the one Services object and factories for
 * stores and saved games. Those factories make new objects each time, but the data sits in
 * function-local statics, so it outlives each object. Transfers and saved-game operations advance
 * only when polled, which lets a test decide when they end.
 */
#include "platform/null/NullPlatform.h"

#include <algorithm>
#include <set>

#include "engine/platform/HttpChecks.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SavedGames.h"

namespace eng::null {

MemoryStore::MemoryStore(const std::string& directory) : directory_(directory), path_("memory:" + directory) {}

std::map<std::string, StoreBackend::Values>& MemoryStore::Disk() {
    static std::map<std::string, Values> disk;
    return disk;
}

bool MemoryStore::Load(Values& out) {
    // The first load of a directory creates its empty record, so an unknown directory loads as
    // empty and still succeeds.
    out = Disk()[directory_];
    return true;
}

bool MemoryStore::Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) {
    // Tested before the record is touched, so a failed commit leaves the stored values as they
    // were.
    if (failCommits) {
        why = "the memory disk is full";
        return false;
    }
    Values& record = Disk()[directory_];
    // Clearing comes before the changes, otherwise it would wipe what this commit writes. Changes
    // apply in order, so the last one for a key wins, and one without a value removes the key.
    if (clearFirst) record.clear();
    for (const Change& c : changes) {
        if (c.value)
            record.insert_or_assign(c.key, *c.value);
        else
            record.erase(c.key);
    }
    return true;
}

void FakeTransport::Clear() {
    answers_.clear();
    active_.clear();
}

bool FakeTransport::Start(uint64_t id, const std::string& url, size_t maxBytes, std::string&) {
    const auto it = answers_.find(url);
    // The number of polls is fixed at the start, and at least 1: an address without an answer, or
    // one scripted with 0, finishes on the first poll.
    active_.push_back({id, url, maxBytes, it == answers_.end() ? 1 : std::max(1, it->second.pollsUntilDone)});
    return true;
}

void FakeTransport::Poll(std::vector<Outcome>& finished) {
    for (auto it = active_.begin(); it != active_.end();) {
        // With pollsUntilDone 2 the first poll leaves 1 and the transfer stays; the second reaches
        // 0 and it finishes.
        if (--it->pollsLeft > 0) {
            ++it;
            continue;
        }
        Outcome o;
        o.id = it->id;
        // Looked up again at the end, so an answer set while the transfer was running supplies the
        // result, though not the number of polls.
        const auto answer = answers_.find(it->url);
        if (answer == answers_.end()) {
            o.result = HttpRequest::Result::ConnectionError;
            o.error = "no answer for this address";
        } else if (answer->second.body.size() > it->maxBytes) {
            o.result = HttpRequest::Result::ProtocolError;
            o.status = answer->second.status;
            o.error = "answer over " + std::to_string(it->maxBytes) + " bytes";
        } else {
            o.result = answer->second.result;
            o.status = answer->second.status;
            if (o.result == HttpRequest::Result::Success) o.body = answer->second.body;
            else o.error = "scripted failure";
        }
        finished.push_back(std::move(o));
        it = active_.erase(it);
    }
}

void FakeTransport::Cancel(uint64_t id) {
    // A cancelled transfer yields no outcome, and an unknown id changes nothing.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const Transfer& t) { return t.id == id; }),
                  active_.end());
}

std::optional<std::string> MemoryAssets::ReadText(const std::string& path) {
    if (const auto it = files.find(path); it != files.end()) return it->second;
    return FileAssets::ReadText(path);
}

std::optional<std::vector<std::string>> MemoryAssets::ListFiles(const std::string& folder) {
    // The set merges a name found both in memory and on disk, and returns the names sorted.
    std::set<std::string> names;
    bool found = false;
    const std::string prefix = folder + "/";
    for (const auto& [path, text] : files) {
        // Only direct children count: for folder "a", "a/b" gives "b" while "a/b/c" is skipped.
        if (path.rfind(prefix, 0) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
        names.insert(path.substr(prefix.size()));
        found = true;
    }
    if (const auto onDisk = FileAssets::ListFiles(folder)) {
        names.insert(onDisk->begin(), onDisk->end());
        found = true;
    }
    if (!found) return std::nullopt;
    return std::vector<std::string>(names.begin(), names.end());
}

std::map<std::string, std::string>& MemorySavedGames::Disk() {
    static std::map<std::string, std::string> disk;
    return disk;
}

void MemorySavedGames::SignIn(std::function<void(bool)> done) {
    pending_.push_back([this, done = std::move(done)] {
        // The switch is read when polled, so a test may still change it after calling SignIn.
        signedIn_ = !refuseSignIn;
        if (done) done(signedIn_);
    });
}

void MemorySavedGames::Read(const std::string& name, Done done) {
    pending_.push_back([name, done = std::move(done)] {
        const auto it = Disk().find(name);
        // Unlike the sign-in callback, this completion is called without a check, so it must not
        // be empty.
        if (failAll || it == Disk().end()) done(Status::Failed, std::string());
        else done(Status::Success, it->second);
    });
}

void MemorySavedGames::Write(const std::string& name, const std::string& data, Done done) {
    pending_.push_back([name, data, done = std::move(done)] {
        // The data was copied into the entry, but becomes visible to reads only when this runs;
        // cancelling before then stores nothing.
        if (!failAll) Disk()[name] = data;
        done(failAll ? Status::Failed : Status::Success, std::string());
    });
}

void MemorySavedGames::Poll() {
    // A completion may start the next operation: that one waits for the next poll.
    std::vector<std::function<void()>> due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f();
}

Services& Installed() {
    static Services services;
    return services;
}

bool HeaderPictureDecoder::DecodePng(std::string_view bytes, PixelImage& out, std::string& why) {
    const std::optional<HttpChecks::PngSize> size = HttpChecks::PngHeaderSize(bytes);
    if (failDecoding || !size) {
        why = failDecoding ? "decoding switched off" : "not a PNG";
        return false;
    }
    // Only the size comes from the bytes; the grey fill stands in for the pixels.
    out = PixelImage(size->width, size->height);
    out.Clear({0.5f, 0.5f, 0.5f, 1});
    ++decoded;
    return true;
}

void Install() {
    // Only the decoding switch and the adverts are reset here. Scripted answers, recorded links,
    // added files and the decoded count carry over from an earlier install.
    Services& s = Installed();
    s.pictures.failDecoding = false;
    s.adverts = HouseAdverts();  // each test starts with adverts on and none showing
    Platform p;
    p.openStore = [](const std::string& directory) -> std::unique_ptr<StoreBackend> {
        return std::make_unique<MemoryStore>(directory);
    };
    // These pointers stay valid because the Services object is static.
    p.http = &s.http;
    p.links = &s.links;
    p.adverts = &s.adverts;
    p.assets = &s.assets;
    p.pictures = &s.pictures;
    p.openSavedGames = [](const SavedGamesConfig&) -> std::unique_ptr<SavedGames> {
        return std::make_unique<MemorySavedGames>();
    };
    Platform::Install(std::move(p));
}

}  // namespace eng::null
