#pragma once
#include "engine/platform/FileAssets.h"

namespace eng::web {

// The data files and fonts the page preloads into emscripten's file system (/data, /fonts).
class WebAssets final : public FileAssets {
public:
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kFontDir = "/fonts";

    std::optional<std::string> FindFont(Font font) override;
};

}  // namespace eng::web
