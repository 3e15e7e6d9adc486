#include "engine/gfx/Renderer.h"

#include "engine/gfx/Graphic.h"
#include "engine/scene/Session.h"

namespace eng {

void Renderer::Render(const Session& session, RenderDevice& device, Color clear) {
    device.BeginFrame(clear);
    const Rect* currentClip = nullptr;
    Rect clipCopy;
    device.SetClip(nullptr);
    session.VisitDrawOrder([&](GameObject* o, const Rect* clip, float alpha) {
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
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
