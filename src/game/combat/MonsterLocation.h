#pragma once
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"

namespace korvun {

class Animation;
class Monster;

// Holder of a monster or encounter figure on a tile, with the overlay's labels.
class MonsterLocation : public eng::Component {
public:
    eng::Text* monsterStrengthText = nullptr;
    eng::Text* monsterHPText = nullptr;
    eng::Text* redText = nullptr;
    eng::GameObject* statsRoot = nullptr;
    Animation* monsterStatsAnim = nullptr;
    eng::Image* SEImage = nullptr;
    Monster* monster = nullptr;
    int HP = 0;
    int strength = 0;
};

}  // namespace korvun
