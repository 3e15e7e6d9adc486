#include "platform/desktop/DesktopAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng::desktop {

std::optional<std::string> DesktopAssets::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::vector<std::string>> DesktopAssets::ListFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // Stepped with error codes: a folder that vanishes midway must not throw.
    fs::directory_iterator it(folder, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> DesktopAssets::FindFont(Font font) {
    static const char* const kText[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"};
    static const char* const kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};
    static const char* const kEmoji[] = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"};
    auto first = [](const auto& candidates) -> std::optional<std::string> {
        std::error_code ec;
        for (const char* path : candidates)
            if (std::filesystem::exists(path, ec)) return std::string(path);
        return std::nullopt;
    };
    switch (font) {
        case Font::Text: return first(kText);
        case Font::Bold: return first(kBold);
        case Font::Emoji: return first(kEmoji);
    }
    return std::nullopt;
}

}  // namespace eng::desktop
