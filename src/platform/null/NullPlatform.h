#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Adverts.h"
#include "engine/platform/FileAssets.h"
#include "engine/platform/HttpTransport.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/StoreBackend.h"

namespace eng::null {

// Stores that live in this process only: one record per directory, kept across reopening, so a
// test can restart a game on "the same disk".
class MemoryStore final : public StoreBackend {
public:
    explicit MemoryStore(const std::string& directory);
    bool Load(Values& out) override;
    bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) override;
    const std::string& path() const override { return path_; }

    // Every directory's record; Wipe forgets them all.
    static std::map<std::string, Values>& Disk();
    static void Wipe() { Disk().clear(); }
    // While set, commits fail (a full disk).
    static inline bool failCommits = false;

private:
    std::string directory_;
    std::string path_;
};

// Answers scripted per address, delivered on the poll after the request starts.
class FakeTransport final : public HttpTransport {
public:
    struct Answer {
        HttpRequest::Result result = HttpRequest::Result::Success;
        long status = 200;
        std::string body;
        int pollsUntilDone = 1;  // how many polls the transfer takes
    };
    void SetAnswer(const std::string& url, Answer answer) { answers_[url] = std::move(answer); }
    void Clear();
    size_t inFlight() const { return active_.size(); }

    bool Start(uint64_t id, const std::string& url, size_t maxBytes, std::string& why) override;
    void Poll(std::vector<Outcome>& finished) override;
    void Cancel(uint64_t id) override;

private:
    struct Transfer {
        uint64_t id;
        std::string url;
        size_t maxBytes;
        int pollsLeft;
    };
    std::map<std::string, Answer> answers_;
    std::vector<Transfer> active_;
};

// Remembers the links it was asked to open.
class RecordingLinks final : public LinkOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Takes any bytes that start as a PNG for a grey picture of the size the header declares; it
// decodes nothing. While failDecoding is set every picture fails, as a truncated PNG would.
class HeaderPictureDecoder final : public PictureDecoder {
public:
    bool DecodePng(std::string_view bytes, PixelImage& out, std::string& why) override;
    bool failDecoding = false;
    int decoded = 0;  // pictures handed out
};

// Data files put in by a test, over the real files (the shipped data); no fonts.
class MemoryAssets final : public FileAssets {
public:
    std::optional<std::string> ReadText(const std::string& path) override;
    // The files given here under the folder, with those on disk.
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) override;
    std::optional<std::string> FindFont(Font) override { return std::nullopt; }
    std::map<std::string, std::string> files;  // by path; wins over the file system
};

// Saved games of this process only, one set for every session (like MemoryStore's disk), so a
// test can back up in one game and restore in the next. Each operation ends on the next poll.
class MemorySavedGames final : public SavedGames {
public:
    std::string where() const override { return "memory"; }
    bool signedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool)> done) override;
    void Read(const std::string& name, Done done) override;
    void Write(const std::string& name, const std::string& data, Done done) override;
    void Poll() override;
    void CancelAll() override { pending_.clear(); }
    bool busy() const override { return !pending_.empty(); }

    static std::map<std::string, std::string>& Disk();
    // A test's switches: sign-in refused, every read or write failing.
    static inline bool refuseSignIn = false;
    static inline bool failAll = false;
    static void Reset() {
        Disk().clear();
        refuseSignIn = failAll = false;
    }

private:
    std::vector<std::function<void()>> pending_;
    bool signedIn_ = false;
};

// The services of the null platform, for the life of the process.
struct Services {
    FakeTransport http;
    RecordingLinks links;
    MemoryAssets assets;
    HouseAdverts adverts;
    HeaderPictureDecoder pictures;
};
Services& Installed();
// Makes the null platform the current one.
void Install();

}  // namespace eng::null
