#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

// Something that takes taps. The top-most active one under the pointer wins.
class TouchTarget : public Component {
public:
    std::string id;  // stable id such as "menu.play", used by the driver and the tests
    bool interactable = true;
    // The back key taps this one (a window's close button) while it would take a tap.
    bool answersBack = false;
    // Said by a tap while the target is not interactable; empty: such a tap is ignored.
    std::string disabledReason;

    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // Press and release on the same target.
    virtual void OnPointerClick() {}
    // A tap on it while it is not interactable and has a reason.
    virtual void OnRefusedClick() {}
};

// Takes the drags of presses that land on its object or anywhere below it. Once a press has
// moved past a few units it is a drag: the pressed target gets no click on release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(Vec2 canvas) = 0;
    virtual void OnDrag(Vec2 canvas, Vec2 delta) = 0;
    virtual void OnEndDrag(Vec2 canvas) { (void)canvas; }
};

}  // namespace eng
