#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// Slides a panel between an off-screen and an on-screen anchored position. Sits on the moved
// object; sliding out deactivates it at the end.
class MenuMoveTo : public eng::Component {
public:
    eng::Curve motionCurveX = eng::Curve::Linear();  // progress -> fraction of the way
    eng::Curve motionCurveY = eng::Curve::Linear();
    eng::GameObject* rt = nullptr;  // the moved transform; this object when unset
    eng::Vec2 offScreenPos;
    eng::Vec2 onScreenPos;
    float duration = 0;
    float t = 0;
    float lerpValue = 0;
    float deltaX = 0, deltaY = 0;
    eng::Vec2 startPos, endPos, pos;
    bool showing = false;

    // Slide in (true) or out (false); duration 0 jumps to the end within the call.
    void Go(bool _show);

protected:
    void Awake() override;
    void Update() override;

private:
    eng::GameObject* Target() const;
    void Place(eng::Vec2 p);
    void Finish();
    bool played_ = false;
};

}  // namespace korvun
