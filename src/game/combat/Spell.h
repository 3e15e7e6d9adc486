#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Math.h"
#include "game/combat/ArtefactPower.h"

namespace korvun {

class ParticleController;

// A spell kind lying on tiles; cast by Location::FireSpell.
class Spell {
public:
    // How one of the spell's bursts looks; the scene builds a particle effect from it.
    struct Burst {
        eng::Color color{1, 1, 1, 1}, colorLight{1, 1, 1, 1};
        int count = 24;
        eng::Vec2 speed{60, 220}, size{8, 20}, lifetime{0.3f, 0.7f};
        float gravity = 0;
    };

    std::string id;  // as the area tables name it
    std::string spellName;
    eng::Sprite spellSprite;
    ArtefactPower spellPower = ArtefactPower::none;
    bool floatAnimation = true;
    std::string sound;  // an effect of sounds.json; empty: silent
    std::vector<ParticleController*> effectPS;  // one plays, at random, where it is cast
    std::vector<Burst> bursts;
};

}  // namespace korvun
