#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The list of the selected hero's dungeons.
class SelectDungeon : public eng::Component, public SingleInstance<SelectDungeon> {
public:
    void Init() { initialised = true; }
    bool initialised = false;
};

}  // namespace korvun
