/*
 * Decodes PNG bytes in memory into 32-bit ARGB pixels by way of two SDL surfaces; each failure
 * returns false with a reason in why and leaves out untouched.
 */
#include "platform/sdl/SdlPictureDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace eng::sdl {

bool SdlPictureDecoder::DecodePng(std::string_view bytes, PixelImage& out, std::string& why) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        why = "no bytes";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    // The PNG reader itself, not IMG_Load: whatever the bytes claim, nothing else is parsed.
    SDL_Surface* decoded = IMG_isPNG(rw) ? IMG_LoadPNG_RW(rw) : nullptr;
    if (!decoded) why = IMG_isPNG(rw) ? IMG_GetError() : "not a PNG";
    SDL_RWclose(rw);
    if (!decoded) return false;
    // Palette, grey and 24-bit images all become one uint32_t per pixel here, which the row copy
    // below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!s) {
        why = SDL_GetError();
        return false;
    }
    out = PixelImage(s->w, s->h);
    // Copied row by row because pitch counts bytes and may include padding, while out is packed:
    // at width 3, row 2 starts at element 6.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch), s->w,
                    out.pixels.data() + static_cast<size_t>(y) * s->w);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace eng::sdl
