#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"
#include "game/combat/ArtefactPower.h"

namespace korvun {

struct Treasure;

// An artefact kind of the catalogue; its level lives in PlayerStats::artefacts[index - 1].
class Artefact {
public:
    int32_t index = 0;
    eng::Sprite artefaktSprite;
    std::string artefactName;
    ArtefactPower artefactPower = ArtefactPower::none;
    int32_t maxProbab = 50;
    int32_t defaultStrength = 2;
    float strengthUpgradeCoef = 1.0f;
    int32_t coolDown = 25;           // turns between uses of slot-fired and count-down artefacts
    bool triggeredByPlayer = false;  // fired by tapping its slot
    bool countDown = false;          // acts by itself each time its count ends
    bool weaponBonus = true;
    Treasure* UpgradeCurrency = nullptr;  // material spent on upgrades
    // Chance in per cent and magnitude, recomputed from the level; -1 until then.
    float probability = -1;
    int32_t strength = -1;

    // 0 to 50; 0 while locked (also for an index outside the stored levels).
    int32_t level() const;
    bool unlocked() const { return level() != 0; }
    void Refresh();
};

}  // namespace korvun
