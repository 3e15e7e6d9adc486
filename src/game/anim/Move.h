#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace korvun {

// Slides this object between its resting position and a fixed height, shaped by two curves.
class Move : public eng::Component {
public:
    eng::Curve motionCurveX = eng::Curve::Linear();
    eng::Curve motionCurveY = eng::Curve::Linear();
    float inGameYPos = 3.36f;

    eng::Vec3 startPos;
    eng::Vec3 endPos;
    eng::Vec3 pos;
    eng::Vec3 origPos;
    float t = 0;
    float lerpValue = 0;
    float deltaX = 0;
    float deltaY = 0;
    float duration = 0;
    bool show = false;

    // Showing goes up to inGameYPos from here; hiding goes back to where the last show began.
    void Go(bool _show, float _duration);

protected:
    void Awake() override;
    void Update() override;

private:
    void Snap();
    bool played_ = false;
};

}  // namespace korvun
