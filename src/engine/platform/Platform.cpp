/*
 * Holds the one set of platform services and reads assets through it. Install replaces the whole
 * set, so a service left out of the new one becomes empty. Assets looks up the source on each call
 * and gives nullopt without one.
 */
#include "engine/platform/Platform.h"

#include <utility>

#include "engine/platform/AssetSource.h"

namespace eng {

namespace {
Platform& Installed() {
    static Platform platform;
    return platform;
}
}  // namespace

Platform& Platform::Current() { return Installed(); }

void Platform::Install(Platform platform) { Installed() = std::move(platform); }

std::optional<std::string> Assets::ReadText(const std::string& path) {
    AssetSource* source = Platform::Current().assets;
    if (!source) return std::nullopt;
    return source->ReadText(path);
}

std::optional<std::vector<std::string>> Assets::ListFiles(const std::string& folder) {
    AssetSource* source = Platform::Current().assets;
    if (!source) return std::nullopt;
    return source->ListFiles(folder);
}

}  // namespace eng
