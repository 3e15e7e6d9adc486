/*
 * Locates the data folder from the running binary's own place and chooses a per-user folder for
 * the store.
 */
#include "platform/desktop/DesktopPaths.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace eng::desktop {

std::string DesktopPaths::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string DesktopPaths::FindDataDir(const std::string& installRelative, const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exeDir = ExecutableDir();
    // For a binary in /opt/k/bin and installRelative "share/k", this tries /opt/k/share/k, then
    // /opt/k/bin/data, then sourceDir; the first one holding "catalogues" wins. If none does,
    // sourceDir is returned as given.
    for (const fs::path& candidate : {exeDir / ".." / installRelative, exeDir / "data", fs::path(sourceDir)}) {
        if (fs::exists(candidate / "catalogues", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return sourceDir;
}

std::string DesktopPaths::DefaultStoreDir() {
    char* pref = SDL_GetPrefPath("", "korvun");
    std::string dir = pref ? pref : "./korvun-data";
    SDL_free(pref);
    return dir;
}

}  // namespace eng::desktop
