#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"

namespace eng {

// An RGBA picture in memory (straight alpha), with the few drawing operations the
// procedural art needs. Coordinates are pixels, top-left origin.
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t p);

    void Clear(Color c);
    // Blends c over the pixel with the given coverage.
    void Blend(int x, int y, Color c, float coverage = 1.0f);
    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundRect(float x, float y, float w, float h, float radius, Color c);
    void StrokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Color c);
    void FillCircle(float cx, float cy, float r, Color c);
    void FillEllipse(float cx, float cy, float rx, float ry, Color c);
    void Line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void VerticalGradient(float x, float y, float w, float h, Color top, Color bottom);
    // Value noise speckles, seeded so the same name draws the same picture.
    void Speckle(uint32_t seed, float density, Color c, float minAlpha, float maxAlpha);
    // Shrinks by area averaging (premultiplied), for sharp downscaled emoji and art.
    PixelImage Downscale(int w, int h) const;
};

}  // namespace eng
