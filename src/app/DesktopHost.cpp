// Where the desktop build finds the player's store and the game's data.
#include "app/App.h"
#include "platform/desktop/DesktopPaths.h"

namespace korvun {

std::string App::DefaultStoreDir() { return eng::desktop::DesktopPaths::DefaultStoreDir(); }

std::string App::DefaultDataDir() {
    return eng::desktop::DesktopPaths::FindDataDir(KORVUN_INSTALL_DATA_REL, KORVUN_SOURCE_DATA_DIR);
}

}  // namespace korvun
