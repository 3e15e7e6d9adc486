#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Fires the powers of equipped artefacts; this slice only keeps their run states.
class ArtefactsManager : public eng::Component, public SingleInstance<ArtefactsManager> {
public:
    void RefreshArtefactsStates() {}
};

}  // namespace korvun
