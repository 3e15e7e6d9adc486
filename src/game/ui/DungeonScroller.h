#pragma once
#include "engine/input/TouchTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// Drags the dungeon list up and down. Sits on the list's visible area (rt); presses on the tiles
// drag it too. The list follows the pointer, kept between its top and its last row.
class DungeonScroller : public eng::Component, public eng::DragHandler {
public:
    eng::GameObject* rt = nullptr;  // the visible area; its height is what the list scrolls past
    float ScrollSpeed = 1;
    eng::Vec2 _lastPosition;  // pointer, canvas units
    float RootPosition = 0;   // the list's offset when the drag began

    void OnBeginDrag(eng::Vec2 _canvas) override;
    void OnDrag(eng::Vec2 _canvas, eng::Vec2 _delta) override;

private:
    eng::Vec2 pressedAt_;
};

}  // namespace korvun
