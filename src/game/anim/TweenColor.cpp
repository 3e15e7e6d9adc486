/*
 * Blends one colour over a list of images and texts in one or two legs. Go picks the first leg,
 * StartLeg sets its two ends, Update blends between them, and Finish either starts leg 2 or stops
 * and calls back. Both kinds of run end on startColor.
 */
#include "game/anim/TweenColor.h"
#include "game/anim/TweenStep.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/time/Time.h"

namespace korvun {

void TweenColor::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

void TweenColor::Apply(eng::Color c) {
    col = c;
    for (eng::Image* i : coloredImages)
        if (i) i->SetColor(c);
    for (eng::Text* x : coloredTexts)
        if (x) x->SetColor(c);
}

void TweenColor::Go(bool _bothDirections, Callback _callback) {
    played_ = true;
    _onFinish = std::move(_callback);
    direction = _bothDirections ? 1 : 2;
    StartLeg(direction);
}

void TweenColor::StartLeg(int leg) {
    startingColor = leg == 1 ? startColor : endColor;
    endingColor = leg == 1 ? endColor : startColor;
    Apply(startingColor);
    t = 0;
    if (TweenInstant(duration)) {
        Finish();
        return;
    }
    SetEnabled(true);
}

void TweenColor::Update() {
    const bool end = TweenStep(t, duration);
    const float k = eng::Clamp01(t);
    Apply({eng::Lerp(startingColor.r, endingColor.r, k), eng::Lerp(startingColor.g, endingColor.g, k),
           eng::Lerp(startingColor.b, endingColor.b, k), eng::Lerp(startingColor.a, endingColor.a, k)});
    if (end) Finish();
}

void TweenColor::Finish() {
    if (direction == 1) {
        direction = 2;
        // Leg 2 opens by applying endColor, so leg 1 needs no snap of its own. With no duration
        // the whole run nests inside Go and still ends, because direction is already 2 at the next
        // Finish.
        StartLeg(2);
        return;
    }
    SetEnabled(false);
    Apply(endingColor);
    // The callback may start the next flash on this component, so take it first.
    Callback cb = std::move(_onFinish);
    _onFinish = nullptr;
    if (cb) cb();
}

}  // namespace korvun
