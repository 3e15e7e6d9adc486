#include "engine/gfx/Renderer.h"

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

void Renderer::Render(const Session& session, RenderDevice& device, Color clear) {
    session.renderer().Draw(session, device, clear);
}

void Renderer::Draw(const Session& session, RenderDevice& device, Color clear) {
    // One walk collects what is visible; nothing under the last opaque full-canvas fill shows,
    // so drawing (and rasterising) starts there.
    items_.clear();
    size_t first = 0;
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    const Rect window = device.WindowArea();
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            if (!c->Is(kGraphicKind) || !c->isActiveAndEnabled()) continue;
            auto* g = static_cast<Graphic*>(c.get());
            const Rect bounds = o->CanvasRect();
            // Whatever lies wholly outside the canvas or its clip (other sectors of the grid) is not drawn.
            const Rect& visible = clip ? *clip : canvas;
            if (bounds.x > visible.x + visible.w || bounds.y > visible.y + visible.h || bounds.x + bounds.w < visible.x ||
                bounds.y + bounds.h < visible.y)
                continue;
            if (c->Is(kImageKind) && static_cast<Image*>(g)->sprite().empty() && !clip && g->color().a * alpha >= 1 &&
                bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= kCanvasWidth && bounds.y + bounds.h >= kCanvasHeight)
                first = items_.size();
            // Outside the canvas only what reaches the window's edges shows; a bar sliding off stays inside.
            Rect area = canvas;
            if (clip) {
                area = *clip;
            } else if (c->Is(kImageKind)) {
                const Rect grown = ReachWindowEdges(bounds, window, g->reachWindowEdges);
                if (grown.w > bounds.w || grown.h > bounds.h) area = window;
            }
            items_.push_back({g, area, alpha});
        }
    });

    device.BeginFrame(clear);
    Rect current = canvas;
    device.SetClip(&current);
    for (size_t i = first; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.clip.x != current.x || it.clip.y != current.y || it.clip.w != current.w || it.clip.h != current.h) {
            current = it.clip;
            device.SetClip(&current);
        }
        it.graphic->Draw(device, it.alpha);
    }
    device.SetClip(nullptr);
    device.EndFrame();
    items_.clear();  // no pointer into the scenes stays past the frame
}

}  // namespace eng
