/*
 * Takes a downloaded PNG through three steps: a check of its bytes, decoding by the installed
 * platform decoder, and a comparison of the result with the header. A failure at one step returns
 * nothing and skips the rest.
 */
#include "engine/platform/PictureDecoder.h"

#include "engine/platform/HttpChecks.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace eng {

std::optional<PixelImage> PictureDecoder::Downloaded(std::string_view bytes) {
    if (!HttpChecks::IsPng(bytes)) return std::nullopt;  // it logs why
    PictureDecoder* decoder = Platform::Current().pictures;
    if (!decoder) {
        Log::Warn("picture: this platform decodes no pictures");
        return std::nullopt;
    }
    PixelImage image;
    std::string why;
    if (!decoder->DecodePng(bytes, image, why)) {
        Log::Warn("picture: the PNG does not decode: %s", why.empty() ? "no reason given" : why.c_str());
        return std::nullopt;
    }
    // The header was checked, not the pixels: a decoder must agree with it.
    const std::optional<HttpChecks::PngSize> declared = HttpChecks::PngHeaderSize(bytes);
    // The pixel count must match too: a header of 100 by 50 needs exactly 5000 entries. The sides
    // are widened to size_t before multiplying, so the product is not formed in a narrower type.
    if (!declared || image.width != declared->width || image.height != declared->height ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        Log::Warn("picture: the decoded PNG is not the size its header declares");
        return std::nullopt;
    }
    return image;
}

}  // namespace eng
