#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Toggle;
}

namespace korvun {

// The options panel: the sound-effects and music switches of the player record.
class Options : public eng::Component, public SingleInstance<Options> {
public:
    eng::Toggle* soundsToggle = nullptr;
    eng::Toggle* musicToggle = nullptr;

    // The panel comes in: the switches take the record's values.
    void Showing();
    void Hiding() {}
    // Bound to the switches' value changes; a change that matches the record does nothing.
    void ToggleSounds();
    void ToggleMusic();
};

}  // namespace korvun
