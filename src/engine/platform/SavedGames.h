#pragma once
#include <functional>
#include <string>

namespace eng {

// Which saved-games service the settings ask for. The desktop keeps them in a folder (the
// default) or on a WebDAV server; other platforms may have none.
struct SavedGamesConfig {
    std::string backend;        // "folder" (or empty) or "webdav"
    std::string folder;         // the folder back end's folder; empty: defaultFolder
    std::string defaultFolder;  // a folder under the player's data directory
    std::string url;            // the WebDAV collection the saved games go to
    std::string user;
    std::string passwordFile;   // holds the WebDAV password; must be readable by its owner only
};

// A place outside the machine's own store that keeps copies of the player's record (the cloud
// backup): named blobs of text. Every operation finishes on a later Poll, on the main thread;
// nothing blocks the frame. CancelAll drops the completions not yet run.
class SavedGames {
public:
    enum class Status { Success, Failed };
    using Done = std::function<void(Status status, const std::string& data)>;

    virtual ~SavedGames() = default;
    // Where the saved games go, for the log; never a secret.
    virtual std::string where() const = 0;
    virtual bool signedIn() const = 0;
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    // Reads a saved game; data is empty unless Success.
    virtual void Read(const std::string& name, Done done) = 0;
    // Replaces a saved game with data; the previous copy is kept as a second generation where
    // the service can.
    virtual void Write(const std::string& name, const std::string& data, Done done) = 0;
    virtual void Poll() = 0;
    virtual void CancelAll() = 0;
    // An operation is under way.
    virtual bool busy() const = 0;
};

}  // namespace eng
