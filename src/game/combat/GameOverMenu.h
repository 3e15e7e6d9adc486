#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The window shown when the hero dies.
class GameOverMenu : public eng::Component, public SingleInstance<GameOverMenu> {
public:
    void InitForGame() {}
    // Opens the window; its buttons and revivals come with the game-over window itself.
    void Show(float _delay) {
        (void)_delay;
        showing = true;
    }
    bool showing = false;
};

}  // namespace korvun
