#include "game/anim/TransformShake.h"
#include "game/anim/TweenStep.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace korvun {

void TransformShake::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* TransformShake::Target() const { return shakeObject ? shakeObject : gameObject(); }

void TransformShake::Go() { Go(strength); }

void TransformShake::Go(float _strength) {
    played_ = true;
    const bool wasShaking = shaking_;
    // A hit during a shake restarts it around the true resting place, not a jittered one.
    if (!shaking_) origPos = Target()->localPosition();
    shaking_ = true;
    t = 0;
    // A light blow during a heavy shake does not calm it.
    modifiedStrength = wasShaking ? std::max(_strength, modifiedStrength) : _strength;
    if (TweenInstant(time)) {
        Restore();
        return;
    }
    SetEnabled(true);
}

void TransformShake::Update() {
    if (t >= time) {
        Restore();
        return;
    }
    const float s = modifiedStrength;
    pos = origPos;
    pos.x = origPos.x + eng::LookRandom::Range(0.0f, 2 * s) - s;
    pos.y = origPos.y + eng::LookRandom::Range(0.0f, 3 * s) - s;  // biased upwards
    Target()->SetLocalPosition(pos);
    t += eng::Time::deltaTime;
    modifiedStrength *= std::exp2(-eng::Time::deltaTime / std::max(halfLife, 0.001f));
}

void TransformShake::Restore() {
    pos = origPos;
    Target()->SetLocalPosition(origPos);
    shaking_ = false;
    SetEnabled(false);
}

}  // namespace korvun
