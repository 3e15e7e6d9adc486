/*
 * Slides the grid to the x of the current sector and drifts three backdrop layers meanwhile. Go
 * takes both ends and the drift direction, Update moves everything each frame, and the callback
 * runs once the grid stands exactly on its target. Globals::ActualSector must name the new sector
 * before Go, since the target is read there; with none, sector 0 is used.
 */
#include "game/dungeon/SwitchSectorMove.h"
#include "game/anim/TweenStep.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/dungeon/Sector.h"

namespace korvun {

namespace {
eng::Vec3 PosOf(eng::GameObject* o) { return o ? o->localPosition() : eng::Vec3{}; }
}  // namespace

void SwitchSectorMove::Start() {
    StartingPos_CENTER = PosOf(tBGR_CENTER);
    StartingPos_UPPER = PosOf(tBGR_TOP);
    StartingPos_BOTTOM = PosOf(tBGR_BOTTOM);
}

void SwitchSectorMove::Go(OnSwitchSectorFinished _callback) {
    callback = std::move(_callback);
    origPos = pos = rt->localPosition();
    posBackground = PosOf(tBGR_CENTER);
    const int32_t sector = Globals::ActualSector ? Globals::ActualSector->Index : 0;
    destPos = {Calculations::GetSectorPosition(sector).x, origPos.y, origPos.z};
    // The backdrop drifts the same way as the content: from x 0 to -10 the factor is -1.
    bgrSpeedCoef = destPos.x > origPos.x ? 1.0f : -1.0f;
    t = 0;
    SetEnabled(true);
}

void SwitchSectorMove::Reset(int) {
    SetEnabled(false);
    for (eng::GameObject* layer : {tBGR_CENTER, tBGR_TOP, tBGR_BOTTOM})
        if (layer) {
            eng::Vec3 p = layer->localPosition();
            layer->SetLocalPosition({p.x, p.y, 0});
        }
}

void SwitchSectorMove::Update() {
    pos = origPos + (destPos - origPos) * std::clamp(t, 0.0f, 1.0f);
    rt->SetLocalPosition(pos);
    // The drift is a speed per second, not tied to t. All layers take the centre layer's x and
    // keep their own y.
    posBackground.x += eng::Time::deltaTime * bgrSpeed * bgrSpeedCoef;
    for (eng::GameObject* layer : {tBGR_CENTER, tBGR_TOP, tBGR_BOTTOM})
        if (layer) {
            eng::Vec3 p = layer->localPosition();
            layer->SetLocalPosition({posBackground.x, p.y, 0});
        }
    if (TweenPast(t)) {
        SetEnabled(false);
        rt->SetLocalPosition(destPos);
        if (callback) {
            // A copy is called because the callback may start another slide, which replaces the
            // member.
            auto cb = callback;
            cb();
        }
        // Leaves before the step below, so a slide started by the callback keeps its t of 0.
        return;
    }
    TweenStep(t, duration);
}

}  // namespace korvun
