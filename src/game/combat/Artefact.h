#pragma once
#include <cstdint>

#include "game/combat/ArtefactPower.h"

namespace korvun {

// An artefact kind of the catalogue; its level lives in PlayerStats::artefacts[index - 1].
class Artefact {
public:
    int32_t index = 0;
    ArtefactPower artefactPower = ArtefactPower::none;
    int32_t maxProbab = 50;
    int32_t defaultStrength = 2;
    float strengthUpgradeCoef = 1.0f;
    bool weaponBonus = true;
    // Chance in per cent and magnitude, recomputed from the level; -1 until then.
    float probability = -1;
    int32_t strength = -1;
};

}  // namespace korvun
