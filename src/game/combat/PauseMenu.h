#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class MenuWindow;

// The pause window of a run and its confirmation to leave the dungeon.
class PauseMenu : public eng::Component, public SingleInstance<PauseMenu> {
public:
    MenuWindow* menuWindow = nullptr;
    MenuWindow* leaveDungeonWindow = nullptr;

    void Show(float _delay);
    void Hide();
    // Asks whether to leave the dungeon.
    void PauseGameButton();
    // The confirmation's answers: leave without the dungeon counting as finished, or stay.
    void LeaveDungeonYes();
    void LeaveDungeonNo();
};

}  // namespace korvun
