#include "game/combat/PauseMenu.h"

#include "game/dungeon/AreaManager.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

void PauseMenu::Show(float _delay) {
    if (menuWindow) menuWindow->Show(_delay);
}

void PauseMenu::Hide() {
    if (menuWindow) menuWindow->Hide(0);
}

void PauseMenu::PauseGameButton() {
    if (leaveDungeonWindow) leaveDungeonWindow->Show(0);
}

void PauseMenu::LeaveDungeonYes() {
    // A second tap while the windows close must not start a second exit.
    if (!leaveDungeonWindow || !leaveDungeonWindow->isOpen()) return;
    leaveDungeonWindow->Hide(0);
    Hide();
    if (AreaManager::instance) AreaManager::instance->LeaveDungeon();
}

void PauseMenu::LeaveDungeonNo() {
    if (leaveDungeonWindow) leaveDungeonWindow->Hide(0);
}

}  // namespace korvun
