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

// Pops an element in or out: uniform scale from a curve, alpha from 0 to endAlpha.
// Menu windows, artefact slots, chest contents.
class FadeScale : public eng::Component {
public:
    using FinishedFadeScale = std::function<void()>;

    eng::Curve scaleCurve = eng::Curve::Linear();
    float duration = 0.3f;
    float endAlpha = 1.0f;
    eng::GameObject* contents = nullptr;  // activated by Go; deactivated at the end of a hide
    std::vector<eng::Image*> fadedImages;
    std::vector<eng::Text*> fadedTexts;
    // Labels drawn with an outline; the engine draws an outline with its label's alpha.
    std::vector<eng::Text*> fadedOutlines;

    eng::Vec3 scale{1, 1, 1};
    float t = 0;
    float lerpValue = 0;
    float endLerpValue = 1;
    float scaleValue = 1;
    eng::GameObject* rt = nullptr;  // the scaled transform; contents when unset
    bool disableAtEnd = false;
    bool showing = false;
    eng::Color col;
    FinishedFadeScale callback;

    // Duration 0 reaches the end state and calls back within the call.
    void Go(bool _show, FinishedFadeScale _callback = {});
    void Finish();

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    void SetAlpha(float a);
    bool played_ = false;
};

}  // namespace korvun
