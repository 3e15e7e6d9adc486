#pragma once
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"

namespace korvun {

class Animation;

// Per-tile overlay drawn above all tiles: a monster's numbers and an encounter picture.
class LocationItems : public eng::Component {
public:
    eng::Text* monsterStrengthText = nullptr;
    eng::Text* monsterHPText = nullptr;
    eng::Text* redText = nullptr;
    eng::GameObject* statsRoot = nullptr;
    Animation* monsterStatsAnim = nullptr;
    eng::Image* SEImage = nullptr;

    bool assigned() const { return _assigned; }
    void SetAssigned(bool v) { _assigned = v; }
    void Reset();

private:
    bool _assigned = false;
};

}  // namespace korvun
