/*
 * Shows one hero choice as open or locked according to the player record.
 */
#include "game/ui/PlayerMenuSlot.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"

namespace korvun {

void PlayerMenuSlot::Refresh(int32_t _index) {
    const auto& unlocked = Globals::playerStats.unlockedCharacter;
    // Slots count from 1 and the list from 0, so slot 2 reads entry 1. Slot 0, or one past the
    // list's end, counts as locked.
    const bool on = _index >= 1 && static_cast<size_t>(_index) <= unlocked.size() &&
                    unlocked[static_cast<size_t>(_index - 1)] == 1;
    if (PlayerButton) PlayerButton->SetInteractable(on);
    if (PlayerImage) {
        PlayerImage->SetSprite(picture);
        PlayerImage->gameObject()->SetActive(on);
    }
    if (lockImage) lockImage->gameObject()->SetActive(!on);
}

bool PlayerMenuSlot::selectable() const { return PlayerButton && PlayerButton->interactable; }

}  // namespace korvun
