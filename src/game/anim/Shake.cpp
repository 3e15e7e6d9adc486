#include "game/anim/Shake.h"
#include "game/anim/TweenStep.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {
constexpr float kHalfRadPerDeg = std::numbers::pi_v<float> / 360.0f;
}

void Shake::Awake() {
    // Idle until Go, unless Go came first.
    if (!played_) SetEnabled(false);
}

void Shake::Go() {
    played_ = true;
    if (!spriteTransform && !gameObject()->children().empty()) spriteTransform = gameObject()->children()[0].get();
    if (!spriteTransform) return;
    // A shake started while one runs keeps the true resting place, not a jittered one.
    if (!shaking_) {
        origPos = spriteTransform->localPosition();
        origRot = spriteTransform->localRotation();
    }
    shaking_ = true;
    t = 0;
    if (TweenInstant(time)) {
        Restore();
        return;
    }
    SetEnabled(true);
}

void Shake::Update() {
    if (t >= time) {
        Restore();
        return;
    }
    const float s = strength;
    pos = origPos;
    pos.x = origPos.x + eng::LookRandom::Range(0.0f, 2 * s) - s;
    pos.y = origPos.y + eng::LookRandom::Range(0.0f, 2 * s) - s;
    // The jitter goes to the z part of the rotation quaternion, as the engine's editor did.
    const float w = std::cos(origRot * kHalfRadPerDeg);
    const float z = std::sin(origRot * kHalfRadPerDeg) + eng::LookRandom::Range(0.0f, 2 * s) - s;
    rot = std::atan2(z, w) / kHalfRadPerDeg;
    spriteTransform->SetLocalPosition(pos);
    spriteTransform->SetLocalRotation(rot);
    t += eng::Time::deltaTime;
}

void Shake::Restore() {
    spriteTransform->SetLocalPosition(origPos);
    spriteTransform->SetLocalRotation(origRot);
    pos = origPos;
    rot = origRot;
    shaking_ = false;
    SetEnabled(false);
}

}  // namespace korvun
