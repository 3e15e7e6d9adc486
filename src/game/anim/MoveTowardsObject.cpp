/*
 * Flies an icon from one world position to another at constant speed. Go sets up the flight,
 * Update moves it until t passes 1, and Arrive then ends it and reports the value. The flags
 * moveFinished and PSfinished must both be set before CheckDone hides the object, so a particle
 * effect can outlast the flight.
 */
#include "game/anim/MoveTowardsObject.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {
// Degrees: 36 frames make a full turn, whatever the frame rate.
constexpr float kSpinPerFrame = 10.0f;
}

void MoveTowardsObject::Start() {
    // A pooled icon waits hidden; one sent off before its first frame keeps flying.
    if (played_) return;
    SetEnabled(false);
    gameObject()->SetActive(false);
}

void MoveTowardsObject::SetAlpha(float a) {
    // The sprite's current colour is read first so that its tint survives and only the alpha
    // changes.
    if (sprite) col = sprite->color();
    col.a = a;
    if (sprite) sprite->SetColor(col);
}

void MoveTowardsObject::Go(eng::Sprite _sprite, eng::GameObject* _sourceTransform, eng::GameObject* _destTransform,
                           int _value, Callback _callback, bool _fadeEffect, bool _playPS, float _speed) {
    played_ = true;
    if (sprite) sprite->SetSprite(std::move(_sprite));
    callback = std::move(_callback);
    value = _value;
    fadeEffect = _fadeEffect;
    playPS = _playPS;
    speed = _speed;
    startPos = _sourceTransform ? _sourceTransform->position() : gameObject()->position();
    endPos = _destTransform ? _destTransform->position() : startPos;
    const eng::Vec3 d = endPos - startPos;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Progress per second: 5 units at speed 10 give 2, so the flight lasts half a second. Zero
    // marks a flight that cannot move, which the end of Go completes at once.
    speedKoef = (distance > 0 && speed > 0) ? speed / distance : 0;
    SetAlpha(1);
    pos = startPos;
    gameObject()->SetPosition(pos);
    if (movedTransform) {
        movedTransform->SetLocalRotation(0);
        movedTransform->SetLocalPosition({});
    }
    PSfinished = moveFinished = false;
    t = 0;
    gameObject()->SetActive(true);
    if (movedTransform) movedTransform->SetActive(true);
    if (playPS && effectPS)
        effectPS->Play();
    else
        PSfinished = true;
    SetEnabled(true);
    // Nowhere to go (or no speed to go with): the reward must still arrive.
    if (speedKoef <= 0) {
        t = 1;
        Arrive();
    }
}

void MoveTowardsObject::Update() {
    if (!moveFinished) {
        t += eng::Time::deltaTime * speedKoef;
        pos = eng::Lerp(startPos, endPos, eng::Clamp01(t));
        gameObject()->SetPosition(pos);
        if (movedTransform)
            movedTransform->SetLocalRotation(std::fmod(movedTransform->localRotation() + kSpinPerFrame, 360.0f));
        if (fadeEffect) SetAlpha(std::max(0.0f, 1 - t));
        if (t > 1) {
            Arrive();
            // Arrive has already run CheckDone, and its callback may have begun a new flight that
            // this frame must leave alone.
            return;
        }
    }
    CheckDone();
}

void MoveTowardsObject::Arrive() {
    moveFinished = true;
    pos = endPos;
    gameObject()->SetPosition(pos);
    if (movedTransform) movedTransform->SetActive(false);
    // Taken out before the call, because a Go inside the callback stores a new one in the member.
    Callback cb = std::move(callback);
    callback = nullptr;
    CheckDone();
    // Last, so that a callback may send this icon off again.
    if (cb) cb(value);
}

void MoveTowardsObject::CheckDone() {
    if (!PSfinished && (!effectPS || !effectPS->isPlaying())) PSfinished = true;
    if (PSfinished && moveFinished) {
        SetEnabled(false);
        gameObject()->SetActive(false);
    }
}

}  // namespace korvun
