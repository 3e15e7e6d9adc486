#pragma once
#include <string>

#include "engine/gfx/Graphic.h"
#include "game/combat/ArtefactPower.h"

namespace korvun {

// A spell kind lying on tiles; casting comes with the spells.
class Spell {
public:
    std::string spellName;
    eng::Sprite spellSprite;
    ArtefactPower spellPower = ArtefactPower::none;
    bool floatAnimation = true;
    std::string sound;
};

}  // namespace korvun
