/*
 * Picks a font file by handing FirstExisting a fixed list of system paths for each kind, with
 * DejaVu listed before Noto for text and bold.
 */
#include "platform/desktop/DesktopAssets.h"

namespace eng::desktop {

std::optional<std::string> DesktopAssets::FindFont(Font font) {
    switch (font) {
        case Font::Text:
            return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"});
        case Font::Bold:
            return FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"});
        case Font::Emoji:
            return FirstExisting({"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"});
    }
    // Reached only by a value that matches none of the cases.
    return std::nullopt;
}

}  // namespace eng::desktop
