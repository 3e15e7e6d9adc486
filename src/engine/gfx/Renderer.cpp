#include "engine/gfx/Renderer.h"

#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

namespace {
struct Item {
    Graphic* graphic;
    const GameObject* object;
    bool clipped;
    Rect clip;
    float alpha;
};
}  // namespace

void Renderer::Render(const Session& session, RenderDevice& device, Color clear) {
    // One walk collects what is visible; nothing under the last opaque full-canvas fill shows,
    // so drawing (and rasterising) starts there.
    static std::vector<Item> items;
    items.clear();
    size_t first = 0;
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            const Rect bounds = o->CanvasRect();
            // Whatever lies wholly outside the canvas or its clip (other sectors of the grid) is not drawn.
            const Rect& visible = clip ? *clip : canvas;
            if (bounds.x > visible.x + visible.w || bounds.y > visible.y + visible.h || bounds.x + bounds.w < visible.x ||
                bounds.y + bounds.h < visible.y)
                continue;
            auto* image = dynamic_cast<Image*>(g);
            if (image && image->sprite().empty() && !clip && g->color().a * alpha >= 1 && bounds.x <= 0 &&
                bounds.y <= 0 && bounds.x + bounds.w >= kCanvasWidth && bounds.y + bounds.h >= kCanvasHeight)
                first = items.size();
            items.push_back({g, o, clip != nullptr, clip ? *clip : Rect{}, alpha});
        }
    });

    device.BeginFrame(clear);
    bool clipped = false;
    Rect current;
    device.SetClip(nullptr);
    for (size_t i = first; i < items.size(); ++i) {
        const Item& it = items[i];
        const bool same = it.clipped == clipped && (!clipped || (it.clip.x == current.x && it.clip.y == current.y &&
                                                                 it.clip.w == current.w && it.clip.h == current.h));
        if (!same) {
            device.SetClip(it.clipped ? &it.clip : nullptr);
            clipped = it.clipped;
            current = it.clip;
        }
        it.graphic->Draw(device, it.alpha);
    }
    device.SetClip(nullptr);
    device.EndFrame();
}

}  // namespace eng
