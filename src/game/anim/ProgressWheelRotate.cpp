#include "game/anim/ProgressWheelRotate.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace korvun {

void ProgressWheelRotate::Update() {
    // Per frame, not per second, so it spins on while the game's time is stopped.
    gameObject()->SetLocalRotation(std::fmod(gameObject()->localRotation() + angle, 360.0f));
}

}  // namespace korvun
