#pragma once
#include <cstdint>

#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "game/combat/ArtefactPower.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class Location;
class MonsterLocation;

// Fires the powers of equipped artefacts; this slice only keeps their run states.
class ArtefactsManager : public eng::Component, public SingleInstance<ArtefactsManager> {
public:
    eng::Curve upgradeCurve = eng::Curve::Linear();  // shapes artefact chances by level; editor data
    // On entering a dungeon. A bonus left over from the last run is simply forgotten: the hero's
    // strength was set afresh just before, so taking the bonus off again would shrink it.
    void RefreshArtefactsStates() { addedStrength_ = 0; }
    // Strength lent to the hero by Loki's spell. Setting a positive value while none is lent adds
    // it to the hero; setting 0 or less takes the lent strength back; the value is kept either way.
    int32_t addedStrengthToPlayer() const { return addedStrength_; }
    void SetAddedStrengthToPlayer(int32_t _value);
    // Turn counting and artefact hooks around tile taps; the artefact engine fills these in.
    bool artefactReadyToFire = false;
    bool hitNewlyAppearedEquipped = false;
    void LocationClicked() {}
    void ActionsPerTurn(bool _fromFight) { (void)_fromFight; }
    void CheckArtefactsWhenLocationShown(Location* _location) { (void)_location; }
    void FireClickableArtefact(MonsterLocation* _monster) { (void)_monster; }
    // Hooks around the hero's blow on a monster; the artefact engine fills these in.
    void CheckArtefactsBeforePlayersAttack(MonsterLocation* _monster) { (void)_monster; }
    void CheckArtefactsAfterPlayersAttack(MonsterLocation* _monster) { (void)_monster; }
    void CheckArtefactsAfterMonsterDies(MonsterLocation* _monster) { (void)_monster; }
    // Hooks around a monster's blow on the hero; the artefact engine fills these in.
    void CheckArtefactsBeforePlayersBeingHit(MonsterLocation* _monster) { (void)_monster; }
    void CheckArtefactsAfterPlayersBeingHit(MonsterLocation* _monster) { (void)_monster; }
    // Takes back strength an artefact added for one exchange; the artefact engine fills this in.
    void CheckAddedStrength() {}
    // The first of the selected hero's slots 1 to 4 holding an owned artefact with this power.
    Artefact* DoIHaveArfetact(ArtefactPower _artefactType) const;

private:
    int32_t addedStrength_ = 0;
};

}  // namespace korvun
