/*
 * Rasterises simple antialiased shapes into a packed pixel buffer and shrinks finished pictures.
 * The shape methods clip a bounding box to the image, work out from a distance how much of each
 * pixel is covered, and pass that to Blend. Blend composites over the straight-alpha pixel already
 * there, so the order of calls decides what lies on top. Clear and opaque gradient rows write the
 * packed value directly, and Downscale builds a new image without touching its source.
 */
#include "engine/gfx/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

uint32_t PixelImage::Pack(Color c) {
    // Clamping keeps a channel from spilling into its neighbour's bits, and the added half rounds
    // to nearest: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

Color PixelImage::Unpack(uint32_t p) {
    return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, ((p >> 24) & 0xff) / 255.0f};
}

void PixelImage::Clear(Color c) { std::fill(pixels.begin(), pixels.end(), Pack(c)); }

void PixelImage::Blend(int x, int y, Color c, float coverage) {
    // Pixels outside the image are ignored, so callers may pass positions past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    uint32_t& px = pixels[static_cast<size_t>(y) * width + x];
    Color d = Unpack(px);
    // Half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75.
    float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        px = 0;
        return;
    }
    // Colours are summed weighted by alpha, then divided by the result's alpha to return to
    // straight alpha. In the 0.75 case the new colour counts for two thirds and the old for one
    // third.
    Color o{(c.r * a + d.r * d.a * (1 - a)) / outA, (c.g * a + d.g * d.a * (1 - a)) / outA,
            (c.b * a + d.b * d.a * (1 - a)) / outA, outA};
    px = Pack(o);
}

void PixelImage::FillRect(float x, float y, float w, float h, Color c) {
    FillRoundRect(x, y, w, h, 0, c);
}

namespace {
// Coverage of a pixel centre by a rounded rectangle, with one pixel of smoothing.
float RoundRectCoverage(float px, float py, float x, float y, float w, float h, float r) {
    // The nearest point of the rectangle shrunk by r is found first; the distance to it less r is
    // the signed distance to the rounded edge. The radius may be at most half the shorter side, or
    // the clamp limits would cross.
    float cx = std::clamp(px, x + r, x + w - r);
    float cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    float dist = std::sqrt(dx * dx + dy * dy) - r;
    // Without a radius the distance above is zero everywhere inside, which would give half
    // coverage, so square corners use the signed distance to the nearest side instead.
    if (r <= 0) dist = std::max(std::max(x - px, px - (x + w)), std::max(y - py, py - (y + h)));
    // A centre on the edge is half covered; half a pixel inside is full and half a pixel outside
    // is none.
    return Clamp01(0.5f - dist);
}
}  // namespace

void PixelImage::FillRoundRect(float x, float y, float w, float h, float radius, Color c) {
    // A 100 x 20 box asked for a radius of 50 gets 10, which makes its short ends half circles.
    radius = std::min(radius, std::min(w, h) * 0.5f);
    int x0 = std::max(0, static_cast<int>(std::floor(x - 1))), y0 = std::max(0, static_cast<int>(std::floor(y - 1)));
    int x1 = std::min(width, static_cast<int>(std::ceil(x + w + 1)));
    int y1 = std::min(height, static_cast<int>(std::ceil(y + h + 1)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            float cov = RoundRectCoverage(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            if (cov > 0) Blend(px, py, c, cov);
        }
}

void PixelImage::StrokeRoundRect(float x, float y, float w, float h, float radius, float t, Color c) {
    radius = std::min(radius, std::min(w, h) * 0.5f);
    // The inner corner shares its centre with the outer one: radius 10 with thickness 3 leaves 7.
    // The stroke is the outer shape's coverage less the inner's, so it lies wholly inside the
    // given rectangle.
    float ir = std::max(0.0f, radius - t);
    int x0 = std::max(0, static_cast<int>(std::floor(x - 1))), y0 = std::max(0, static_cast<int>(std::floor(y - 1)));
    int x1 = std::min(width, static_cast<int>(std::ceil(x + w + 1)));
    int y1 = std::min(height, static_cast<int>(std::ceil(y + h + 1)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            float outer = RoundRectCoverage(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            float inner = RoundRectCoverage(px + 0.5f, py + 0.5f, x + t, y + t, w - 2 * t, h - 2 * t, ir);
            float cov = outer - inner;
            if (cov > 0) Blend(px, py, c, cov);
        }
}

void PixelImage::FillCircle(float cx, float cy, float r, Color c) { FillEllipse(cx, cy, r, r, c); }

void PixelImage::FillEllipse(float cx, float cy, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = std::max(0, static_cast<int>(cx - rx - 1)), x1 = std::min(width, static_cast<int>(cx + rx + 2));
    int y0 = std::max(0, static_cast<int>(cy - ry - 1)), y1 = std::min(height, static_cast<int>(cy + ry + 2));
    float rm = std::min(rx, ry);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            float dx = (px + 0.5f - cx) / rx, dy = (py + 0.5f - cy) / ry;
            // The normalised distance is turned back into pixels with the smaller radius. That is
            // exact for a circle; on an ellipse of 20 x 10, one pixel past the long end counts as
            // 0.5, so the edge is softer there.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * rm;
            float cov = Clamp01(0.5f - d);
            if (cov > 0) Blend(px, py, c, cov);
        }
}

void PixelImage::Line(float x0, float y0, float x1, float y1, float t, Color c) {
    float minx = std::min(x0, x1) - t, maxx = std::max(x0, x1) + t;
    float miny = std::min(y0, y1) - t, maxy = std::max(y0, y1) + t;
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int py = std::max(0, static_cast<int>(miny)); py < std::min(height, static_cast<int>(maxy) + 1); ++py)
        for (int px = std::max(0, static_cast<int>(minx)); px < std::min(width, static_cast<int>(maxx) + 1); ++px) {
            float qx = px + 0.5f - x0, qy = py + 0.5f - y0;
            // The pixel centre is projected onto the segment and held between its ends, which
            // makes the caps round. A line of zero length keeps u at 0 and draws a dot.
            float u = len2 > 0 ? std::clamp((qx * dx + qy * dy) / len2, 0.0f, 1.0f) : 0;
            float ex = qx - u * dx, ey = qy - u * dy;
            float d = std::sqrt(ex * ex + ey * ey) - t * 0.5f;
            float cov = Clamp01(0.5f - d);
            if (cov > 0) Blend(px, py, c, cov);
        }
}

void PixelImage::VerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    int y0 = std::max(0, static_cast<int>(y)), y1 = std::min(height, static_cast<int>(y + h));
    int x0 = std::max(0, static_cast<int>(x)), x1 = std::min(width, static_cast<int>(x + w));
    for (int py = y0; py < y1; ++py) {
        // Dividing by h - 1 lets the last row reach the bottom colour: with h = 5 the rows take 0,
        // 0.25, 0.5, 0.75 and 1. A single row takes the top colour.
        float t = h > 1 ? (py - y) / (h - 1) : 0;
        Color c{Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t), Lerp(top.a, bottom.a, t)};
        if (c.a >= 1) {  // opaque rows replace what is there: no per-pixel blend
            auto row = pixels.begin() + static_cast<std::ptrdiff_t>(py) * width;
            std::fill(row + x0, row + x1, Pack(c));
            continue;
        }
        for (int px = x0; px < x1; ++px) Blend(px, py, c);
    }
}

void PixelImage::Speckle(uint32_t seed, float density, Color c, float minAlpha, float maxAlpha) {
    // Adding one gives seed 0 a nonzero state; from zero the shifts below would return zero for
    // ever.
    uint32_t s = seed * 2654435761u + 1;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / static_cast<float>(0xffffff);
    };
    int count = static_cast<int>(width * height * density);
    for (int i = 0; i < count; ++i) {
        // The draws go x, y, then alpha; changing that order changes each seeded picture. A draw
        // of exactly 1 lands one past the edge, where Blend ignores it.
        int x = static_cast<int>(next() * width), y = static_cast<int>(next() * height);
        Blend(x, y, c, Lerp(minAlpha, maxAlpha, next()));
    }
}

PixelImage PixelImage::Downscale(int w, int h) const {
    PixelImage out(std::max(1, w), std::max(1, h));
    if (width == 0 || height == 0) return out;
    float fx = static_cast<float>(width) / out.width, fy = static_cast<float>(height) / out.height;
    for (int oy = 0; oy < out.height; ++oy) {
        float sy0 = oy * fy, sy1 = sy0 + fy;
        for (int ox = 0; ox < out.width; ++ox) {
            float sx0 = ox * fx, sx1 = sx0 + fx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = static_cast<int>(sy0); sy < std::min(height, static_cast<int>(std::ceil(sy1))); ++sy) {
                // Source pixels cut by the box's edge count by the part inside it: going from 5
                // columns to 2, the first output takes columns 0 and 1 whole and half of column 2.
                float wy = std::min(sy1, sy + 1.0f) - std::max(sy0, static_cast<float>(sy));
                for (int sx = static_cast<int>(sx0); sx < std::min(width, static_cast<int>(std::ceil(sx1))); ++sx) {
                    float wx = std::min(sx1, sx + 1.0f) - std::max(sx0, static_cast<float>(sx));
                    float wgt = wx * wy;
                    Color c = Unpack(pixels[static_cast<size_t>(sy) * width + sx]);
                    // Weighting by alpha keeps the hidden colour of transparent pixels from
                    // tinting the edges.
                    r += c.r * c.a * wgt;
                    g += c.g * c.a * wgt;
                    b += c.b * c.a * wgt;
                    a += c.a * wgt;
                    area += wgt;
                }
            }
            // A wholly transparent box keeps the zero pixel it was created with, which also avoids
            // dividing by zero.
            if (a > 0)
                out.pixels[static_cast<size_t>(oy) * out.width + ox] = Pack({static_cast<float>(r / a),
                    static_cast<float>(g / a), static_cast<float>(b / a), static_cast<float>(a / area)});
        }
    }
    return out;
}

}  // namespace eng
