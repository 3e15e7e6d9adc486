#pragma once

#include <memory>

#include "engine/platform/SavedGames.h"

namespace eng::desktop {

// The saved-games service the settings name: a folder (the default) or a WebDAV collection.
std::unique_ptr<SavedGames> OpenSavedGames(const SavedGamesConfig& config);

// Makes the desktop's services the current platform: the SQLite store, libcurl web requests,
// xdg-open links, the file system's data and fonts, saved games in a folder or on WebDAV. They live until the process ends.
void Install();

}  // namespace eng::desktop
