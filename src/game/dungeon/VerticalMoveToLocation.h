#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace korvun {

class Location;

// Scrolls the grid content vertically towards a tapped tile.
class VerticalMoveToLocation : public eng::Component {
public:
    eng::GameObject* rt = nullptr;
    float duration = 0.5f;
    eng::Vec2 origPos, destPos, pos;
    float t = 0;
    Location* DestLocation = nullptr;

    void Go(Location* _location, float _moveDistance);

protected:
    void Update() override;
};

}  // namespace korvun
