#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng

namespace korvun {

// Scrolls the intro's backdrop sideways without end. Our pictures have no texture offset, so
// each renderer's object slides left by the offset's fraction of its own width and snaps back;
// the scene puts a copy of the picture beside it, which makes the seam invisible.
class IntroSpaceScrolling : public eng::Component {
public:
    eng::SpriteRenderer* SpriteRenderer = nullptr;  // either may be empty
    eng::Image* MeshRenderer = nullptr;
    float ScrollSpeed = 1;
    float SpeedCoef = 0.5f;
    float offset = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply(eng::Image* renderer, eng::Vec2 home);
    eng::Vec2 spriteHome_, meshHome_;
};

}  // namespace korvun
