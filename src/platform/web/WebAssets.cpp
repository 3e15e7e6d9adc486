#include "platform/web/WebAssets.h"

namespace eng::web {

std::optional<std::string> WebAssets::FindFont(Font font) {
    // The build packs the cut fonts under their own names; the first one present wins.
    switch (font) {
        case Font::Text: return FirstExisting({"DejaVuSans.ttf", "NotoSans-Regular.ttf"}, kFontDir);
        case Font::Bold: return FirstExisting({"DejaVuSans-Bold.ttf", "NotoSans-Bold.ttf"}, kFontDir);
        case Font::Emoji: return FirstExisting({"NotoColorEmoji.ttf"}, kFontDir);
    }
    return std::nullopt;
}

}  // namespace eng::web
