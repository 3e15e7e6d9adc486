/*
 * Paints the dungeon tiles and interface pictures from shapes, at whatever pixel size the image
 * has. Register ties two name prefixes to the entry functions: tile names carry an area and a
 * kind, which pick a palette and a drawing routine, while interface names run through chains of
 * comparisons. A name that nobody knows ends in false. Shapes paint over earlier ones, so the
 * order of calls is the layering. Variation comes from seeds, mostly hashed from the picture's
 * name, and not from a shared random state.
 */
#include "game/scenes/Art.h"

#include <cmath>
#include <map>

#include "engine/gfx/Pictures.h"

namespace korvun {

namespace {

using eng::Color;
using eng::PixelImage;

// t = 0 gives a and t = 1 gives b. Alpha is mixed as well, so blending towards a see-through
// colour also fades the result.
Color Mix(Color a, Color b, float t) {
    return {eng::Lerp(a.r, b.r, t), eng::Lerp(a.g, b.g, t), eng::Lerp(a.b, b.b, t), eng::Lerp(a.a, b.a, t)};
}
// Alpha is kept, so darkening never makes a shape see-through. A k above 1 brightens, and no limit
// is applied here: a channel of 0.5 with k = 2.4 becomes 1.2.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// This is 32-bit FNV-1a, which gives the same number on each run and platform, something std::hash
// does not promise. The cast to an unsigned byte keeps characters above 127 from being
// sign-extended into the upper bits. Changing the function would change the grain and cracks of
// the tiles.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Flagstones with a bevel, cracks and grit.
void DrawFloor(PixelImage& img, const AreaPalette& p, uint32_t seed, float brightness) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    // Distances below are written for a tile 64 pixels wide and scaled by u. On a 128-pixel tile u
    // is 2, so the 1.5 margin becomes 3 pixels.
    const float u = w / 64.0f;
    // The mortar colour fills the whole tile and stays visible as a margin around the slab, so two
    // neighbouring tiles together show a joint.
    img.Clear(Shade(p.Get("mortar"), brightness));
    Color base = Shade(p.Get("floor"), brightness);
    img.FillRoundRect(1.5f * u, 1.5f * u, w - 3 * u, h - 3 * u, 5 * u, Shade(p.Get("floorDark"), brightness));
    // The dark slab ends 1.5 units from each side, and this lighter face runs from 2.5 units to 3
    // units short of the far side. That leaves 1 unit of dark edge at the top and left and 1.5 at
    // the bottom and right, which reads as a bevel lit from the upper left.
    img.FillRoundRect(2.5f * u, 2.5f * u, w - 5.5f * u, h - 5.5f * u, 4.5f * u, base);
    // The gradient ends in the slab's own colour at alpha 0, so no seam shows where it stops at 45
    // per cent of the height.
    img.VerticalGradient(2.5f * u, 2.5f * u, w - 5.5f * u, h * 0.45f, Shade(p.Get("floorLight"), brightness).WithAlpha(0.35f),
                         base.WithAlpha(0));
    img.Speckle(seed, 0.05f, Shade(p.Get("floorDark"), brightness), 0.2f, 0.6f);
    // The shifted seed keeps the light grit from repeating the sequence used for the dark grit.
    img.Speckle(seed + 7, 0.02f, Shade(p.Get("floorLight"), brightness), 0.2f, 0.5f);
    uint32_t s = seed;
    // A linear congruential generator on a local copy of the seed, giving 0 to 1 with both ends
    // possible. The low 8 bits are dropped because they repeat after short cycles in this kind of
    // generator. Each call moves the state on, so adding or removing one changes whatever is drawn
    // after it.
    auto rnd = [&s] {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xffff) / 65535.0f;
    };
    Color crack = Shade(p.Get("floorDark"), brightness * 0.8f);
    // The crack starts between 20 and 80 per cent of the width and in the upper part of the slab,
    // between 20 and 50 per cent of the height, which leaves it room to run down.
    float x = w * (0.2f + 0.6f * rnd()), y = h * (0.2f + 0.3f * rnd());
    for (int i = 0; i < 4; ++i) {
        // Each of the four pieces shifts by up to 15 per cent of the width to either side and by 0
        // to 18 per cent of the height downwards, so the crack wanders but never climbs. Each
        // piece starts where the last one ended.
        float nx = x + (rnd() - 0.5f) * w * 0.3f, ny = y + rnd() * h * 0.18f;
        img.Line(x, y, nx, ny, 1.2f * u, crack);
        x = nx;
        y = ny;
    }
}

// One routine serves walls that run across and walls that run down. It works out bricks along the
// wall and across its thickness, and swaps the axes only when it draws.
void DrawBricks(PixelImage& img, const AreaPalette& p, uint32_t seed, bool vertical) {
    const int w = img.width, h = img.height;
    img.Clear(p.Get("mortar"));
    const float u = (vertical ? w : h) / 20.0f;
    // A horizontal wall is three courses high. A vertical one is thin, so a single course takes 90
    // per cent of its width.
    const float brickH = vertical ? w * 0.9f : h / 3.0f;
    const float brickW = brickH * 1.8f;
    uint32_t s = seed;
    auto rnd = [&s] {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xffff) / 65535.0f;
    };
    float along = static_cast<float>(vertical ? h : w), across = static_cast<float>(vertical ? w : h);
    // Adding 0.5 rounds to the nearest whole course. A vertical wall gives 1 / 0.9 + 0.5 = 1.61,
    // so one course; a horizontal one gives 3.5, so three. The lower limit of 1 keeps at least one
    // course whatever the rounding yields.
    int rows = std::max(1, static_cast<int>(across / brickH + 0.5f));
    for (int r = 0; r < rows; ++r) {
        // Odd courses begin half a brick before the edge, so the joints are staggered and the
        // start of the course has no gap.
        float off = (r % 2) ? brickW * 0.5f : 0;
        for (float a = -off; a < along; a += brickW) {
            Color c = Mix(p.Get("wall"), p.Get("wallDark"), rnd() * 0.5f);
            // Each brick gives up 0.6 u on all four sides, so two neighbours leave a mortar joint
            // of 1.2 u.
            float x0 = a + u * 0.6f, y0 = r * brickH + u * 0.6f, bw = brickW - u * 1.2f, bh = brickH - u * 1.2f;
            // x0 and bw are measured along the wall and y0 and bh across it. For a vertical wall
            // the two pairs change places, which turns the bricks upright without a second layout.
            if (vertical)
                img.FillRoundRect(y0, x0, bh, bw, u, c);
            else
                img.FillRoundRect(x0, y0, bw, bh, u, c);
        }
    }
    img.Speckle(seed, 0.04f, p.Get("wallDark"), 0.2f, 0.6f);
}

void DrawBridge(PixelImage& img, const AreaPalette& p) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    // The picture starts fully transparent, so the gaps between planks and the strips beyond the
    // rails stay see-through.
    img.Clear({0, 0, 0, 0});
    Color wood = p.Get("bridge");
    int planks = 5;
    for (int i = 0; i < planks; ++i) {
        // The planks share 76 per cent of the height, starting at 12. Each gets a pitch of 15.2
        // per cent, of which 3 is left as a gap, so the last one starts at 72.8. The
        // multiplication by a float comes first, which keeps the division by planks from being an
        // integer one.
        float y = h * (0.12f + 0.76f * i / planks);
        img.FillRoundRect(w * 0.02f, y, w * 0.96f, h * 0.76f / planks - h * 0.03f, h * 0.03f,
                          Mix(wood, Shade(wood, 0.6f), (i % 2) * 0.3f));
    }
    // The rails cover 6 to 11 and 89 to 94 per cent of the height, clear of the planks and equally
    // far from both edges.
    img.FillRect(0, h * 0.06f, w, h * 0.05f, Shade(wood, 0.5f));
    img.FillRect(0, h * 0.89f, w, h * 0.05f, Shade(wood, 0.5f));
}

// A sky and a horizon in the area's colours; each area has its own skyline.
void DrawSky(PixelImage& img, const AreaPalette& p, uint32_t seed, std::string_view area, bool skyline) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    img.VerticalGradient(0, 0, w, h, p.Get("sky"), p.Get("skyLow"));
    if (p.starrySky) {
        img.Speckle(seed, 0.0025f, {1, 1, 1, 1}, 0.3f, 1.0f);
        img.Speckle(seed + 3, 0.0006f, p.Get("accent"), 0.5f, 1.0f);
    } else {
        img.Speckle(seed, 0.004f, p.Get("floorLight"), 0.05f, 0.35f);
    }
    // Without a skyline the picture is finished here: "cosmos" tiles want just the sky, "backdrop"
    // goes on to the ground and what stands on it.
    if (!skyline) return;
    uint32_t s = seed;
    auto rnd = [&s] {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xffff) / 65535.0f;
    };
    // The far layer is mixed with the colour of the horizon so that it looks hazy, while the near
    // layer is plain dark wall. The difference gives the depth in the scenes below.
    const Color far = Mix(p.Get("skyLow"), p.Get("wallDark"), 0.6f);
    const Color near = Shade(p.Get("wallDark"), 0.7f);
    // This is the ground line. Shapes that stand on it may reach below, since the ground painted
    // at the end covers their feet.
    const float base = h * 0.86f;
    if (area == "crypt") {
        // Arches and tombstones.
        for (int i = 0; i < 5; ++i) {
            float cx = w * (0.1f + 0.2f * i), aw = w * 0.16f, ah = h * (0.16f + 0.05f * rnd());
            img.FillRect(cx - aw * 0.5f, base - ah, aw, ah + h, far);
            img.FillEllipse(cx, base - ah, aw * 0.5f, aw * 0.45f, far);
            // The opening of the arch is not cut out but painted over in the sky colour, so it has
            // to follow the solid arch. The ellipse after it rounds off the top.
            img.FillRect(cx - aw * 0.28f, base - ah * 0.7f, aw * 0.56f, ah, p.Get("sky"));
            img.FillEllipse(cx, base - ah * 0.7f, aw * 0.28f, aw * 0.25f, p.Get("sky"));
        }
        for (int i = 0; i < 9; ++i) {
            float cx = w * rnd(), tw = w * 0.05f, th = h * (0.03f + 0.03f * rnd());
            img.FillRoundRect(cx, base - th, tw, th + h, tw * 0.5f, near);
        }
    } else if (area == "ruin") {
        // Broken columns under hanging leaves.
        for (int i = 0; i < 6; ++i) {
            float cx = w * (0.08f + 0.17f * i), cw = w * 0.07f, ch = h * (0.1f + 0.2f * rnd());
            img.FillRect(cx - cw * 0.5f, base - ch, cw, ch + h, far);
            img.FillRect(cx - cw * 0.7f, base - ch, cw * 1.4f, h * 0.015f, far);
        }
        for (int i = 0; i < 40; ++i)
            img.FillEllipse(w * rnd(), h * 0.08f * rnd(), w * 0.06f, h * 0.03f, Mix(p.Get("accent"), near, 0.6f));
        // The vines start at the top edge and hang down between 10 and 35 per cent of the height,
        // leaning slightly to the right.
        for (int i = 0; i < 14; ++i) {
            float x = w * rnd();
            img.Line(x, 0, x + w * 0.02f, h * (0.1f + 0.25f * rnd()), w * 0.006f, Mix(p.Get("accent"), near, 0.5f));
        }
    } else if (area == "ice") {
        // Hanging icicles and a row of crystal spires.
        for (int i = 0; i < 24; ++i) {
            float x = w * rnd(), len = h * (0.04f + 0.12f * rnd()), iw = w * 0.025f;
            // A taper is built from 12 stacked slices whose width shrinks with t: the first has
            // the full width, the last a twelfth of it. Each slice is one pixel taller than its
            // share, so rounding leaves no gaps between them.
            for (int k = 0; k < 12; ++k) {
                float t = k / 12.0f;
                img.FillRect(x - iw * (1 - t) * 0.5f, len * t, iw * (1 - t), len / 12.0f + 1, Mix(p.Get("floorLight"), far, 0.4f));
            }
        }
        for (int i = 0; i < 10; ++i) {
            float x = w * rnd(), sh = h * (0.05f + 0.12f * rnd()), sw = w * 0.05f;
            // The same slicing with 16 steps, but upwards from the ground line, so the spires
            // narrow towards the top.
            for (int k = 0; k < 16; ++k) {
                float t = k / 16.0f;
                img.FillRect(x - sw * (1 - t) * 0.5f, base - sh * t, sw * (1 - t), sh / 16.0f + 1, far);
            }
        }
    } else {
        // A volcano glowing behind jagged rocks.
        img.FillEllipse(w * 0.5f, base, w * 0.5f, h * 0.2f, far);
        img.FillEllipse(w * 0.5f, base - h * 0.17f, w * 0.08f, h * 0.02f, p.Get("accent").WithAlpha(0.8f));
        for (int i = 0; i < 6; ++i)
            img.Line(w * 0.5f, base - h * 0.17f, w * (0.42f + 0.16f * rnd()), base - h * (0.05f + 0.1f * rnd()),
                     w * 0.01f, p.Get("mortar").WithAlpha(0.7f));
        for (int i = 0; i < 12; ++i) {
            float x = w * rnd(), rh = h * (0.03f + 0.06f * rnd());
            img.Line(x, base + h * 0.02f, x + w * 0.03f, base - rh, w * 0.04f, near);
        }
    }
    // Painted last so that it hides whatever the skyline shapes drew below the ground line. The
    // gradient then darkens it towards the bottom.
    img.FillRect(0, base, w, h - base, near);
    img.VerticalGradient(0, base, w, h - base, Shade(near, 1.2f), Shade(near, 0.6f));
}


// Glow rings fading outwards: key holes, lights and flashes.
void Glow(PixelImage& img, float cx, float cy, float r, Color c, float strength) {
    // Eight discs are laid from the largest to the smallest, so the centre lies under all of them
    // and builds up the most colour. At strength 1 the outer disc has alpha 0.02 and the
    // innermost, with t = 0.125, about 0.33. The fixed 0.02 keeps the outer rim from vanishing.
    for (int i = 8; i >= 1; --i) {
        float t = i / 8.0f;
        img.FillCircle(cx, cy, r * t, c.WithAlpha(strength * (1 - t) * 0.35f + 0.02f));
    }
}

// A key hole: dark slot in a glowing ring, so locked things read as locked at a glance.
void KeyHole(PixelImage& img, const AreaPalette& p, float cx, float cy, float s) {
    // s scales the whole sign: with s = 10 the glow reaches 16 pixels, the disc 5.5 and the round
    // head of the slot 2.6. The glow comes first so that the disc and the slot stay crisp on top
    // of it.
    Glow(img, cx, cy, s * 1.6f, p.Get("accent"), 1.0f);
    img.FillCircle(cx, cy, s * 0.55f, Shade(p.Get("accent"), 1.2f));
    img.FillCircle(cx, cy - s * 0.12f, s * 0.26f, Color::Hex(0x000000));
    img.FillRect(cx - s * 0.11f, cy - s * 0.12f, s * 0.22f, s * 0.45f, Color::Hex(0x000000));
}

// The door leaf's wood by area: crypt oak, mossy ruin planks, frosted pine, charred lava iron-wood.
Color DoorWood(const AreaPalette& p, std::string_view area) {
    // The palette's bridge colour is the common wood, so doors, chests and bridges of an area
    // match. Only ice and lava mix it with a tint; other areas get it as it is.
    Color wood = p.Get("bridge");
    if (area == "ice") return Mix(wood, Color::Hex(0x6d7f8c), 0.55f);
    if (area == "lava") return Mix(wood, Color::Hex(0x1a1010), 0.45f);
    return wood;
}

// A planked door with iron bands, rivets and a ring; hingeLeft puts the hinges on the left.
void DrawDoorLeaf(PixelImage& img, const AreaPalette& p, std::string_view area, float x, float y, float w, float h,
                  bool hingeLeft, bool keyHole) {
    Color wood = DoorWood(p, area);
    Color iron = Mix(p.Get("wallDark"), Color::Hex(0x2a2a30), 0.5f);
    // This darker slab shows between the planks and round them, which draws the joints without any
    // lines.
    img.FillRoundRect(x, y, w, h, w * 0.18f, Shade(wood, 0.45f));
    const int planks = 4;
    // Four planks share the width less 4 per cent on each side. For w = 100 that is 23 per plank,
    // of which 20.24 is painted, with 1.38 left free on either side.
    const float pw = (w - w * 0.08f) / planks;
    for (int i = 0; i < planks; ++i)
        img.FillRoundRect(x + w * 0.04f + i * pw + pw * 0.06f, y + h * 0.03f, pw * 0.88f, h * 0.94f, pw * 0.2f,
                          Mix(wood, Shade(wood, 0.7f), (i % 2) * 0.35f));
    img.VerticalGradient(x, y, w, h * 0.4f, Color::Hex(0xffffff, 0.12f), Color::Hex(0xffffff, 0));
    // Each band is an iron strip with a lighter line along its top edge and four rivets, at 12,
    // 37, 62 and 87 per cent of the width. The bands follow the planks because they lie across
    // them.
    for (float by : {0.2f, 0.74f}) {
        img.FillRect(x + w * 0.02f, y + h * by, w * 0.96f, h * 0.085f, iron);
        img.FillRect(x + w * 0.02f, y + h * by, w * 0.96f, h * 0.02f, Shade(iron, 1.8f));
        for (int k = 0; k < 4; ++k)
            img.FillCircle(x + w * (0.12f + 0.25f * k), y + h * (by + 0.043f), w * 0.035f, Shade(iron, 2.2f));
    }
    const float hx = hingeLeft ? x + w * 0.08f : x + w * 0.92f;
    // The hinge plates use the same two heights as the bands, starting a little above them, so
    // that each band seems to end in its hinge.
    for (float by : {0.2f, 0.74f}) img.FillRoundRect(hx - w * 0.06f, y + h * (by - 0.02f), w * 0.12f, h * 0.125f, w * 0.03f, iron);
    // The handle side is opposite the hinges: hinges at 8 per cent of the width put the ring or
    // key hole at 78 per cent.
    const float rx = hingeLeft ? x + w * 0.78f : x + w * 0.22f;
    if (area == "ruin")
        for (int k = 0; k < 5; ++k)
            img.FillEllipse(x + w * (0.1f + 0.2f * k), y + h * (0.9f - 0.04f * (k % 2)), w * 0.1f, h * 0.04f,
                            p.Get("accent").WithAlpha(0.7f));
    if (area == "ice") img.FillRect(x, y, w, h * 0.06f, p.Get("accent").WithAlpha(0.8f));
    if (keyHole) {
        KeyHole(img, p, rx, y + h * 0.5f, w * 0.11f);
    } else {
        // The corner radius is half the side of the square, so the rounded rectangle comes out as
        // a circle. It stands where a locked door shows its key hole.
        img.StrokeRoundRect(rx - w * 0.07f, y + h * 0.47f, w * 0.14f, w * 0.14f, w * 0.07f, w * 0.025f, Shade(iron, 2.4f));
    }
}

// Door tile of a side wall: a stone arch holding the door, or the open passage with the leaf swung back.
void DrawDoorTile(PixelImage& img, const AreaPalette& p, std::string_view area, uint32_t seed, bool left, bool open) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    DrawFloor(img, p, seed, 0.85f);
    const float ax = w * 0.14f, ay = h * 0.08f, aw = w * 0.72f, ah = h * 0.86f;
    // Two larger rounded shapes, dark and then lighter, form the stone arch. What is drawn inside
    // afterwards covers their middle and leaves just the frame.
    img.FillRoundRect(ax - w * 0.07f, ay - h * 0.04f, aw + w * 0.14f, ah + h * 0.06f, aw * 0.5f, p.Get("wallDark"));
    img.FillRoundRect(ax - w * 0.04f, ay - h * 0.01f, aw + w * 0.08f, ah, aw * 0.45f, p.Get("wall"));
    if (open) {
        img.FillRoundRect(ax, ay + h * 0.04f, aw, ah - h * 0.04f, aw * 0.42f, Color::Hex(0x050407));
        img.VerticalGradient(ax, ay + ah * 0.55f, aw, ah * 0.45f, Color::Hex(0x000000, 0), p.Get("accent").WithAlpha(0.25f));
        // An open leaf is seen nearly edge-on, so it takes a fifth of the opening and stands at
        // its hinge side. The rest of the opening stays the near-black passage painted before it.
        const float lw = aw * 0.2f;
        DrawDoorLeaf(img, p, area, left ? ax : ax + aw - lw, ay + h * 0.06f, lw, ah - h * 0.08f, left, false);
    } else {
        DrawDoorLeaf(img, p, area, ax, ay + h * 0.04f, aw, ah - h * 0.04f, left, true);
    }
    // The wall side of the tile is darker, so the door reads as set into that wall.
    if (left)
        img.FillRect(0, 0, w * 0.07f, h, p.Get("wallDark"));
    else
        img.FillRect(w * 0.93f, 0, w * 0.07f, h, p.Get("wallDark"));
}

// Steps receding into darkness (down) or rising towards light (up).
void DrawStairs(PixelImage& img, const AreaPalette& p, uint32_t seed, bool down, bool locked) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    DrawFloor(img, p, seed, 0.9f);
    const float x0 = w * 0.1f, y0 = h * 0.1f, sw = w * 0.8f, sh = h * 0.8f;
    img.FillRoundRect(x0 - w * 0.03f, y0 - h * 0.03f, sw + w * 0.06f, sh + h * 0.06f, w * 0.06f, p.Get("wallDark"));
    const int steps = 6;
    // Each step reaches from its own top edge down to the common bottom, and the next one covers
    // all but a strip of it. With six steps the tops lie at 0, 15, 30, 45, 60 and 75 per cent of
    // sh, so the order from first to last must stay.
    for (int i = 0; i < steps; ++i) {
        // The cast keeps this from being an integer division, which would give 0 for each step.
        float t = static_cast<float>(i) / steps;
        // Each step is narrower than the one before, which gives the perspective. The last, with t
        // = 5/6, is inset by about 32 per cent on both sides and keeps roughly 37 per cent of the
        // width.
        float inset = t * sw * 0.38f;
        // Going down, the colour runs from 15 per cent black at the first step to about 86 per
        // cent at the last. Going up, it brightens from the dark floor colour towards the light
        // one.
        Color c = down ? Mix(p.Get("floorLight"), Color::Hex(0x000000), 0.15f + t * 0.85f)
                       : Mix(Shade(p.Get("floorDark"), 0.8f), p.Get("floorLight"), t);
        img.FillRect(x0 + inset, y0 + t * sh * 0.9f, sw - 2 * inset, sh * (1 - t * 0.9f), c);
        img.FillRect(x0 + inset, y0 + t * sh * 0.9f, sw - 2 * inset, h * 0.018f, Shade(c, 1.4f).WithAlpha(0.8f));
    }
    if (down) {
        img.FillEllipse(w * 0.5f, y0 + sh * 0.93f, sw * 0.16f, sh * 0.05f, Color::Hex(0x000000));
        // The locked flag matters only for stairs that lead down. The grille goes over the
        // finished steps and the key hole over the grille.
        if (locked) {
            Color iron = Mix(p.Get("wallDark"), Color::Hex(0x222228), 0.5f);
            for (int k = 0; k < 5; ++k) {
                float bx = x0 + sw * (0.12f + 0.19f * k);
                img.FillRect(bx - w * 0.02f, y0, w * 0.04f, sh, iron);
                img.FillRect(bx - w * 0.02f, y0, w * 0.012f, sh, Shade(iron, 2.0f));
            }
            for (float by : {0.12f, 0.88f}) img.FillRect(x0, y0 + sh * by - h * 0.025f, sw, h * 0.05f, iron);
            KeyHole(img, p, w * 0.5f, h * 0.5f, w * 0.11f);
        } else {
            Glow(img, w * 0.5f, y0 + sh * 0.8f, w * 0.3f, p.Get("accent"), 0.6f);
        }
    } else {
        Glow(img, w * 0.5f, y0 + sh * 0.92f, w * 0.28f, Color::Hex(0xfff2c0), 0.7f);
        // A shaft and two strokes that meet just above it form an arrow pointing up.
        img.Line(w * 0.5f, h * 0.62f, w * 0.5f, h * 0.36f, w * 0.05f, Color::Hex(0xfff2d6, 0.85f));
        img.Line(w * 0.38f, h * 0.46f, w * 0.5f, h * 0.34f, w * 0.05f, Color::Hex(0xfff2d6, 0.85f));
        img.Line(w * 0.62f, h * 0.46f, w * 0.5f, h * 0.34f, w * 0.05f, Color::Hex(0xfff2d6, 0.85f));
    }
}

// A chest: locked with a glowing key hole, or open with its treasure shining.
void DrawChest(PixelImage& img, const AreaPalette& p, std::string_view area, bool open) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    img.Clear({0, 0, 0, 0});
    Color wood = DoorWood(p, area);
    Color gold = Color::Hex(0xe0b040);
    img.FillEllipse(w * 0.5f, h * 0.86f, w * 0.42f, h * 0.07f, Color::Hex(0x000000, 0.45f));
    // The body and its two straps are common to both states; only the lid and what lies above the
    // rim differ.
    img.FillRoundRect(w * 0.12f, h * 0.46f, w * 0.76f, h * 0.38f, w * 0.05f, wood);
    img.FillRect(w * 0.12f, h * 0.46f, w * 0.76f, h * 0.06f, Shade(wood, 0.6f));
    for (float bx : {0.2f, 0.74f}) img.FillRect(w * bx, h * 0.46f, w * 0.06f, h * 0.38f, gold);
    if (open) {
        Glow(img, w * 0.5f, h * 0.42f, w * 0.45f, Color::Hex(0xffe08a), 1.0f);
        // The raised lid sits higher and is flatter than the closed one, leaving a space above the
        // body where the glow shows. The coins come after the body and overlap its rim.
        img.FillRoundRect(w * 0.14f, h * 0.12f, w * 0.72f, h * 0.2f, w * 0.08f, Shade(wood, 0.8f));
        for (int k = 0; k < 6; ++k) img.FillCircle(w * (0.25f + 0.1f * k), h * (0.44f - 0.03f * (k % 2)), w * 0.06f, gold);
    } else {
        // The closed lid ends at 50 per cent of the height and the body begins at 46, so the
        // overlap hides the seam. The lock plate spans 42 to 58 per cent both ways, which centres
        // it on the key hole at 50.
        img.FillRoundRect(w * 0.12f, h * 0.24f, w * 0.76f, h * 0.26f, w * 0.14f, Shade(wood, 1.1f));
        for (float bx : {0.2f, 0.74f}) img.FillRect(w * bx, h * 0.24f, w * 0.06f, h * 0.26f, gold);
        img.FillRoundRect(w * 0.42f, h * 0.42f, w * 0.16f, h * 0.16f, w * 0.03f, gold);
        KeyHole(img, p, w * 0.5f, h * 0.5f, w * 0.06f);
    }
}

// Area detail on floor variants: bones, leaves, frost, or a glowing crack.
void DrawFloorDetail(PixelImage& img, const AreaPalette& p, std::string_view area, uint32_t seed) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    uint32_t s = seed;
    auto rnd = [&s] {
        s = s * 1103515245u + 12345u;
        return ((s >> 8) & 0xffff) / 65535.0f;
    };
    if (area == "crypt") {
        Color bone = Color::Hex(0xd8cfb8, 0.85f);
        // The centre stays between 30 and 70 per cent of the width. The knobs reach 17 per cent
        // out plus a radius of 3.5, so the bone keeps within 9.5 to 90.5 per cent and is not cut
        // at the tile's edge.
        float cx = w * (0.3f + 0.4f * rnd()), cy = h * (0.35f + 0.3f * rnd());
        img.Line(cx - w * 0.16f, cy + h * 0.06f, cx + w * 0.16f, cy - h * 0.06f, w * 0.045f, bone);
        // e picks the left or right end of the bone. The knob's height moves with the sign of e
        // because the shaft rises to the right.
        for (float e : {-1.0f, 1.0f}) {
            img.FillCircle(cx + e * w * 0.17f, cy - e * h * 0.065f - h * 0.02f, w * 0.035f, bone);
            img.FillCircle(cx + e * w * 0.17f, cy - e * h * 0.065f + h * 0.02f, w * 0.035f, bone);
        }
    } else if (area == "ruin") {
        for (int i = 0; i < 7; ++i)
            img.FillEllipse(w * (0.15f + 0.7f * rnd()), h * (0.15f + 0.7f * rnd()), w * 0.07f, h * 0.04f,
                            Mix(p.Get("accent"), p.Get("floorDark"), 0.4f * rnd()).WithAlpha(0.8f));
    } else if (area == "ice") {
        float x = w * 0.2f, y = h * 0.3f;
        for (int i = 0; i < 5; ++i) {
            // Five steps of 14 per cent lead from 20 to 90 per cent of the width. Subtracting 0.3
            // instead of 0.5 makes the vein drift downwards: a step moves between 6 per cent up
            // and 14 per cent down.
            float nx = x + w * 0.14f, ny = y + (rnd() - 0.3f) * h * 0.2f;
            img.Line(x, y, nx, ny, w * 0.02f, p.Get("accent").WithAlpha(0.9f));
            x = nx;
            y = ny;
        }
        img.Speckle(seed + 5, 0.03f, p.Get("accent"), 0.3f, 0.8f);
    } else {
        float x = w * 0.15f, y = h * (0.4f + 0.2f * rnd());
        for (int i = 0; i < 5; ++i) {
            float nx = x + w * 0.15f, ny = y + (rnd() - 0.5f) * h * 0.2f;
            // The same piece is drawn twice, first wide and faint and then narrow and bright, so
            // the crack seems to light the stone around it.
            img.Line(x, y, nx, ny, w * 0.07f, p.Get("accent").WithAlpha(0.25f));
            img.Line(x, y, nx, ny, w * 0.03f, Mix(p.Get("accent"), Color::Hex(0xffe08a), 0.4f));
            x = nx;
            y = ny;
        }
    }
}

// Expects a name such as "crypt/floor": the part before the first slash is the area, the rest the
// kind. A missing slash, an area without a palette or an unknown kind returns false, and in each
// case nothing has been drawn on the image yet.
bool DrawTile(const std::map<std::string, AreaPalette>& palettes, std::string_view rest, PixelImage& img) {
    size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    // The map is keyed by std::string with the default ordering, which cannot look up a
    // string_view directly, so a temporary string is made.
    auto it = palettes.find(std::string(rest.substr(0, slash)));
    if (it == palettes.end()) return false;
    const AreaPalette& p = it->second;
    std::string_view kind = rest.substr(slash + 1);
    std::string_view area = rest.substr(0, slash);
    // The seed covers the area and the kind together, so "crypt/floor" and "ice/floor" get
    // different cracks, while a tile drawn again under the same name looks the same.
    uint32_t seed = Hash(rest);
    if (kind == "floor") {
        DrawFloor(img, p, seed, 1.0f);
    } else if (kind == "hidden") {
        // Drawn greyed on screen; a fog of the area's hidden colour over the stones.
        DrawFloor(img, p, seed, 0.8f);
        float w = static_cast<float>(img.width);
        // The width serves for both axes here, so the frame fits as long as tiles are square.
        img.FillRoundRect(w * 0.04f, w * 0.04f, w * 0.92f, w * 0.92f, w * 0.08f, p.Get("hidden").WithAlpha(0.8f));
        img.StrokeRoundRect(w * 0.04f, w * 0.04f, w * 0.92f, w * 0.92f, w * 0.08f, w * 0.02f,
                            p.Get("floorLight").WithAlpha(0.35f));
    } else if (kind == "enabled") {
        DrawFloor(img, p, seed, 0.9f);
        float w = static_cast<float>(img.width);
        // The fog is thinner than on a hidden tile, 0.55 against 0.8, and the rim is wider and in
        // the accent colour, so the two states can be told apart.
        img.FillRoundRect(w * 0.04f, w * 0.04f, w * 0.92f, w * 0.92f, w * 0.08f, p.Get("hidden").WithAlpha(0.55f));
        img.StrokeRoundRect(w * 0.04f, w * 0.04f, w * 0.92f, w * 0.92f, w * 0.08f, w * 0.035f, p.Get("accent").WithAlpha(0.8f));
    } else if (kind == "floor2" || kind == "floor3") {
        DrawFloor(img, p, seed, kind == "floor2" ? 0.96f : 1.0f);
        if (kind == "floor3") DrawFloorDetail(img, p, area, seed);
        else img.Speckle(seed + 11, 0.06f, p.Get("floorDark"), 0.3f, 0.7f);
    } else if (kind == "hidden_top") {
        DrawBricks(img, p, seed, false);
        float w = static_cast<float>(img.width);
        img.FillRect(0, 0, w, static_cast<float>(img.height), p.Get("hidden").WithAlpha(0.6f));
    } else if (kind == "upperwall2") {
        // A torch in its sconce.
        DrawBricks(img, p, seed, false);
        float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
        // Starting from transparent black, this darkens the lower 30 per cent of the wall so that
        // it seems to meet the floor in shadow.
        img.VerticalGradient(0, h * 0.7f, w, h * 0.3f, {0, 0, 0, 0}, {0, 0, 0, 0.45f});
        Glow(img, w * 0.5f, h * 0.36f, w * 0.4f, p.Get("accent"), 0.8f);
        img.FillRect(w * 0.46f, h * 0.42f, w * 0.08f, h * 0.32f, Color::Hex(0x3a2a1a));
        img.FillEllipse(w * 0.5f, h * 0.34f, w * 0.08f, h * 0.12f, Color::Hex(0xffb040));
        img.FillEllipse(w * 0.5f, h * 0.37f, w * 0.04f, h * 0.06f, Color::Hex(0xfff2c0));
    } else if (kind == "wall_upper" || kind == "wall_lower") {
        // Corner pieces end in a capstone.
        DrawBricks(img, p, seed, true);
        float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
        // The capstone is 18 per cent high, so starting at 82 per cent puts it flush with the
        // lower edge. The upper piece carries it at the top.
        float y = kind == "wall_upper" ? 0 : h * 0.82f;
        img.FillRoundRect(0, y, w, h * 0.18f, w * 0.2f, p.Get("wallDark"));
        img.FillRoundRect(w * 0.12f, y + h * 0.02f, w * 0.76f, h * 0.14f, w * 0.15f, p.Get("wall"));
    } else if (kind == "localdoor" || kind == "localdoor_open") {
        // Drawn on the thin side wall: a door slab in the bricks, or the gap it leaves.
        DrawBricks(img, p, seed, true);
        float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
        if (kind == "localdoor") {
            img.FillRoundRect(0, h * 0.12f, w, h * 0.76f, w * 0.3f, DoorWood(p, area));
            for (float by : {0.25f, 0.7f}) img.FillRect(0, h * by, w, h * 0.05f, Color::Hex(0x2a2a30));
            Glow(img, w * 0.5f, h * 0.5f, w * 0.9f, p.Get("accent"), 1.0f);
            img.FillCircle(w * 0.5f, h * 0.5f, w * 0.25f, p.Get("accent"));
        } else {
            img.FillRoundRect(0, h * 0.12f, w, h * 0.76f, w * 0.3f, Color::Hex(0x050407));
        }
    } else if (kind == "door_left" || kind == "door_right" || kind == "door_left_open" || kind == "door_right_open") {
        // The four names allowed here are told apart by their text. "door_left" is nine letters
        // long, which is why nine are compared. "door_right" is ten, so a kind longer than that is
        // one of the open ones.
        DrawDoorTile(img, p, area, seed, kind.substr(0, 9) == "door_left", kind.size() > 10 && kind.substr(kind.size() - 4) == "open");
    } else if (kind == "stairs_up") {
        DrawStairs(img, p, seed, false, false);
    } else if (kind == "stairs_down_locked" || kind == "stairs_down_open") {
        DrawStairs(img, p, seed, true, kind == "stairs_down_locked");
    } else if (kind == "story_locked" || kind == "story_open") {
        DrawChest(img, p, area, kind == "story_open");
    } else if (kind == "flash" || kind == "flash_local") {
        img.Clear({0, 0, 0, 0});
        float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
        Color c = kind == "flash" ? p.Get("accent") : Mix(p.Get("accent"), Color::Hex(0xffffff), 0.5f);
        // Taking the shorter side keeps the glow round and inside the picture when it is not
        // square.
        Glow(img, w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f, c, 1.0f);
        // Eight rays, 45 degrees apart, reach 45 per cent of the width and height from the centre.
        // On a picture that is not square they stretch with it.
        for (int i = 0; i < 8; ++i) {
            float a = i * 3.14159265f / 4.0f;
            img.Line(w * 0.5f, h * 0.5f, w * (0.5f + 0.45f * std::cos(a)), h * (0.5f + 0.45f * std::sin(a)), w * 0.03f,
                     c.WithAlpha(0.6f));
        }
    } else if (kind == "upperwall") {
        DrawBricks(img, p, seed, false);
        img.VerticalGradient(0, img.height * 0.7f, static_cast<float>(img.width), img.height * 0.3f, {0, 0, 0, 0},
                             {0, 0, 0, 0.45f});
    } else if (kind == "wall") {
        DrawBricks(img, p, seed, true);
    } else if (kind == "bridge") {
        DrawBridge(img, p);
    } else if (kind == "cosmos") {
        DrawSky(img, p, seed, rest.substr(0, slash), false);
    } else if (kind == "backdrop") {
        DrawSky(img, p, seed, rest.substr(0, slash), true);
    } else {
        return false;
    }
    return true;
}

// ---- Tutorial pictures (begin) ----
// The hint overlay's dark colour; the fills around the spotlight use the same.
constexpr uint32_t kTutorialShade = 0x07040c;
constexpr float kTutorialShadeAlpha = 0.78f;

// Gives 0 up to a, 1 from b on, and a curve between them that is flat at both ends, so no edge
// shows where the fade starts. For a = 0.82, b = 1 and x = 0.91, t is 0.5 and so is the result. a
// and b must differ, since their difference is the divisor.
float SmoothStep(float a, float b, float x) {
    float t = eng::Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Distance from the centre in units of the inscribed ellipse (1 on its rim).
float EllipseDistance(const PixelImage& img, int x, int y) {
    // The added 0.5 measures from the pixel's centre, which keeps both halves symmetrical: in a
    // picture 100 pixels wide x runs from -0.99 to 0.99. Towards the corners the distance exceeds
    // 1.
    float dx = (x + 0.5f) / img.width * 2 - 1, dy = (y + 0.5f) / img.height * 2 - 1;
    return std::sqrt(dx * dx + dy * dy);
}

bool DrawTutorialUi(std::string_view kind, PixelImage& img) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const Color parchment = Color::Hex(0xf7ebcf), parchmentDark = Color::Hex(0xe3c98f);
    const Color rim = Color::Hex(0x6b3f12), gold = Color::Hex(0xffd97a);
    if (kind == "spotlight") {
        // Dark all round, a clear soft-edged hole in the middle with a warm rim of light.
        img.Clear({0, 0, 0, 0});
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float d = EllipseDistance(img, x, y);
                // Up to a distance of 0.82 nothing is darkened, and from the rim outwards the full
                // shade applies. The corners lie beyond 1, so they join the fills around the
                // picture.
                img.Blend(x, y, Color::Hex(kTutorialShade), kTutorialShadeAlpha * SmoothStep(0.82f, 1.0f, d));
                // The gold rim peaks at 0.86 and is gone 0.07 to either side, so it covers the
                // start of the dark edge. Squaring it below makes it fade more softly.
                float ring = 1 - std::abs(d - 0.86f) / 0.07f;
                if (ring > 0) img.Blend(x, y, gold, 0.55f * ring * ring);
            }
    } else if (kind == "veil") {
        // Dims the hole until the hint's button takes taps.
        img.Clear({0, 0, 0, 0});
        // The reverse of the spotlight: full strength out to 0.7 and gone at 0.86, where the
        // spotlight's gold rim is brightest, so the two pictures fit together.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.Blend(x, y, Color::Hex(kTutorialShade), 0.35f * (1 - SmoothStep(0.7f, 0.86f, EllipseDistance(img, x, y))));
    } else if (kind == "ring") {
        // A bright ring that pulses round the object once it can be tapped.
        img.Clear({0, 0, 0, 0});
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float ring = 1 - std::abs(EllipseDistance(img, x, y) - 0.9f) / 0.09f;
                if (ring > 0) img.Blend(x, y, gold, ring * ring);
            }
    } else if (kind == "bubble") {
        // A parchment speech bubble with a dark rim and a thin gold line inside.
        const float r = std::min(w, h) * 0.22f;
        img.Clear({0, 0, 0, 0});
        // The shadow reaches the lower edge while the bubble ends at 95 per cent of the height, so
        // a strip of shadow shows beneath it.
        img.FillRoundRect(0, h * 0.04f, w, h * 0.96f, r, Color::Hex(0x000000, 0.4f));
        img.FillRoundRect(0, 0, w, h * 0.95f, r, rim);
        // The rim is a fixed 3 pixels at any size. Taking the same 3 off the radius keeps the
        // inner corner parallel to the outer one.
        img.FillRoundRect(3, 3, w - 6, h * 0.95f - 6, r - 3, parchment);
        img.VerticalGradient(3, h * 0.55f, w - 6, h * 0.4f - 6, parchment.WithAlpha(0), parchmentDark.WithAlpha(0.8f));
        img.StrokeRoundRect(7, 7, w - 14, h * 0.95f - 14, r - 6, 1.2f, Color::Hex(0xc9a24a, 0.8f));
    } else if (kind == "bubble_pointer_up" || kind == "bubble_pointer_down") {
        // A wedge that joins the bubble's rim; drawn pointing down and mirrored for up.
        img.Clear({0, 0, 0, 0});
        const bool up = kind == "bubble_pointer_up";
        for (int y = 0; y < img.height; ++y) {
            float t = (y + 0.5f) / h;  // 0 at the bubble, 1 at the tip
            // Only t is turned round for the upward pointer; the rest of the loop works from t and
            // needs no second version.
            if (up) t = 1 - t;
            float half = (1 - t) * w * 0.5f;
            for (int x = 0; x < img.width; ++x) {
                float dx = std::abs(x + 0.5f - w * 0.5f);
                // This is how far, in pixels, the point lies inside the slanted side. Below 1 it
                // also serves as the alpha, which smooths the edge.
                float edge = half - dx;
                if (edge <= 0) continue;
                float inner = edge - 2.5f;
                // Points more than 2.5 pixels inside are parchment, except near the tip, which is
                // all rim. No rim crosses the base, so the wedge opens into the bubble. The
                // downward one uses a darker tone because the bubble's lower part is shaded.
                if (inner > 0 && t < 0.82f)
                    img.Blend(x, y, up ? parchment : Mix(parchment, parchmentDark, 0.6f), std::min(1.0f, inner));
                else
                    img.Blend(x, y, rim, std::min(1.0f, edge));
            }
        }
    } else {
        return false;
    }
    return true;
}
// ---- Tutorial pictures (end) ----

// ---- Main menu and dungeon selection pictures (begin) ----

// A stone plaque for a dungeon tile: a bevelled slab with an arched doorway.
void DrawDungeonPlaque(PixelImage& img, uint32_t stone, uint32_t rim, uint32_t door, uint32_t glow) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const float r = std::min(w, h) * 0.16f;
    img.FillRoundRect(0, h * 0.05f, w, h * 0.95f, r, Color::Hex(0x000000, 0.5f));
    img.FillRoundRect(0, 0, w, h * 0.94f, r, Color::Hex(rim));
    img.FillRoundRect(w * 0.04f, h * 0.05f, w * 0.92f, h * 0.82f, r * 0.8f, Color::Hex(stone));
    img.VerticalGradient(w * 0.04f, h * 0.05f, w * 0.92f, h * 0.35f, Color::Hex(0xffffff, 0.18f), Color::Hex(0xffffff, 0));
    // Mixing the stone colour into the seed gives each kind of plaque its own grain.
    img.Speckle(Hash("plaque") ^ stone, 0.01f, Color::Hex(0x000000), 0.1f, 0.3f);
    // The doorway, behind the number.
    const float dw = w * 0.42f, dh = h * 0.56f, dx = (w - dw) * 0.5f, dy = h * 0.2f;
    // Both radii come from the door's width, so the arch stays a true half circle whatever the
    // shape of the plaque. The rectangle below starts at the circle's centre and has the same
    // width.
    img.FillEllipse(w * 0.5f, dy + dw * 0.5f, dw * 0.5f, dw * 0.5f, Color::Hex(door));
    img.FillRect(dx, dy + dw * 0.5f, dw, dh - dw * 0.5f, Color::Hex(door));
    Glow(img, w * 0.5f, dy + dh * 0.6f, dw * 0.7f, Color::Hex(glow), 0.35f);
    img.StrokeRoundRect(w * 0.06f, h * 0.07f, w * 0.88f, h * 0.78f, r * 0.7f, 1.5f, Color::Hex(0xffe3a0, 0.35f));
}

bool DrawMenuUi(std::string_view kind, PixelImage& img) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    if (kind == "dungeon_open") {
        DrawDungeonPlaque(img, 0x6b5a48, 0x3a2a18, 0x1a120c, 0xffb347);
    } else if (kind == "dungeon_locked") {
        DrawDungeonPlaque(img, 0x3b3744, 0x1c1a22, 0x0e0d12, 0x000000);
        // A padlock over the doorway.
        const float cx = w * 0.5f, cy = h * 0.5f, s = std::min(w, h) * 0.34f;
        // The shackle reaches below the top of the lock's body, and since the body is drawn after
        // it, its lower end is hidden.
        img.StrokeRoundRect(cx - s * 0.32f, cy - s * 0.62f, s * 0.64f, s * 0.7f, s * 0.3f, s * 0.12f, Color::Hex(0x9a9aa8));
        img.FillRoundRect(cx - s * 0.5f, cy - s * 0.15f, s, s * 0.75f, s * 0.12f, Color::Hex(0x8a8a98));
        img.FillRoundRect(cx - s * 0.5f, cy - s * 0.15f, s, s * 0.25f, s * 0.12f, Color::Hex(0xc0c0cc, 0.6f));
        img.FillCircle(cx, cy + s * 0.15f, s * 0.12f, Color::Hex(0x1a1820));
        img.FillRect(cx - s * 0.05f, cy + s * 0.15f, s * 0.1f, s * 0.25f, Color::Hex(0x1a1820));
    } else if (kind == "dungeon_endless") {
        DrawDungeonPlaque(img, 0x5a2a2a, 0x2e1010, 0x140606, 0xff4a3a);
        // An endless loop over the doorway.
        const float cx = w * 0.5f, cy = h * 0.45f, s = std::min(w, h) * 0.16f;
        // The loop follows a lemniscate, a figure eight on its side, in 64 short straight pieces.
        // The last piece ends at a full turn, where the first began, so the curve closes.
        for (int i = 0; i < 64; ++i) {
            const float a0 = i * 6.2831853f / 64, a1 = (i + 1) * 6.2831853f / 64;
            auto x = [&](float a) { return cx + s * 1.6f * std::cos(a) / (1 + std::sin(a) * std::sin(a)); };
            auto y = [&](float a) { return cy + s * 1.6f * std::sin(a) * std::cos(a) / (1 + std::sin(a) * std::sin(a)); };
            img.Line(x(a0), y(a0), x(a1), y(a1), s * 0.35f, Color::Hex(0xff6a5a));
        }
    } else if (kind == "switch_track") {
        // An off switch: dark, its knob on the left.
        img.FillRoundRect(0, 0, w, h, h * 0.5f, Color::Hex(0x120e16, 0.9f));
        img.StrokeRoundRect(0, 0, w, h, h * 0.5f, 2, Color::Hex(0xc9a24a, 0.7f));
        img.FillCircle(h * 0.5f, h * 0.5f, h * 0.36f, Color::Hex(0x8a8098));
    } else if (kind == "switch_on") {
        // Drawn over the track: lit, its knob on the right.
        img.FillRoundRect(0, 0, w, h, h * 0.5f, Color::Hex(0x3fa34d));
        img.FillRoundRect(h * 0.2f, h * 0.08f, w - h * 0.4f, h * 0.3f, h * 0.15f, Color::Hex(0xffffff, 0.2f));
        img.FillCircle(w - h * 0.5f, h * 0.5f, h * 0.4f, Color::Hex(0xfff2d6));
    } else if (kind == "purse") {
        img.FillRoundRect(0, 0, w, h, h * 0.5f, Color::Hex(0x120e16, 0.8f));
        img.StrokeRoundRect(0, 0, w, h, h * 0.5f, 2, Color::Hex(0xc9a24a, 0.6f));
    } else {
        return false;
    }
    return true;
}

// ---- Main menu and dungeon selection pictures (end) ----

bool DrawUi(std::string_view kind, PixelImage& img) {
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    const float r = std::min(w, h) * 0.22f;
    // The layers are shadow, rim, lower colour, upper colour and a strip of gloss. The upper
    // colour covers only the top half of the face and lets a tenth of the lower one through, which
    // makes the button look domed.
    auto button = [&](uint32_t top, uint32_t bottom, uint32_t rim) {
        img.FillRoundRect(0, h * 0.06f, w, h * 0.94f, r, Color::Hex(0x000000, 0.45f));
        img.FillRoundRect(0, 0, w, h * 0.94f, r, Color::Hex(rim));
        img.FillRoundRect(w * 0.03f, h * 0.05f, w * 0.94f, h * 0.82f, r * 0.85f, Color::Hex(bottom));
        img.FillRoundRect(w * 0.03f, h * 0.05f, w * 0.94f, h * 0.42f, r * 0.85f, Color::Hex(top, 0.9f));
        img.FillRoundRect(w * 0.08f, h * 0.09f, w * 0.84f, h * 0.12f, h * 0.06f, Color::Hex(0xffffff, 0.25f));
    };
    if (kind == "button_gold") {
        button(0xffd97a, 0xe0a23a, 0x7a4a12);
    } else if (kind == "button_blue") {
        button(0x6fb6ff, 0x2f6fc4, 0x173a6e);
    } else if (kind == "button_red") {
        button(0xff8a7a, 0xc43b2f, 0x6e1a17);
    } else if (kind == "button_dark") {
        button(0x5a5366, 0x342f3d, 0x18151d);
    } else if (kind == "panel") {
        // The insets are pixels and not fractions, so the frame keeps its thickness on panels of
        // any size. The radii shrink from 18 to 16 and 13 as the layers move inwards.
        img.FillRoundRect(0, 0, w, h, 18, Color::Hex(0x000000, 0.5f));
        img.FillRoundRect(2, 2, w - 4, h - 4, 16, Color::Hex(0x6b4a22));
        img.FillRoundRect(6, 6, w - 12, h - 12, 13, Color::Hex(0x2a2130));
        img.VerticalGradient(6, 6, w - 12, h * 0.3f, Color::Hex(0x4a3a55, 0.6f), Color::Hex(0x2a2130, 0));
        img.StrokeRoundRect(10, 10, w - 20, h - 20, 10, 1.5f, Color::Hex(0xc9a24a, 0.5f));
    } else if (kind == "bar") {
        img.FillRoundRect(0, 0, w, h, h * 0.3f, Color::Hex(0x120e16, 0.85f));
        img.StrokeRoundRect(0, 0, w, h, h * 0.3f, 2, Color::Hex(0xc9a24a, 0.6f));
    } else if (kind == "bar_top" || kind == "bar_bottom") {
        // A bar flush with the window's edge: square there, rounded on the inner side whatever its height.
        const float rr = std::min(w * 0.06f, h * 0.35f);
        // The shape is drawn two radii taller than the picture. For the top bar the surplus lies
        // above the image, for the bottom bar below it, so the rounded corners and the outline on
        // that side fall outside and only the inner side shows them.
        const float y0 = kind == "bar_top" ? -rr * 2 : 0;
        img.FillRoundRect(0, y0, w, h + rr * 2, rr, Color::Hex(0x120e16, 0.85f));
        img.StrokeRoundRect(0, y0, w, h + rr * 2, rr, 2, Color::Hex(0xc9a24a, 0.6f));
    } else if (kind == "wheel") {
        float cx = w * 0.5f, cy = h * 0.5f, rr = std::min(w, h) * 0.4f;
        // Twelve spokes, 30 degrees apart, grow from a quarter of the opacity to full, which gives
        // a fading tail that suggests a turn.
        for (int i = 0; i < 12; ++i) {
            float a = i * 3.14159265f / 6.0f;
            img.Line(cx + std::cos(a) * rr * 0.55f, cy + std::sin(a) * rr * 0.55f, cx + std::cos(a) * rr,
                     cy + std::sin(a) * rr, std::min(w, h) * 0.07f, Color::Hex(0xffd97a, 0.25f + 0.75f * i / 11.0f));
        }
    } else if (kind == "title_bg") {
        img.VerticalGradient(0, 0, w, h, Color::Hex(0x1a0f24), Color::Hex(0x05040a));
        img.Speckle(11, 0.002f, {1, 1, 1, 1}, 0.2f, 0.9f);
        // Both ellipses are centred below the lower edge, so only their caps are seen. This one
        // rises to 70 per cent of the height, the brighter one inside it to 82.
        img.FillEllipse(w * 0.5f, h * 1.05f, w * 0.9f, h * 0.35f, Color::Hex(0x3a1d12, 0.8f));
        img.FillEllipse(w * 0.5f, h * 1.02f, w * 0.6f, h * 0.2f, Color::Hex(0xff7a2f, 0.25f));
    } else if (kind == "glow") {
        // A smooth radial falloff; stacked circles would band.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // The alpha is 0.55 in the centre and falls with the square of the distance left
                // to the rim: halfway out it is about 0.14. From d = 1 it is 0, so the corners
                // stay untouched.
                float a = d >= 1 ? 0 : (1 - d) * (1 - d) * 0.55f;
                img.Blend(x, y, Color::Hex(0xffd97a), a);
            }
    } else if (kind == "flash") {
        // The flash of a blow: white, bright to well out from the centre, tinted by its user.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // The cube keeps the middle bright for long: halfway out the alpha is still about
                // 0.83, and it drops to 0 at the rim.
                float a = d >= 1 ? 0 : 0.95f * (1 - d * d * d);
                img.Blend(x, y, Color::Hex(0xffffff), a);
            }
    } else if (kind == "ring") {
        // The boss's frame: a bright band fading inwards and out.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // The band peaks at 0.78 and reaches 0 at 0.58 and 0.98, so it ends just inside
                // the edge of the picture.
                float band = 1 - std::fabs(d - 0.78f) / 0.2f;
                if (band > 0) img.Blend(x, y, Color::Hex(0xffffff), band * band * 0.95f);
            }
    } else {
        // The tutorial names are tried first, and the menu names only when that returns false. If
        // neither knows the kind, the false goes back to the caller.
        return DrawTutorialUi(kind, img) || DrawMenuUi(kind, img);
    }
    return true;
}

}  // namespace

// Keys and palettes are matched by position, so the catalogue needs a palette for each key; if a
// key occurs twice, the later palette wins. The handlers ignore the two integers and take the size
// from the image itself.
void Art::Register(const AreaCatalogue& catalogue) {
    std::map<std::string, AreaPalette> palettes;
    for (size_t i = 0; i < catalogue.keys.size(); ++i) palettes[catalogue.keys[i]] = catalogue.palettes[i];
    // The map is captured by value, so the handler keeps its own palettes after this function
    // returns. Later changes to the catalogue do not reach it.
    eng::Pictures::Register("tile:", [palettes](std::string_view rest, int, int, PixelImage& img) {
        return DrawTile(palettes, rest, img);
    });
    eng::Pictures::Register("ui:", [](std::string_view rest, int, int, PixelImage& img) { return DrawUi(rest, img); });
}

}  // namespace korvun
