/*
 * Resolves picture names to pixels, either from images stored in memory or from generators
 * registered by prefix. Stored images are tried first, then the generators. Both tables are static
 * locals built on first use and shared by the whole program. The counter behind the stored names
 * is not reset by Clear, so old names stay retired.
 */
#include "engine/gfx/Pictures.h"

#include <algorithm>

namespace eng {

namespace {
constexpr std::string_view kBitmapPrefix = "mem:";
}  // namespace

std::map<std::string, Pictures::Generator, std::less<>>& Pictures::Registry() {
    static std::map<std::string, Generator, std::less<>> registry;
    return registry;
}

std::map<std::string, PixelImage, std::less<>>& Pictures::Bitmaps() {
    static std::map<std::string, PixelImage, std::less<>> bitmaps;
    return bitmaps;
}

void Pictures::Register(const std::string& prefix, Generator gen) { Registry()[prefix] = std::move(gen); }

void Pictures::Clear() {
    Registry().clear();
    Bitmaps().clear();
}

bool Pictures::Knows(std::string_view name) {
    if (Bitmaps().count(name)) return true;
    for (const auto& [prefix, gen] : Registry())
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

bool Pictures::Generate(std::string_view name, int w, int h, PixelImage& out) {
    if (const PixelImage* bitmap = Bitmap(name)) {
        // Shrunk to the box it is drawn in, never enlarged: the renderer stretches a smaller one.
        const int tw = std::clamp(w, 1, bitmap->width), th = std::clamp(h, 1, bitmap->height);
        out = (tw == bitmap->width && th == bitmap->height) ? *bitmap : bitmap->Downscale(tw, th);
        return out.width > 0 && out.height > 0;
    }
    // The map is walked in sorted order and the first match wins, so a prefix "a:" is chosen
    // before a longer "a:b:".
    for (const auto& [prefix, gen] : Registry())
        if (name.substr(0, prefix.size()) == prefix) {
            out = PixelImage(w, h);
            return gen(name.substr(prefix.size()), w, h, out);
        }
    return false;
}

std::string Pictures::AddBitmap(PixelImage image) {
    std::string name = std::string(kBitmapPrefix) + std::to_string(nextBitmap_++);
    Bitmaps()[name] = std::move(image);
    return name;
}

bool Pictures::RemoveBitmap(const std::string& name) { return Bitmaps().erase(name) > 0; }

// The pointer stays valid while other bitmaps are added or removed, since map nodes do not move;
// it ends with its own entry or with Clear.
const PixelImage* Pictures::Bitmap(std::string_view name) {
    if (name.substr(0, kBitmapPrefix.size()) != kBitmapPrefix) return nullptr;
    auto it = Bitmaps().find(name);
    return it == Bitmaps().end() ? nullptr : &it->second;
}

size_t Pictures::BitmapCount() { return Bitmaps().size(); }

}  // namespace eng
