#include "game/anim/TransformShake.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace korvun {

void TransformShake::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* TransformShake::Target() const { return shakeObject ? shakeObject : gameObject(); }

void TransformShake::Go() {
    played_ = true;
    // A hit during a shake restarts it around the true resting place, not a jittered one.
    if (!shaking_) origPos = Target()->localPosition();
    shaking_ = true;
    t = 0;
    modifiedStrength = strength;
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
    modifiedStrength *= 0.5f;
}

void TransformShake::Restore() {
    pos = origPos;
    Target()->SetLocalPosition(origPos);
    shaking_ = false;
    SetEnabled(false);
}

}  // namespace korvun
