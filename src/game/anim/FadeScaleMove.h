#pragma once
#include <functional>
#include <vector>

#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

// Moves an element between two points while scaling and fading it: chest opening, floor banner.
class FadeScaleMove : public eng::Component {
public:
    using Callback = std::function<void()>;

    // Factors on the straight path; 1 keeps the point on it.
    eng::Curve moveCurveX = eng::Curve::Constant(1);
    eng::Curve moveCurveY = eng::Curve::Constant(1);
    eng::Curve scaleCurve = eng::Curve::Linear();
    float duration = 0.3f;
    eng::GameObject* controlGO = nullptr;
    eng::GameObject* rt = nullptr;  // the moved transform; this object when unset
    std::vector<eng::Image*> fadedImages;
    std::vector<eng::Text*> fadedTexts;
    // Labels drawn with an outline; the engine draws an outline with its label's alpha.
    std::vector<eng::Text*> fadedOutlines;

    eng::Vec3 pos;
    eng::Vec3 scale{1, 1, 1};
    eng::Vec3 origPos;
    eng::Vec3 destPos;
    float t = 0;
    float lerpValue = 0;
    float endLerpValue = 1;
    float scaleValue = 1;
    bool disableAtEnd = false;
    bool showing = false;
    eng::Color col;
    Callback callback;

    // Hiding without _MoveToDestOnHide returns the element to where it was shown from.
    void Go(bool _show, eng::Vec3 _destPos, bool _MoveToDestOnHide, Callback _callback = {});

protected:
    void Awake() override;
    void Update() override;

private:
    void Finish();
    eng::GameObject* Target() const;
    void SetScale(float s);
    void SetAlpha(float a);
    bool played_ = false;
};

}  // namespace korvun
