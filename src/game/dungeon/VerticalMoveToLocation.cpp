/*
 * Moves the grid content up or down by a given distance over a set time. Go measures from the
 * present position, so y 2 with distance 3 ends at 5; Update sets z to 0 and finally lands on the
 * exact target.
 */
#include "game/dungeon/VerticalMoveToLocation.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void VerticalMoveToLocation::Go(Location* _location, float _moveDistance) {
    eng::Vec3 p = rt->position();
    origPos = pos = {p.x, p.y};
    DestLocation = _location;
    destPos = origPos + eng::Vec2{0, _moveDistance};
    t = 0;
    SetEnabled(true);
}

void VerticalMoveToLocation::Update() {
    float k = eng::Clamp01(t);
    pos = {eng::Lerp(origPos.x, destPos.x, k), eng::Lerp(origPos.y, destPos.y, k)};
    rt->SetPosition({pos.x, pos.y, 0});
    if (TweenPast(t)) {
        SetEnabled(false);
        rt->SetPosition({destPos.x, destPos.y, 0});
    } else {
        TweenStep(t, duration);
    }
}

}  // namespace korvun
