#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Fires the powers of equipped artefacts; this slice only keeps their run states.
class ArtefactsManager : public eng::Component, public SingleInstance<ArtefactsManager> {
public:
    eng::Curve upgradeCurve = eng::Curve::Linear();  // shapes artefact chances by level; editor data
    void RefreshArtefactsStates() {}
};

}  // namespace korvun
