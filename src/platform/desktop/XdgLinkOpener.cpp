#include "platform/desktop/XdgLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

extern char** environ;

namespace eng::desktop {

namespace {

// xdg-open returns when the browser has the address, which may take seconds: a small thread
// waits for it so the frame never does. It touches nothing but that one child.
void ReapLater(pid_t pid) {
    auto reap = [pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped when it has already gone, or stays till exit.
        waitpid(pid, nullptr, WNOHANG);
        Log::Warn("links: no thread to wait for the opener; it may linger until the game ends");
    }
}

}  // namespace

bool XdgLinkOpener::Open(const std::string& url) {
    // Checked again here: whatever reaches a spawned program must be a plain address.
    if (!UrlOpener::IsSafe(url)) return false;
    // An argument vector and no shell: the address cannot become a command.
    const char* argv[] = {program_.c_str(), url.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Warn("links: %s could not be started (%s)", program_.c_str(), std::strerror(rc));
        return false;
    }
    ReapLater(pid);
    return true;
}

}  // namespace eng::desktop
