/*
 * Draws a picture, or a plain rectangle when there is no sprite, at its object's place on the
 * canvas. Both Draw methods multiply the group's alpha into the colour and leave the rest to one
 * shared routine; the setters ask for a redraw only when a value really changes.
 */
#include "engine/gfx/Image.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

void Image::SetSprite(Sprite s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    if (Session* ss = Session::current()) ss->MarkDirty();
}

void Image::SetFillAmount(float f) {
    f = Clamp01(f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    if (Session* s = Session::current()) s->MarkDirty();
}

namespace {
void DrawAt(RenderDevice& device, const GameObject* obj, const Sprite& sprite, Color c, float fill, bool preserve,
            bool flipX, bool flipY, bool reachEdges) {
    if (c.a <= 0.001f) return;
    Vec2 centre = WorldToCanvas(obj->position());
    Vec2 scale = obj->lossyScale();
    float w = obj->size().x * std::fabs(scale.x), h = obj->size().y * std::fabs(scale.y);
    // Fits a square into the shorter side around the same centre: 120 x 80 becomes 80 x 80.
    if (preserve) w = h = std::min(w, h);
    Rect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // Only an upright, unfilled picture may grow; a turned or partly filled one keeps its shape.
    if (!preserve && fill >= 1 && std::fmod(std::fabs(obj->worldRotation()), 360.0f) < 0.01f)
        dst = ReachWindowEdges(dst, device.WindowArea(), reachEdges);
    if (sprite.empty()) {
        float angle = std::fmod(std::fabs(obj->worldRotation()), 180.0f);
        // FillRect is given no angle, so a turn nearer to a quarter than to none swaps width and
        // height about the centre; 270 degrees counts as 90.
        if (angle > 45 && angle < 135) dst = {centre.x - h * 0.5f, centre.y - w * 0.5f, h, w};
        if (fill < 1) dst.w *= fill;
        device.FillRect(dst, c);
        return;
    }
    // The size above dropped the sign of the scale, so a negative scale is drawn as a flip here,
    // and together with a requested flip the two cancel out.
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    device.DrawPicture(sprite.name, dst, c, -obj->worldRotation(), fx, fy, fill);
}
}  // namespace

void Image::Draw(RenderDevice& device, float groupAlpha) {
    Color c = color_;
    c.a *= groupAlpha;
    DrawAt(device, gameObject(), sprite(), c, fillAmount_, preserveAspect, false, false, reachWindowEdges);
}

void SpriteRenderer::Draw(RenderDevice& device, float groupAlpha) {
    Color c = color();
    c.a *= groupAlpha;
    DrawAt(device, gameObject(), sprite(), c, fillAmount(), preserveAspect, flipX, flipY, reachWindowEdges);
}

}  // namespace eng
