#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/gfx/PixelImage.h"

namespace eng {

// Turns the bytes of a PNG into pixels; the platform's image library does the decoding.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // PNG only, whatever else the library reads; false (with why) when the bytes do not decode.
    virtual bool DecodePng(std::string_view bytes, PixelImage& out, std::string& why) = 0;

    // A picture that came from the web: a PNG by its signature, at most HttpChecks::kMaxPictureSide
    // on each side, decoded by the installed decoder to the size its header declares. Nothing,
    // with one line in the log, for anything else.
    static std::optional<PixelImage> Downloaded(std::string_view bytes);
};

}  // namespace eng
