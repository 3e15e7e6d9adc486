/*
 * Moves an image's alpha in a straight line over a set time. Go stores both ends, applies the
 * start value at once and enables the component; Update then steps t towards 1. The end value
 * stays for one frame before the next Update switches the fader off and runs the callback.
 */
#include "game/flow/Fader.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void Fader::Awake() {
    fader = gameObject()->GetComponent<eng::Image>();
    if (fader) col = fader->color();
    gameObject()->SetActive(false);
}

void Fader::Apply(float a) {
    alpha = a;
    col.a = a;
    if (fader) fader->SetColor(col);
}

void Fader::Go(bool _fadeIn, float _targetAlpha, float _duration, ScreenFadeFinished _runWhenFinished) {
    callback = std::move(_runWhenFinished);
    startAlpha = _fadeIn ? 0.0f : _targetAlpha;
    endAlpha = _fadeIn ? _targetAlpha : 0.0f;
    dur = _duration;
    Apply(startAlpha);
    gameObject()->SetActive(true);
    if (fader) fader->SetEnabled(true);
    t = 0;
    finished = false;
    SetEnabled(true);
}

void Fader::Update() {
    if (finished) {
        SetEnabled(false);
        if (endAlpha == 0) {
            if (fader) fader->SetEnabled(false);
            gameObject()->SetActive(false);
        }
        // The callback may start a new fade on this fader, so take it first.
        auto cb = std::move(callback);
        // A moved-from std::function has an unspecified value, so it is emptied by hand.
        callback = nullptr;
        if (cb) cb();
        return;
    }
    Apply(eng::Lerp(startAlpha, endAlpha, t));
    // With dur 0.5 a frame of 0.02 s adds 0.04; a dur of 0 reaches the end value in the first
    // Update.
    t += dur > 0 ? eng::Time::deltaTime / dur : 1.0f;
    if (t >= 1.0f - 1e-5f) {
        Apply(endAlpha);
        finished = true;
    }
}

void Fader::BlockInput() {
    alpha = 0;
    if (fader) fader->SetEnabled(true);
    gameObject()->SetActive(true);
}

void Fader::UnblockInput() {
    alpha = 0;
    if (fader) fader->SetEnabled(false);
    gameObject()->SetActive(false);
}

}  // namespace korvun
