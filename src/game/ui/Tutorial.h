#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Step-by-step hints for a first-time player.
class Tutorial : public eng::Component, public SingleInstance<Tutorial> {
public:
    void Init() { initialised = true; }
    bool initialised = false;
};

}  // namespace korvun
