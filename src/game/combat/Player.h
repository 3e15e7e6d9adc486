#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class EquipCharacter;

// The hero as a combatant.
class Player : public eng::Component, public SingleInstance<Player> {
public:
    void Init() { initialised = true; }
    void InitForGame(bool _revive, Artefact* _artefact) {
        (void)_revive;
        (void)_artefact;
    }
    std::vector<eng::GameObject*> playerCharacters;  // one figure per character; read by the formulas
    std::vector<EquipCharacter*> equipCharacters;   // per character; read by the level-gain formulas
    int reviveCount = 0;
    bool revivedByArtefact = false;
    bool initialised = false;
};

}  // namespace korvun
