/*
 * Plays the devil effects on start, and swaps the title for the main menu at the moment the screen
 * is fully dark.
 */
#include "game/flow/TitleScreen.h"

#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/flow/Fader.h"
#include "game/ui/MainMenu.h"

namespace korvun {

void TitleScreen::Start() {
    for (ParticleController* p : devilEffects) p->Play();
}

void TitleScreen::HideTitleScreen() { allScreenFader->Go(true, 1.0f, 0.5f, [this] { HideTitleAndGo(); }); }

void TitleScreen::HideTitleAndGo() {
    // Reuses the fader inside its own callback to clear the screen.
    allScreenFader->Go(false, 1.0f, 0.5f);
    if (MainMenu::instance) MainMenu::instance->Show();
    gameObject()->SetActive(false);
}

}  // namespace korvun
