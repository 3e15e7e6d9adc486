#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace korvun {

// Endless idle motion of a treasure picture on its tile: a bob, or a wobble with pauses.
class RectTransformFloat : public eng::Component {
public:
    eng::Curve motionCurveX = eng::Curve::Constant(0);
    eng::Curve motionCurveY = eng::Curve::Constant(0);
    eng::Curve rotationCurve = eng::Curve::Constant(0);  // degrees
    eng::GameObject* tr = nullptr;  // the moved transform; this object when unset
    float durationFloat = 0;        // one bob; 0 keeps the picture still
    float durationRot = 3;
    eng::SpriteRenderer* imageRenderer = nullptr;

    float t = 0;
    float coolDown = 0;
    eng::Vec2 origPos;
    eng::Vec2 pos;
    bool lockRotation = false;
    float rot = 0;

    // Pool use by the treasure pictures.
    bool assigned() const { return _assigned; }
    void SetAssigned(bool value) { _assigned = value; }

    // Stops and puts the picture back to its resting place.
    void Resett();
    // _lockRotation wobbles in place; otherwise the picture bobs, out of step with its neighbours.
    void PlayEffect(bool _lockRotation);

protected:
    void Awake() override;
    void Update() override;

private:
    eng::GameObject* Target() const;
    bool _assigned = false;
    bool played_ = false;
};

}  // namespace korvun
