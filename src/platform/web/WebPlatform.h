#pragma once
#include <functional>

namespace eng::web {

// Where the browser keeps the player's store (an IndexedDB-backed folder).
inline constexpr const char* kStoreDir = "/korvun";

// Makes the browser's services the current platform: the SQLite store in IndexedDB, fetch,
// new-tab links and the preloaded data and fonts. They live until the page closes.
void Install();

}  // namespace eng::web
