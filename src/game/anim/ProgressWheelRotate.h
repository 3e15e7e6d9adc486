#pragma once
#include "engine/scene/Component.h"

namespace korvun {

// Spins this object by a fixed angle every frame: a loading wheel.
class ProgressWheelRotate : public eng::Component {
public:
    float angle = 1;  // degrees per frame, anticlockwise

protected:
    void Update() override;
};

}  // namespace korvun
