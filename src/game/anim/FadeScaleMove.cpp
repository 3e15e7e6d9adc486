/*
 * Runs one timed move at a time: Go records the endpoints and draws the first frame, Update
 * advances t and redraws position, alpha and scale, and Finish writes the end state and hands over
 * to the callback. Being enabled is what keeps Update coming, so Go switches the component on and
 * Finish switches it off. origPos outlives a show, because a later hide may take it as its
 * destination.
 */
#include "game/anim/FadeScaleMove.h"
#include "game/anim/TweenStep.h"

#include "game/anim/FadeTargets.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void FadeScaleMove::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* FadeScaleMove::Target() const { return rt ? rt : gameObject(); }

void FadeScaleMove::SetScale(float s) {
    scaleValue = s;
    scale = {s, s, 0};
    Target()->SetLocalScale(scale);
}

void FadeScaleMove::SetAlpha(float a) {
    a = eng::Clamp01(a);
    col.a = a;
    FadeAll(fadedImages, fadedTexts, fadedOutlines, a);
}

void FadeScaleMove::Go(bool _show, eng::Vec3 _destPos, bool _MoveToDestOnHide, Callback _callback) {
    played_ = true;
    showing = _show;
    callback = std::move(_callback);
    if (_show) {
        origPos = Target()->localPosition();
        destPos = _destPos;
    } else {
        // Must be read before origPos is overwritten below, since origPos still holds where the
        // last show began.
        destPos = _MoveToDestOnHide ? _destPos : origPos;
        origPos = Target()->localPosition();
    }
    disableAtEnd = !showing;
    lerpValue = showing ? 0.0f : 1.0f;
    endLerpValue = showing ? 1.0f : 0.0f;
    SetScale(scaleCurve.Evaluate(lerpValue));
    pos = origPos;
    Target()->SetLocalPosition(pos);
    SetAlpha(lerpValue);
    if (controlGO) controlGO->SetActive(true);
    t = 0;
    if (TweenInstant(duration)) {
        Finish();
        return;
    }
    SetEnabled(true);
}

void FadeScaleMove::Update() {
    const bool end = TweenStep(t, duration);
    // With t at 0.25 a show reads the curves at 0.25 and a hide reads them at 0.75.
    lerpValue = showing ? t : 1 - t;
    // The path runs forwards in both directions; only the curves play backwards when hiding.
    eng::Vec3 base = eng::Lerp(origPos, destPos, eng::Clamp01(t));
    pos = {base.x * moveCurveX.Evaluate(lerpValue), base.y * moveCurveY.Evaluate(lerpValue), base.z};
    Target()->SetLocalPosition(pos);
    SetAlpha(lerpValue);
    SetScale(scaleCurve.Evaluate(lerpValue));
    if (end) Finish();
}

void FadeScaleMove::Finish() {
    SetEnabled(false);
    // The last step carries t past 1, and the move curves need not end at a factor of 1, so the
    // exact end state is written here.
    pos = destPos;
    Target()->SetLocalPosition(pos);
    SetAlpha(endLerpValue);
    SetScale(scaleCurve.Evaluate(endLerpValue));
    if (disableAtEnd && controlGO) controlGO->SetActive(false);
    // The callback may start the next tween on this component, so take it first.
    Callback cb = std::move(callback);
    callback = nullptr;
    if (cb) cb();
}

}  // namespace korvun
