/*
 * Asks for a redraw when a graphic's colour, a group's alpha or a graphic's enabled state changes,
 * and stretches rectangles on the canvas edge out to the window.
 */
#include "engine/gfx/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Session.h"

namespace eng {

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    if (Session* s = Session::current()) s->MarkDirty();
}

void Graphic::OnEnable() {
    if (Session* s = Session::current()) s->MarkDirty();
}
void Graphic::OnDisable() {
    if (Session* s = Session::current()) s->MarkDirty();
}

Rect ReachWindowEdges(const Rect& r, const Rect& window, bool alongEdges) {
    constexpr float e = 0.5f;        // rounding
    constexpr float overhang = 8.0f;  // a bar may stick out a little past the edge it rests on
    const float x1 = r.x + r.w, y1 = r.y + r.h;
    const bool covers = r.x <= e && r.y <= e && x1 >= kCanvasWidth - e && y1 >= kCanvasHeight - e;
    if (!covers && !alongEdges) return r;
    // A side just inside the canvas edge must be within 0.5 of it, while one sticking out may pass
    // it by 8: a left side at -6 is stretched, one at -20 is not. A rectangle covering the canvas
    // has no such limit.
    auto on = [&](float edge, float canvasEdge, bool beyond) {
        return covers ? beyond : std::fabs(edge - canvasEdge) <= (beyond ? overhang : e);
    };
    // Taking the minimum or maximum lets a side move outwards only, so the rectangle never
    // shrinks.
    float nx0 = on(r.x, 0, r.x <= e) ? std::min(r.x, window.x) : r.x;
    float ny0 = on(r.y, 0, r.y <= e) ? std::min(r.y, window.y) : r.y;
    float nx1 = on(x1, kCanvasWidth, x1 >= kCanvasWidth - e) ? std::max(x1, window.x + window.w) : x1;
    float ny1 = on(y1, kCanvasHeight, y1 >= kCanvasHeight - e) ? std::max(y1, window.y + window.h) : y1;
    return {nx0, ny0, nx1 - nx0, ny1 - ny0};
}

void CanvasGroup::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    if (Session* s = Session::current()) s->MarkDirty();
}

}  // namespace eng
