#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace korvun {

// Blends the full colour of images and texts, there and back or only back: the low-health flash.
class TweenColor : public eng::Component {
public:
    using Callback = std::function<void()>;

    float duration = 0.05f;  // per leg
    eng::Color startColor;
    eng::Color endColor;
    std::vector<eng::Image*> coloredImages;
    std::vector<eng::Text*> coloredTexts;

    float t = 0;
    eng::Color col;
    eng::Color startingColor;
    eng::Color endingColor;
    int direction = 1;  // leg 1: start to end; leg 2: end to start
    Callback _onFinish;

    // _bothDirections runs start -> end -> start; otherwise only end -> start.
    void Go(bool _bothDirections, Callback _callback = {});

protected:
    void Awake() override;
    void Update() override;

private:
    void Finish();
    void StartLeg(int leg);
    void Apply(eng::Color c);
    bool played_ = false;
};

}  // namespace korvun
