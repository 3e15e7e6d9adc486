#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/platform/SavedGames.h"

namespace eng::desktop {

// Saved games in a WebDAV collection, over the game's web requests: GET reads; a write PUTs
// "<name>.new", MOVEs the old copy to "<name>.previous" and the new one over "<name>". https
// only, unless the server is this machine. The password comes from a file only its owner may
// read; it is never logged.
class WebDavSavedGames final : public SavedGames {
public:
    static constexpr size_t kMaxBytes = 1024 * 1024;  // a saved game is a few KiB

    // Always a service; one whose settings are unusable says why in the log and fails to sign in.
    static std::unique_ptr<SavedGames> Open(const SavedGamesConfig& config);

    std::string where() const override { return url_; }
    bool signedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool)> done) override;
    void Read(const std::string& name, Done done) override;
    void Write(const std::string& name, const std::string& data, Done done) override;
    void Poll() override;
    void CancelAll() override;
    bool busy() const override { return (request_ && !request_.done()) || !pending_.empty(); }

    // The password in a file, or none (with a log line) when the file is missing, not a regular
    // file, not the user's own, or readable by the group or others.
    static bool ReadPasswordFile(const std::string& path, std::string& password);

private:
    WebDavSavedGames(std::string url, std::string user, std::string password, bool usable);
    std::string UrlOf(const std::string& name) const;
    HttpSend Send(const char* method) const;
    void Finish(Done done, Status status, std::string data = {});

    std::string url_;  // ends with '/'
    std::string user_;
    std::string password_;
    bool usable_ = false;
    bool signedIn_ = false;
    HttpHandle request_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng::desktop
