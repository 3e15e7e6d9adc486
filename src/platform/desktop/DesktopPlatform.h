#pragma once

namespace eng::desktop {

// Makes the desktop's services the current platform: the SQLite store, libcurl web requests,
// xdg-open links and the file system's data and fonts. They live until the process ends.
void Install();

}  // namespace eng::desktop
