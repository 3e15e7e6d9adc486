/*
 * Slides the object between startPos and endPos: Go fixes both ends, Update steps along the
 * curves, and Snap lands it exactly and switches the component off. startPos is the resting end in
 * both directions; a hide only runs lerpValue from 1 down towards 0.
 */
#include "game/anim/Move.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void Move::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

void Move::Snap() {
    pos = show ? endPos : startPos;
    gameObject()->SetLocalPosition(pos);
    SetEnabled(false);
}

void Move::Go(bool _show, float _duration) {
    played_ = true;
    show = _show;
    duration = _duration;
    const eng::Vec3 here = gameObject()->localPosition();
    if (_show) {
        origPos = startPos = here;
        endPos = {here.x, inGameYPos, here.z};
    } else {
        startPos = origPos;
        endPos = here;
    }
    if (TweenInstant(duration)) {
        Snap();
        return;
    }
    deltaX = endPos.x - startPos.x;
    deltaY = endPos.y - startPos.y;
    t = 0;
    SetEnabled(true);
}

void Move::Update() {
    // Read before the step, so the first frame draws t = 0 and Snap, not the curves, supplies the
    // final position.
    lerpValue = show ? t : 1 - t;
    const bool end = TweenStep(t, duration);
    const eng::Vec3 here = gameObject()->localPosition();
    pos = {startPos.x + motionCurveX.Evaluate(lerpValue) * deltaX, startPos.y + motionCurveY.Evaluate(lerpValue) * deltaY,
           here.z};
    gameObject()->SetLocalPosition(pos);
    if (end) Snap();
}

}  // namespace korvun
