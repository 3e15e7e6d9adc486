#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;

// The hero as a combatant.
class Player : public eng::Component, public SingleInstance<Player> {
public:
    void Init() { initialised = true; }
    void InitForGame(bool _revive, Artefact* _artefact) {
        (void)_revive;
        (void)_artefact;
    }
    int reviveCount = 0;
    bool revivedByArtefact = false;
    bool initialised = false;
};

}  // namespace korvun
