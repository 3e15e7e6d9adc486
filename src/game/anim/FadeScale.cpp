#include "game/anim/FadeScale.h"
#include "game/anim/TweenStep.h"

#include "game/anim/FadeTargets.h"

#include <algorithm>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void FadeScale::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

void FadeScale::SetAlpha(float a) {
    col.a = a;
    FadeAll(fadedImages, fadedTexts, fadedOutlines, a);
}

void FadeScale::Apply() {
    scaleValue = scaleCurve.Evaluate(lerpValue);
    scale = {scaleValue, scaleValue, 0};
    if (rt) rt->SetLocalScale(scale);
    SetAlpha(std::clamp(endAlpha * lerpValue, 0.0f, std::max(endAlpha, 0.0f)));
}

void FadeScale::Go(bool _show, FinishedFadeScale _callback) {
    played_ = true;
    if (!rt) rt = contents;
    showing = _show;
    callback = std::move(_callback);
    disableAtEnd = !_show;
    lerpValue = _show ? 0.0f : 1.0f;
    endLerpValue = _show ? 1.0f : 0.0f;
    Apply();
    if (contents) contents->SetActive(true);
    t = 0;
    if (TweenInstant(duration)) {
        Finish();
        return;
    }
    SetEnabled(true);
}

void FadeScale::Update() {
    const bool end = TweenStep(t, duration);
    lerpValue = showing ? t : 1 - t;
    Apply();
    if (end) Finish();
}

void FadeScale::Finish() {
    SetEnabled(false);
    scaleValue = scaleCurve.Evaluate(endLerpValue);
    scale = {scaleValue, scaleValue, 0};
    if (rt) rt->SetLocalScale(scale);
    // Full alpha also after hiding: the element is switched off instead, ready for its next show.
    SetAlpha(endAlpha);
    if (disableAtEnd && contents) contents->SetActive(false);
    if (callback) {
        // The callback may start the next Go, which sets a new one.
        FinishedFadeScale done = std::move(callback);
        callback = {};
        done();
    }
}

}  // namespace korvun
