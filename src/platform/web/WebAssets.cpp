#include "platform/web/WebAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng::web {

std::optional<std::string> WebAssets::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::vector<std::string>> WebAssets::ListFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> WebAssets::FindFont(Font font) {
    // The build packs the cut fonts under their own names; the first one present wins.
    static const char* const kText[] = {"DejaVuSans.ttf", "NotoSans-Regular.ttf"};
    static const char* const kBold[] = {"DejaVuSans-Bold.ttf", "NotoSans-Bold.ttf"};
    static const char* const kEmoji[] = {"NotoColorEmoji.ttf"};
    auto first = [](const auto& names) -> std::optional<std::string> {
        std::error_code ec;
        for (const char* name : names) {
            const std::string path = std::string(kFontDir) + "/" + name;
            if (std::filesystem::exists(path, ec)) return path;
        }
        return std::nullopt;
    };
    switch (font) {
        case Font::Text: return first(kText);
        case Font::Bold: return first(kBold);
        case Font::Emoji: return first(kEmoji);
    }
    return std::nullopt;
}

}  // namespace eng::web
