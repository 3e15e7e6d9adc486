/*
 * Moves a key between its pool and a dungeon tile. Reset drops its door, state and assignment so
 * that it can be handed out again; Show places it on a tile and restarts its animation.
 */
#include "game/dungeon/Key.h"

#include "engine/scene/GameObject.h"
#include "game/anim/Animation.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/MoveKey.h"

namespace korvun {

void Key::Reset() {
    // The holder is looked up until ObjectLinks exists, then remembered for later resets.
    if (!OriginalKeyparent && ObjectLinks::instance) OriginalKeyparent = ObjectLinks::instance->OriginalKeyHolder;
    if (MoveScript) MoveScript->SetEnabled(false);
    if (OriginalKeyparent) gameObject()->SetParent(OriginalKeyparent, false);
    unlocksLocation = nullptr;
    keyState = KeyState::hidden;
    assigned = false;
    StopAnimation();
    gameObject()->SetActive(false);
}

void Key::Show(Location* _location) {
    gameObject()->SetPosition(_location->gameObject()->position());
    gameObject()->SetActive(true);
    if (Animation) {
        Animation->Rewind();
        Animation->Play();
    }
}

void Key::StopAnimation() {
    if (Animation) Animation->Rewind();
}

}  // namespace korvun
