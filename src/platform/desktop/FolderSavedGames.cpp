/*
 * Keeps saved games as files and answers through queued completions. SignIn, Read and Write do
 * their disk work at once and put the result into pending_; Poll then runs the callbacks, so a
 * caller is never called back from inside its own request. Write goes through WriteAtomically,
 * which first makes the new data durable in a temporary file, then keeps the old file as the
 * previous generation, and only then renames the new one into place.
 */
#include "platform/desktop/FolderSavedGames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/platform/Log.h"

namespace eng::desktop {

namespace {

// A saved game is a small text; anything much larger is not ours.
constexpr off_t kMaxFileBytes = 4 * 1024 * 1024;

// Reads errno, so it has to be called before a close or unlink can change it.
std::string Errno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// With no hook set, the step passes.
bool Step(const char* step) { return !FolderSavedGames::stepHook || FolderSavedGames::stepHook(step); }

// write may take only part of the data, so the loop goes on from `done`: if 6 of 10 bytes are
// taken, the next call offers the last 4. Empty data succeeds without a write.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes a new file and syncs it; the file is removed again when that fails.
bool WriteSynced(const std::string& path, const std::string& data, std::string& why) {
    // O_TRUNC lets a temporary file left by a killed run be reused; 0600 keeps the file to its
    // owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Errno("cannot create", path);
        return false;
    }
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) why = Errno("cannot write", path);
    // The close runs in either case, but its error is reported only when nothing failed before, so
    // the first reason is kept.
    if (::close(fd) != 0 && ok) {
        why = Errno("cannot close", path);
        ::unlink(path.c_str());
        return false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Returns the complete contents or nothing; a file over the cap is refused, not cut short.
std::optional<std::string> ReadWhole(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = Errno("cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    // The size test here spares reading a file that is already too large; the loop tests again
    // because the file may grow meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        why = path + " is not a regular file of at most " + std::to_string(kMaxFileBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Errno("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
        if (data.size() > static_cast<size_t>(kMaxFileBytes)) {
            why = path + " grew past " + std::to_string(kMaxFileBytes) + " bytes while read";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return data;
}

// The rename itself reaches the disk only with its folder.
bool SyncFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

// Both callers pass the target's own name plus ".tmp", so the rename stays within one folder and
// swaps the file in a single step. On failure the source is removed.
bool Replace(const std::string& from, const std::string& to, std::string& why) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        why = Errno("cannot rename", from);
        ::unlink(from.c_str());
        return false;
    }
    return true;
}

}  // namespace

FolderSavedGames::FolderSavedGames(std::string folder) : folder_(std::move(folder)) {}

std::string FolderSavedGames::PathOf(const std::string& name) const { return folder_ + "/" + name; }

bool FolderSavedGames::WriteAtomically(const std::string& path, const std::string& data, std::string& why) {
    const std::string temp = path + ".tmp";
    if (!WriteSynced(temp, data, why)) return false;
    if (!Step("temp written")) {
        why = "the write was cut short after the temporary file";
        ::unlink(temp.c_str());
        return false;
    }
    // The generation before this one, kept whole the same way before it is replaced.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        std::string readWhy;
        // If the old file cannot be read or copied, the whole write fails, so it is not
        // overwritten without a kept generation.
        const std::optional<std::string> old = ReadWhole(path, readWhy);
        const std::string previous = path + ".previous";
        if (!old || !WriteSynced(previous + ".tmp", *old, why) || !Replace(previous + ".tmp", previous, why)) {
            if (!old) why = readWhy;
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (!Step("previous kept")) {
        why = "the write was cut short before the rename";
        ::unlink(temp.c_str());
        return false;
    }
    // The point of change: a failure before or at this rename leaves the file at path as it was.
    if (!Replace(temp, path, why)) return false;
    // The new file is already in place by now, so a failed folder sync is only a warning.
    if (!SyncFolder(path)) Log::Warn("saved games: could not sync the folder of %s", path.c_str());
    return true;
}

void FolderSavedGames::SignIn(std::function<void(bool)> done) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // The error from creating the folder is not looked at; what counts is whether a usable folder
    // is there now. Write and search permission are both needed to create files in it.
    const bool ok = !folder_.empty() && std::filesystem::is_directory(folder_, ec) &&
                    ::access(folder_.c_str(), W_OK | X_OK) == 0;
    if (!ok) Log::Warn("saved games: the folder %s cannot be used", folder_.c_str());
    // signedIn_ changes only when Poll runs this, so clearing the queue first leaves it as it was.
    pending_.push_back([this, ok, done = std::move(done)] {
        signedIn_ = ok;
        if (done) done(ok);
    });
}

// A missing file and an unreadable one both end as Failed with an empty string; only the log tells
// them apart.
void FolderSavedGames::Read(const std::string& name, Done done) {
    std::string why;
    std::optional<std::string> data = ReadWhole(PathOf(name), why);
    if (!data) Log::Warn("saved games: %s", why.c_str());
    pending_.push_back([data = std::move(data), done = std::move(done)] {
        if (done) done(data ? Status::Success : Status::Failed, data ? *data : std::string());
    });
}

void FolderSavedGames::Write(const std::string& name, const std::string& data, Done done) {
    std::string why;
    const bool ok = WriteAtomically(PathOf(name), data, why);
    if (ok) Log::Info("saved games: wrote %s (%zu bytes)", name.c_str(), data.size());
    else Log::Warn("saved games: %s", why.c_str());
    pending_.push_back([ok, done = std::move(done)] {
        if (done) done(ok ? Status::Success : Status::Failed, std::string());
    });
}

void FolderSavedGames::Poll() {
    // The queue is emptied into a local list first, so a callback that starts another request can
    // add to pending_ without disturbing this loop; that one waits for the next Poll.
    std::vector<std::function<void()>> due = std::move(pending_);
    pending_.clear();
    for (auto& f : due) f();
}

}  // namespace eng::desktop
