#include "platform/web/TabLinkOpener.h"

#include <emscripten.h>

#include "engine/platform/UrlOpener.h"

namespace eng::web {

namespace {
EM_JS(void, korvun_open_tab, (const char* urlPtr), {
    // With noopener the browser returns no window, so success cannot be told from a blocked pop-up.
    window.open(UTF8ToString(urlPtr), "_blank", "noopener,noreferrer");
});
}  // namespace

bool TabLinkOpener::Open(const std::string& url) {
    // Checked again here: nothing but a plain http(s) address reaches window.open.
    if (!UrlOpener::IsSafe(url)) return false;
    korvun_open_tab(url.c_str());
    return true;
}

}  // namespace eng::web
