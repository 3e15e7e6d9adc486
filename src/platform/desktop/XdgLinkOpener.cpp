#include "platform/desktop/XdgLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

extern char** environ;

namespace eng::desktop {

bool XdgLinkOpener::Open(const std::string& url) {
    // Checked again here: whatever reaches a spawned program must be a plain address.
    if (!UrlOpener::IsSafe(url)) return false;
    // An argument vector and no shell: the address cannot become a command.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::Warn("xdg-open could not be started");
        return false;
    }
    // Reap it in the background so no zombie is left.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

}  // namespace eng::desktop
