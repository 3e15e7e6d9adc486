#pragma once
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

// Slides a label along two curves while fading it: floating hit numbers, level-up text.
class FadeMove : public eng::Component {
public:
    eng::Curve moveCurveX = eng::Curve::Constant(0);
    eng::Curve moveCurveY = eng::Curve::Constant(0);
    eng::Curve fadeCurve = eng::Curve::Linear();
    float duration = 0.3f;
    eng::GameObject* controlGO = nullptr;  // activated by Go, deactivated at the end of a forward run
    eng::GameObject* rt = nullptr;         // the moved transform; this object when unset
    std::vector<eng::Image*> fadedImages;
    std::vector<eng::Text*> fadedTexts;
    // Labels drawn with an outline; the engine draws an outline with its label's alpha.
    std::vector<eng::Text*> fadedOutlines;

    eng::Vec3 pos;
    float t = 0;
    float lerpValue = 0;
    float endLerpValue = 1;
    bool disableAtEnd = false;
    bool showing = false;
    eng::Color col;

    // Forwards (_show) hides the element at the end; backwards leaves it visible.
    void Go(bool _show);

protected:
    void Awake() override;
    void Update() override;

private:
    void Finish();
    eng::GameObject* Target() const;
    void Apply();
    void SetAlpha(float a);
    bool played_ = false;
};

}  // namespace korvun
