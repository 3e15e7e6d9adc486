#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Music and sound effects.
class SoundManager : public eng::Component, public SingleInstance<SoundManager> {
public:
    void Init() { initialised = true; }
    void PlayUITapSound() {}  // the sound manager fills this in
    bool initialised = false;
};

}  // namespace korvun
