#pragma once
#include "engine/platform/AssetSource.h"

namespace eng::web {

// The data files and fonts the page preloads into emscripten's file system (/data, /fonts).
class WebAssets final : public AssetSource {
public:
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kFontDir = "/fonts";

    std::optional<std::string> ReadText(const std::string& path) override;
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) override;
    std::optional<std::string> FindFont(Font font) override;
};

}  // namespace eng::web
