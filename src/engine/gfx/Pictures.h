#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/gfx/PixelImage.h"

namespace eng {

// Procedural pictures by name. A generator owns a prefix ("tile:", "ui:") and draws the
// named picture at the pixel size asked for; the backend caches the result.
// Pictures decoded in memory (a download) are kept here too, each under a name of its own.
class Pictures {
public:
    using Generator = std::function<bool(std::string_view rest, int widthPx, int heightPx, PixelImage& out)>;
    static void Register(const std::string& prefix, Generator gen);
    // Forgets the generators and the pictures in memory.
    static void Clear();
    static bool Generate(std::string_view name, int widthPx, int heightPx, PixelImage& out);
    static bool Knows(std::string_view name);

    // Keeps a decoded picture and returns the name it is drawn by ("mem:1", "mem:2", ...); a name
    // is never given twice, so a texture the backend cached for one picture never shows another.
    static std::string AddBitmap(PixelImage image);
    // Drops a picture added with AddBitmap; false when there is none by that name.
    static bool RemoveBitmap(const std::string& name);
    static const PixelImage* Bitmap(std::string_view name);
    static size_t BitmapCount();

private:
    static std::map<std::string, Generator, std::less<>>& Registry();
    static std::map<std::string, PixelImage, std::less<>>& Bitmaps();
    static inline uint64_t nextBitmap_ = 1;
};

}  // namespace eng
