#pragma once
#include <initializer_list>

#include "engine/platform/AssetSource.h"

namespace eng {

// Data files read from a file system through the C++ library alone (the desktop's own, or the
// browser's preloaded one); each platform says only where its fonts are.
class FileAssets : public AssetSource {
public:
    std::optional<std::string> ReadText(const std::string& path) override;
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) override;

protected:
    // The first of the paths that exists.
    static std::optional<std::string> FirstExisting(std::initializer_list<const char*> paths,
                                                    const std::string& folder = "");
};

}  // namespace eng
