#pragma once
#include <string>

#include "engine/gfx/Graphic.h"
#include "game/combat/EncounterType.h"

namespace korvun {

// An encounter kind lying on tiles; its windows come with the encounters.
class SpecialEncounter {
public:
    SpecialEncounterType type = SpecialEncounterType::none;
    eng::Sprite specialEncounterSprite;
    std::string description;
};

}  // namespace korvun
