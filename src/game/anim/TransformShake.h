#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// A camera shake: jitter of a position that halves every halfLife, then the position comes back.
class TransformShake : public eng::Component {
public:
    eng::GameObject* shakeObject = nullptr;  // this object when unset
    float strength = 0.05f;
    float time = 3;  // seconds
    float halfLife = 0.035f;  // seconds for the jitter to halve

    eng::Vec3 origPos;
    eng::Vec3 pos;
    float t = 0;
    float modifiedStrength = 0;

    void Go();
    // A shake of its own strength (a heavy blow shakes harder than a light one).
    void Go(float _strength);
    bool shaking() const { return shaking_; }

protected:
    void Awake() override;
    void Update() override;

private:
    eng::GameObject* Target() const;
    void Restore();
    bool played_ = false;
    bool shaking_ = false;
};

}  // namespace korvun
