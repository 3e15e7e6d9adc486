#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// Jitters a sprite's position and rotation for a while, then puts it back.
class Shake : public eng::Component {
public:
    float strength = 0.05f;
    float time = 3;  // seconds

    eng::Vec3 origPos;
    eng::Vec3 pos;
    float rot = 0;      // degrees
    float origRot = 0;  // degrees
    float t = 0;
    eng::GameObject* spriteTransform = nullptr;  // the first child when unset

    void Go();

protected:
    void Awake() override;
    void Update() override;

private:
    void Restore();
    bool played_ = false;
    bool shaking_ = false;
};

}  // namespace korvun
