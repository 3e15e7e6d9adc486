/*
 * Slides up to two pictures left from the home positions Awake records, by one shared offset that
 * Update advances each frame. Each position is computed afresh from home, so errors don't build
 * up.
 */
#include "game/ui/IntroSpaceScrolling.h"

#include <cmath>

#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {
eng::Vec2 Home(const eng::Image* r) {
    if (!r) return {};
    const eng::Vec3 p = r->gameObject()->localPosition();
    return {p.x, p.y};
}
}  // namespace

void IntroSpaceScrolling::Awake() {
    spriteHome_ = Home(SpriteRenderer);
    meshHome_ = Home(MeshRenderer);
}

void IntroSpaceScrolling::Apply(eng::Image* renderer, eng::Vec2 home) {
    if (!renderer) return;
    eng::GameObject* obj = renderer->gameObject();
    // The floor keeps frac in 0 to 1: offset 2.25 on an 800-wide object places it 200 left of
    // home.
    const float frac = offset - std::floor(offset);
    obj->SetLocalPosition({home.x - frac * obj->size().x, home.y, obj->localPosition().z});
}

void IntroSpaceScrolling::Update() {
    offset += eng::Time::deltaTime * ScrollSpeed * SpeedCoef;
    Apply(SpriteRenderer, spriteHome_);
    Apply(MeshRenderer, meshHome_);
}

}  // namespace korvun
