#include "engine/gfx/Renderer.h"

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

void Renderer::Render(const Session& session, RenderDevice& device, Color clear) {
    // Nothing under the last opaque full-canvas fill shows, so none of it is drawn (or rasterised).
    size_t skip = 0, index = 0;
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            ++index;
            auto* image = dynamic_cast<Image*>(g);
            if (!image || !image->sprite().empty() || clip || g->color().a * alpha < 1) continue;
            const Rect r = o->CanvasRect();
            if (r.x <= 0 && r.y <= 0 && r.x + r.w >= kCanvasWidth && r.y + r.h >= kCanvasHeight) skip = index - 1;
        }
    });
    index = 0;
    device.BeginFrame(clear);
    const Rect* currentClip = nullptr;
    Rect clipCopy;
    device.SetClip(nullptr);
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (index++ < skip) continue;
            // Whatever lies wholly outside the canvas or its clip (other sectors of the grid) is not drawn.
            const Rect bounds = o->CanvasRect();
            const Rect visible = clip ? *clip : Rect{0, 0, kCanvasWidth, kCanvasHeight};
            if (bounds.x > visible.x + visible.w || bounds.y > visible.y + visible.h || bounds.x + bounds.w < visible.x ||
                bounds.y + bounds.h < visible.y)
                continue;
            bool same = (clip == nullptr && currentClip == nullptr) ||
                        (clip && currentClip && clip->x == clipCopy.x && clip->y == clipCopy.y &&
                         clip->w == clipCopy.w && clip->h == clipCopy.h);
            if (!same) {
                device.SetClip(clip);
                if (clip) clipCopy = *clip;
                currentClip = clip ? &clipCopy : nullptr;
            }
            g->Draw(device, alpha);
        }
    });
    device.SetClip(nullptr);
    device.EndFrame();
}

}  // namespace eng
