#pragma once
#include "engine/platform/AssetSource.h"

namespace eng::desktop {

// Data files from the file system; fonts from the usual Debian font folders.
class DesktopAssets final : public AssetSource {
public:
    std::optional<std::string> ReadText(const std::string& path) override;
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) override;
    std::optional<std::string> FindFont(Font font) override;
};

}  // namespace eng::desktop
