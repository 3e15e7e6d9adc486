#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The window shown when the hero dies.
class GameOverMenu : public eng::Component, public SingleInstance<GameOverMenu> {
public:
    void InitForGame() {}
};

}  // namespace korvun
