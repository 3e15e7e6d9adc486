#pragma once
#include "engine/scene/Component.h"

namespace eng {
class Image;
}

namespace korvun {

// Lets touches through the transparent parts of a picture.
class SetAlphaThreshold : public eng::Component {
public:
    float AlphaThreshold = 0.1f;
    eng::Image* image = nullptr;

protected:
    void Start() override;
};

}  // namespace korvun
