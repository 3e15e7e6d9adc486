#pragma once
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

// Moves this process into a user and mount namespace of its own, so it may mount a small
// tmpfs (a disk that fills up) or a read-only view of a folder without being root; what it
// mounts is seen by it and its children only. False (with why) where the system allows no
// user namespaces.
inline bool EnterPrivateMounts(std::string& why) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = std::string("unshare: ") + std::strerror(errno);
        return false;
    }
    auto write = [&](const char* file, const std::string& text) {
        const int fd = open(file, O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        return ok;
    };
    if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        why = std::string("id maps: ") + std::strerror(errno);
        return false;
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("private mounts: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// A tmpfs of `kilobytes` on `dir` (inside EnterPrivateMounts).
inline bool MountSmallDisk(const std::string& dir, int kilobytes, std::string& why) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why = std::string("tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// `dir` seen read-only from here on, as a read-only medium or folder is (root too is refused).
inline bool MountReadOnly(const std::string& dir, std::string& why) {
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        why = std::string("read-only bind: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Fills the file system of `dir` with one file until a write fails for want of space.
inline bool FillDisk(const std::string& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    static const std::string block(4096, 'f');
    int err = 0;
    for (;;) {
        if (::write(fd, block.data(), block.size()) < 0) {
            err = errno;
            break;
        }
    }
    // Any last bytes too.
    while (::write(fd, "f", 1) == 1) {
    }
    close(fd);
    return err == ENOSPC;
}

}  // namespace testing_support
