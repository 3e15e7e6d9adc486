#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class MonsterLocation;

// Fires the powers of equipped artefacts; this slice only keeps their run states.
class ArtefactsManager : public eng::Component, public SingleInstance<ArtefactsManager> {
public:
    eng::Curve upgradeCurve = eng::Curve::Linear();  // shapes artefact chances by level; editor data
    void RefreshArtefactsStates() {}
    // Turn counting and artefact hooks around tile taps; the artefact engine fills these in.
    bool artefactReadyToFire = false;
    bool hitNewlyAppearedEquipped = false;
    void LocationClicked() {}
    void ActionsPerTurn(bool _fromFight) { (void)_fromFight; }
    void CheckArtefactsWhenLocationShown(Location* _location) { (void)_location; }
    void FireClickableArtefact(MonsterLocation* _monster) { (void)_monster; }
};

}  // namespace korvun
