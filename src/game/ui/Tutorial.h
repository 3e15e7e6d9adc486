#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Step-by-step hints for a first-time player.
class Tutorial : public eng::Component, public SingleInstance<Tutorial> {
public:
    void Init() { initialised = true; }
    // Shows hint number _step after _delay seconds, pointing at _target; the tutorial fills this in.
    void EvaluateAndShow(int _step, float _delay, eng::GameObject* _target) {
        (void)_step;
        (void)_delay;
        (void)_target;
    }
    bool initialised = false;
};

}  // namespace korvun
