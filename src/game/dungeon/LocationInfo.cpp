/*
 * Tells the player that a key is needed and controls the buttons that close the info window.
 * ShowMessage records that the hint has been shown but does not check it, so callers decide
 * whether to show it again. HideMessage disables the buttons, and SetCloseBut can enable them
 * after a delay.
 */
#include "game/dungeon/LocationInfo.h"

#include "engine/gfx/Button.h"
#include "engine/platform/Localisation.h"
#include "game/audio/SoundManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/core/ObjectLinks.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

void LocationInfo::ShowMessage(Location*, bool _chest) {
    SetAlreadyShown(true);
    if (ObjectLinks::instance && ObjectLinks::instance->dungeonMessage)
        ObjectLinks::instance->dungeonMessage->Show(
            eng::Localisation::Get(_chest ? "message_key_info1" : "message_key_info2"), 0, {}, false);
    if (SoundManager::instance) SoundManager::instance->PlaySoundLocationLocked();
}

void LocationInfo::HideMessage() {
    if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
    // Disabled before the window hides, so that a second tap does not close it again.
    for (eng::Button* b : {closeBut1, closeBut2})
        if (b) b->interactable = false;
    if (LocationInfoWindow) LocationInfoWindow->Hide(0);
}

void LocationInfo::SetCloseBut(float _delay, bool _state) { StartSequence(SetCloseButLater(_delay, _state)); }

eng::Sequence LocationInfo::SetCloseButLater(float _delay, bool _state) {
    co_await eng::Wait(_delay);
    for (eng::Button* b : {closeBut1, closeBut2})
        if (b) b->interactable = _state;
}

}  // namespace korvun
