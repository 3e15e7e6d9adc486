#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class HitInfo;
class Location;
class MenuWindow;
class ParticleController;

// The exchange of blows that one tap on a monster starts: at most one blow from each side,
// the end of the exchange, the kill, and the hero's death or revival.
class FightManager : public eng::Component, public SingleInstance<FightManager> {
public:
    // Completion of one blow: how the steps of an exchange are chained.
    using FinishedAttack = std::function<void()>;

    MenuWindow* reviveByArtefactWindow = nullptr;  // shown while the reincarnation artefact revives the hero
    ParticleController* reviveEffect = nullptr;    // played at its own position during that revival
    HitInfo* reviveInfo = nullptr;                 // spare label
    bool playerAttacksFirst = false;
    Location* location = nullptr;  // tile of the monster fought last; kept after the exchange
    // An exchange (or the death hand-over) runs: taps on monsters and artefact slots are ignored.
    bool fighting = false;
    bool showingGameOver = false;  // the hero's death is being handled

    void StartAttack(Location* _location);
    void PlayerAttacks();
    void MonsterAttacks();
    // End of an exchange, and of trap or well damage: the hero's death is handled here, once.
    void FinishAttack();
    void Reset();
    void InitForGame() {}

private:
    // A step of the running exchange; dropped when the exchange was reset meanwhile, so a blow
    // that outlives its dungeon cannot end a later exchange.
    FinishedAttack Step(void (FightManager::*_step)());
    eng::Sequence GameOverSequence();
    eng::Sequence ReviveByArtefactSequence(Artefact* _artefact);
    uint64_t exchange_ = 0;
    // Only the first ending after an exchange starts re-checks its tile: later endings (a trap,
    // the well) would find the dead monster's 0 hit points and hit count and pay them again.
    bool killEndPending_ = false;
};

}  // namespace korvun
