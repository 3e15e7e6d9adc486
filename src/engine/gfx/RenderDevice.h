#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Math.h"

namespace eng {

// What a backend draws with. All coordinates are canvas units (360 x 640, top-left origin);
// the backend maps them to real pixels and rasterises text and pictures at that size.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;
    virtual void SetClip(const Rect* clip) = 0;
    virtual void FillRect(const Rect& r, Color c) = 0;
    // A named picture ("emoji:🐀", "proc:...") stretched over dst, rotated clockwise by
    // angleDegrees about its centre. fillAmount < 1 shows only the left part.
    virtual void DrawPicture(const std::string& name, const Rect& dst, Color tint, float angleDegrees, bool flipX,
                             bool flipY, float fillAmount) = 0;
    // Whether that picture, cut by a clip, gives exactly the pixels it gives whole (a scaled or
    // turned one may sample its source differently when cut).
    virtual bool ExactUnderClip(const std::string& name, const Rect& dst, float angleDegrees, bool flipX, bool flipY,
                                float fillAmount) {
        (void)name, (void)dst, (void)angleDegrees, (void)flipX, (void)flipY, (void)fillAmount;
        return true;
    }
    // Size of a single-line run of text in canvas units.
    virtual Vec2 MeasureText(std::string_view utf8, float size, bool bold) = 0;
    virtual void DrawText(std::string_view utf8, float size, bool bold, Vec2 topLeft, Color c, bool outline) = 0;
    virtual float PixelsPerUnit() const = 0;
    // The whole window in canvas units: the canvas itself, or more of it around the canvas
    // when the window's shape differs from 9:16.
    virtual Rect WindowArea() const { return {0, 0, kCanvasWidth, kCanvasHeight}; }

    // A target that keeps its pixels from one frame to the next may be drawn again only where
    // something changed: BeginRegion starts such a frame, clears the region (grown to whole
    // pixels) and keeps every clip inside it until the next BeginRegion or EndFrame.
    virtual bool KeepsFrame() const { return false; }
    virtual void BeginRegion(const Rect& region, Color clear) {
        (void)region;
        BeginFrame(clear);
    }
    // The renderer whose frame the target holds; cleared when the pixels are lost (a resize).
    const void* frameOwner = nullptr;
};

}  // namespace eng
