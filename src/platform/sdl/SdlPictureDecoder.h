#pragma once
#include "engine/platform/PictureDecoder.h"

namespace eng::sdl {

// PNGs through SDL_image's PNG reader alone; the desktop and the browser share it.
class SdlPictureDecoder final : public PictureDecoder {
public:
    bool DecodePng(std::string_view bytes, PixelImage& out, std::string& why) override;
};

}  // namespace eng::sdl
