#include "game/anim/EffectPictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Pictures.h"

namespace korvun {

namespace {

using eng::Color;
using eng::PixelImage;

// Calls f(dx, dy) for every pixel with its centre in -1..1 coordinates; f gives the coverage.
template <class F>
void Shade(PixelImage& img, F f) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            float a = std::clamp(f(dx, dy), 0.0f, 1.0f);
            if (a > 0) img.Blend(x, y, Color{1, 1, 1, 1}, a);
        }
}

float Edge(float d, float r, float soft) { return std::clamp((r - d) / soft, 0.0f, 1.0f); }

bool Draw(std::string_view kind, PixelImage& img) {
    const float px = 2.0f / static_cast<float>(std::max(1, std::min(img.width, img.height)));  // one pixel
    if (kind == "spark") {
        // A bright core in a soft glow.
        Shade(img, [](float dx, float dy) {
            float d = std::sqrt(dx * dx + dy * dy);
            return d >= 1 ? 0.0f : (1 - d) * (1 - d) * 0.8f + (d < 0.25f ? 0.2f : 0.0f);
        });
    } else if (kind == "star") {
        // Four thin rays and a small core: a twinkle.
        Shade(img, [px](float dx, float dy) {
            float ax = std::fabs(dx), ay = std::fabs(dy);
            float ray = std::max(Edge(ay, 0.12f * (1 - ax), px), Edge(ax, 0.12f * (1 - ay), px));
            float d = std::sqrt(dx * dx + dy * dy);
            return std::max(ray * (1 - d), Edge(d, 0.22f, px));
        });
    } else if (kind == "ring") {
        Shade(img, [px](float dx, float dy) {
            float d = std::sqrt(dx * dx + dy * dy);
            return Edge(std::fabs(d - 0.78f), 0.14f, px);
        });
    } else if (kind == "dot") {
        Shade(img, [px](float dx, float dy) { return Edge(std::sqrt(dx * dx + dy * dy), 0.95f, px); });
    } else if (kind == "confetti") {
        // A small strip of paper, a little rounded.
        img.FillRoundRect(0, img.height * 0.3f, static_cast<float>(img.width), img.height * 0.4f, img.height * 0.08f,
                          Color{1, 1, 1, 1});
    } else if (kind == "smoke") {
        // A soft lumpy puff; the same picture for every size.
        Shade(img, [](float dx, float dy) {
            float d = std::sqrt(dx * dx + dy * dy);
            float lump = 0.08f * std::sin(std::atan2(dy, dx) * 5.0f);
            float r = 0.85f + lump;
            return d >= r ? 0.0f : (1 - d / r) * 0.6f;
        });
    } else {
        return false;
    }
    return true;
}

}  // namespace

void RegisterEffectPictures() {
    eng::Pictures::Register("fx:", [](std::string_view rest, int, int, PixelImage& img) { return Draw(rest, img); });
}

}  // namespace korvun
