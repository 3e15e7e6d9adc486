#pragma once
#include "engine/gfx/Image.h"
#include "engine/scene/Component.h"

namespace korvun {

class Sector;
class Location;

// Spans the gap between two neighbouring sectors.
class Bridge : public eng::Component {
public:
    eng::SpriteRenderer* SpriteRenderer = nullptr;
    eng::Sprite DefaultSprite;

    void Init(Sector* _sector);
    void Reset(Location* _location, float _XposCoef);
    void Show();
    void Hide();
};

}  // namespace korvun
