#pragma once
#include <functional>

#include "engine/gfx/Image.h"
#include "engine/scene/Component.h"

namespace korvun {

// A full-screen dimming image whose alpha runs linearly from one value to another.
class Fader : public eng::Component {
public:
    using ScreenFadeFinished = std::function<void()>;

    float startAlpha = 0;
    float alpha = 0;
    float endAlpha = 0;
    float t = 0;
    float dur = 0;
    eng::Image* fader = nullptr;
    eng::Color col{0, 0, 0, 1};
    ScreenFadeFinished callback;
    bool finished = false;

    // _fadeIn darkens from 0 to the target; otherwise clears from the target to 0.
    void Go(bool _fadeIn, float _targetAlpha, float _duration, ScreenFadeFinished _runWhenFinished = {});
    void BlockInput();
    void UnblockInput();

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply(float a);
};

}  // namespace korvun
