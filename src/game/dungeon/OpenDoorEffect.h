#pragma once
#include "engine/gfx/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace korvun {

class Location;

// The flash over a door or stairs as they open: fades in, then out.
class OpenDoorEffect : public eng::Component {
public:
    eng::SpriteRenderer* SpriteRenderer = nullptr;
    float duration = 0.3f;
    eng::Color col{1, 1, 1, 0};
    float t = 0;
    float alpha = 0;
    int32_t phase = 1;
    eng::Vec3 scale{};
    eng::Vec3 origScale{};

    void Go(Location* _location);
    void Stop();

protected:
    void Update() override;
};

}  // namespace korvun
