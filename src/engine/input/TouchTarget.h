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

    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // Press and release on the same target.
    virtual void OnPointerClick() {}
};

}  // namespace eng
