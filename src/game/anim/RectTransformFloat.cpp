/*
 * Loops one of two idle motions until Resett: a bob around the resting place, or a wobble that
 * turns the picture and then pauses. Both use t as their progress, and PlayEffect starts either
 * one from Resett, which also draws the random timings of the wobble.
 */
#include "game/anim/RectTransformFloat.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {
constexpr eng::Vec2 kRestPosition{0, 0.15f};
}

void RectTransformFloat::Awake() {
    // Idle until played, unless that came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* RectTransformFloat::Target() const { return tr ? tr : gameObject(); }

void RectTransformFloat::Resett() {
    SetEnabled(false);
    origPos = pos = kRestPosition;
    Target()->SetLocalPosition({kRestPosition.x, kRestPosition.y, 0});
    rot = 0;
    Target()->SetLocalRotation(0);
    t = 0;
    durationRot = eng::LookRandom::Range(2.5f, 4.5f);
    coolDown = eng::LookRandom::Range(0.5f, 1.5f);
}

void RectTransformFloat::PlayEffect(bool _lockRotation) {
    played_ = true;
    Resett();
    lockRotation = _lockRotation;
    // Has to follow Resett, which sets t to 0.
    t = _lockRotation ? 0.0f : eng::LookRandom::Range(0.0f, 1.0f);
    SetEnabled(true);
}

void RectTransformFloat::Update() {
    const float dt = eng::Time::deltaTime;
    if (lockRotation) {
        // The pause comes before each wobble: 0.5 to 1.5 seconds after Resett, then 1.5 to 5.5
        // seconds after the end of the previous wobble.
        if (coolDown > 0) {
            coolDown -= dt;
            return;
        }
        const bool end = TweenStep(t, durationRot, dt);
        rot = rotationCurve.Evaluate(t);
        Target()->SetLocalRotation(rot);
        if (end) {
            rot = 0;
            Target()->SetLocalRotation(0);
            coolDown = eng::LookRandom::Range(1.5f, 5.5f);
            t = 0;
        }
        return;
    }
    if (durationFloat > 0) t += dt / durationFloat;
    pos = origPos + eng::Vec2{motionCurveX.Evaluate(t), motionCurveY.Evaluate(t)};
    Target()->SetLocalPosition({pos.x, pos.y, 0});
    // Wraps after drawing, so a round can read the curves once beyond 1; the excess is dropped,
    // not carried into the next round.
    if (t > 1) t = 0;
}

}  // namespace korvun
