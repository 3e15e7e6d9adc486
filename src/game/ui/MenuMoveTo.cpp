/*
 * Go sets up a slide and enables the component, Update moves the object along the two curves, and
 * Finish fixes the end position and disables the component again.
 */
#include "game/ui/MenuMoveTo.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void MenuMoveTo::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* MenuMoveTo::Target() const { return rt ? rt : gameObject(); }

void MenuMoveTo::Place(eng::Vec2 p) {
    pos = p;
    eng::GameObject* o = Target();
    o->SetLocalPosition({p.x, p.y, o->localPosition().z});
}

void MenuMoveTo::Go(bool _show) {
    played_ = true;
    showing = _show;
    // Start is off-screen in both directions; hiding runs the progress backwards instead. From x
    // -300 to 100, hiding at t 0.25 gives 0.75 of the way, x 0 on a linear curve.
    startPos = offScreenPos;
    endPos = onScreenPos;
    Place(_show ? offScreenPos : onScreenPos);
    deltaX = endPos.x - startPos.x;
    deltaY = endPos.y - startPos.y;
    t = 0;
    Target()->SetActive(true);
    if (TweenInstant(duration)) {
        Finish();
        return;
    }
    SetEnabled(true);
}

void MenuMoveTo::Update() {
    // The curves see the progress from before this frame's advance.
    lerpValue = showing ? t : 1 - t;
    const bool end = TweenStep(t, duration);
    Place({startPos.x + motionCurveX.Evaluate(lerpValue) * deltaX, startPos.y + motionCurveY.Evaluate(lerpValue) * deltaY});
    if (end) Finish();
}

void MenuMoveTo::Finish() {
    SetEnabled(false);
    // Lands exactly on the end position, whatever value the curves had last.
    Place(showing ? endPos : startPos);
    if (!showing) Target()->SetActive(false);
}

}  // namespace korvun
