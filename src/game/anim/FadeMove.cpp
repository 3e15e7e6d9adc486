/*
 * Go puts the label at the start of its run and enables the component, Update then reapplies the
 * curves each frame, and Finish sets the end state and disables it again. An instant duration goes
 * from Go straight to Finish.
 */
#include "game/anim/FadeMove.h"
#include "game/anim/TweenStep.h"

#include "game/anim/FadeTargets.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void FadeMove::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* FadeMove::Target() const { return rt ? rt : gameObject(); }

void FadeMove::SetAlpha(float a) {
    a = eng::Clamp01(a);
    col.a = a;
    FadeAll(fadedImages, fadedTexts, fadedOutlines, a);
}

void FadeMove::Apply() {
    pos = {moveCurveX.Evaluate(lerpValue), moveCurveY.Evaluate(lerpValue), 0};
    Target()->SetLocalPosition(pos);
    // The fade curve is read from its far end: lerpValue 0.25 samples it at 0.75.
    SetAlpha(fadeCurve.Evaluate(1 - lerpValue));
}

void FadeMove::Go(bool _show) {
    played_ = true;
    showing = _show;
    disableAtEnd = _show;
    lerpValue = _show ? 0.0f : 1.0f;
    endLerpValue = _show ? 1.0f : 0.0f;
    // Position and alpha are set before activation, so the object doesn't appear in the state the
    // last run left.
    Apply();
    if (controlGO) controlGO->SetActive(true);
    t = 0;
    if (TweenInstant(duration)) {
        Finish();
        return;
    }
    SetEnabled(true);
}

void FadeMove::Update() {
    const bool end = TweenStep(t, duration);
    lerpValue = showing ? t : 1 - t;
    Apply();
    if (end) Finish();
}

void FadeMove::Finish() {
    SetEnabled(false);
    // Curves hold their last key past the end, so this is where the last frame was heading.
    lerpValue = endLerpValue;
    pos = {moveCurveX.Evaluate(lerpValue), moveCurveY.Evaluate(lerpValue), 0};
    Target()->SetLocalPosition(pos);
    SetAlpha(fadeCurve.Evaluate(1 - endLerpValue));
    if (disableAtEnd && controlGO) controlGO->SetActive(false);
}

}  // namespace korvun
