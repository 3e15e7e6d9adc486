#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SavedGames.h"

namespace eng::desktop {

// Saved games as files in one folder (under the player's data directory, or one the player
// names, such as a synced folder). A write goes to a temporary file that is synced and renamed
// over the old one, so a killed process leaves either the old or the new file whole; the
// previous generation stays beside it as "<name>.previous". The file work is quick and done in
// the call; its completion waits for the next Poll like any service's.
class FolderSavedGames final : public SavedGames {
public:
    explicit FolderSavedGames(std::string folder);

    std::string where() const override { return folder_; }
    bool signedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool)> done) override;
    void Read(const std::string& name, Done done) override;
    void Write(const std::string& name, const std::string& data, Done done) override;
    void Poll() override;
    void CancelAll() override { pending_.clear(); }
    bool busy() const override { return !pending_.empty(); }

    // Writes path through "<path>.tmp": write, fsync, rename, fsync of the folder. When path
    // exists its bytes are first kept the same way as "<path>.previous". False (with why) when
    // any step fails; the file at path is then the old one, whole.
    static bool WriteAtomically(const std::string& path, const std::string& data, std::string& why);
    // Called at each step of WriteAtomically ("temp written", "previous kept"); returning false
    // fails the write there. For the tests of a write cut short.
    static inline std::function<bool(const char* step)> stepHook;

private:
    std::string PathOf(const std::string& name) const;

    std::string folder_;
    bool signedIn_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng::desktop
