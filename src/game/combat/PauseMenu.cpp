#include "game/combat/PauseMenu.h"

#include "game/dungeon/AreaManager.h"
#include "game/ui/MenuWindow.h"

#include "engine/gfx/Button.h"
#include "engine/scene/GameObject.h"

namespace korvun {

void PauseMenu::Show(float _delay) {
    if (menuWindow) menuWindow->Show(_delay);
}

void PauseMenu::Hide() {
    if (menuWindow) menuWindow->Hide(0);
}

namespace {
// The question stands over the pause window; the pause window's own close button would peek out
// behind the question's.
void ShowPauseClose(MenuWindow* pause, bool shown) {
    if (pause && pause->closeButton) pause->closeButton->gameObject()->SetActive(shown);
}
}  // namespace

void PauseMenu::PauseGameButton() {
    if (!leaveDungeonWindow) return;
    ShowPauseClose(menuWindow, false);
    leaveDungeonWindow->Show(0);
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
    ShowPauseClose(menuWindow, true);
}

}  // namespace korvun
