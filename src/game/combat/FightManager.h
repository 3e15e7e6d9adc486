#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class Location;
class MenuWindow;
class ParticleController;

// The exchange of blows between the hero and a monster.
class FightManager : public eng::Component, public SingleInstance<FightManager> {
public:
    // Completion of one blow: how the steps of an exchange are chained.
    using FinishedAttack = std::function<void()>;

    MenuWindow* reviveByArtefactWindow = nullptr;  // shown while the reincarnation artefact revives the hero
    ParticleController* reviveEffect = nullptr;
    bool fighting = false;
    bool showingGameOver = false;
    void Reset() {
        fighting = false;
        showingGameOver = false;
    }
    // Until blows are exchanged, the tapped monster dies at once.
    void StartAttack(Location* _location);
    // End of an exchange (and of trap or well damage): the hero's death is handled here, once.
    // The monster's side of the ending comes with the exchange of blows.
    void FinishAttack();

private:
    eng::Sequence GameOverSequence();
    eng::Sequence ReviveByArtefactSequence(Artefact* _artefact);
};

}  // namespace korvun
