#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// Slides the grid content sideways from one sector to the next while the backdrop drifts.
class SwitchSectorMove : public eng::Component {
public:
    using OnSwitchSectorFinished = std::function<void()>;

    eng::GameObject* rt = nullptr;
    eng::GameObject* tBGR_CENTER = nullptr;
    eng::GameObject* tBGR_TOP = nullptr;
    eng::GameObject* tBGR_BOTTOM = nullptr;
    float duration = 0.5f;
    float bgrSpeed = 0.05f;
    eng::Vec3 StartingPos_CENTER, StartingPos_UPPER, StartingPos_BOTTOM;
    eng::Vec3 origPos, destPos, pos;
    eng::Vec3 posBackground;
    eng::Vec3 Pos_CENTER, Pos_UPPER, Pos_BOTTOM;
    float t = 0;
    float bgrSpeedCoef = 1;
    OnSwitchSectorFinished callback;

    void Go(OnSwitchSectorFinished _callback);
    // Stops a running slide; the backdrop layers keep their x and y.
    void Reset(int _sectorIndex);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace korvun
