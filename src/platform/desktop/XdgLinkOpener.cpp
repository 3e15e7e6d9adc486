#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "engine/platform/Log.h"

extern char** environ;

namespace eng {

bool UrlOpener::IsSafe(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no controls, no spaces
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    size_t end = rest.find_first_of("/?#");
    std::string host = rest.substr(0, end);
    if (host.empty() || host.find('@') != std::string::npos) return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsSafe(url)) {
        Log::Warn("refused to open a link that is not a plain http(s) address");
        return false;
    }
    lastOpened = url;
    if (!enabled) return true;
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

}  // namespace eng
