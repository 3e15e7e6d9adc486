#pragma once
#include "engine/platform/FileAssets.h"

namespace eng::desktop {

// Data files from the file system; fonts from the usual Debian font folders.
class DesktopAssets final : public FileAssets {
public:
    std::optional<std::string> FindFont(Font font) override;
};

}  // namespace eng::desktop
