#include "platform/desktop/DesktopPlatform.h"

namespace {
// Before any test runs: the real store, web requests and fonts of the desktop.
const bool installed = (eng::desktop::Install(), true);
}  // namespace
