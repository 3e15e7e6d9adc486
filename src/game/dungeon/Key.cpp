#include "game/dungeon/Key.h"

#include "engine/scene/GameObject.h"

namespace korvun {

void Key::Reset() {
    unlocksLocation = nullptr;
    state = KeyState::idle;
    gameObject()->SetActive(false);
}

}  // namespace korvun
