#pragma once
#include <string>

namespace eng::desktop {

// Where a desktop install keeps its data and the player's store.
class DesktopPaths {
public:
    // The data beside the installed binary (../share/korvun), else the build tree's.
    static std::string FindDataDir(const std::string& installRelative, const std::string& sourceDir);
    static std::string ExecutableDir();
    // $XDG_DATA_HOME/korvun (created), or ./korvun-data when there is none.
    static std::string DefaultStoreDir();
};

}  // namespace eng::desktop
