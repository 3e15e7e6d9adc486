#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// Grows the intro's star field slowly and steadily, sideways and in depth.
class IntroStarsMove : public eng::Component {
public:
    float speed = 125;
    eng::GameObject* object1 = nullptr;
    eng::GameObject* object2 = nullptr;  // 2 and 3 may be empty
    eng::GameObject* object3 = nullptr;
    float Target = 1;  // the current horizontal and depth scale
    eng::Vec3 dimension1, dimension2, dimension3;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace korvun
