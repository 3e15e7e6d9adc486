/*
 * Checks the form of a web address and hands it to the platform's link opener. Open runs IsSafe
 * first, so a refused address reaches neither lastOpened nor the opener.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

bool UrlOpener::IsSafe(const std::string& url) {
    if (url.empty() || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no controls, no spaces
    std::string rest;
    // The match is case-sensitive: a scheme in capitals is refused.
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    // Without a path, query or fragment, end is npos and the host is all of rest.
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
    // Recorded before the enabled test, so with opening switched off the call still leaves its
    // address here and returns true.
    lastOpened = url;
    if (!enabled) return true;
    LinkOpener* opener = Platform::Current().links;
    if (!opener) {
        Log::Warn("this platform opens no links");
        return false;
    }
    return opener->Open(url);
}

}  // namespace eng
