#pragma once
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"

namespace korvun {

class MonsterAnimator;

// One monster kind of the catalogue. The catalogue's records are templates that stand on no
// object; each figure on the grid is a copy made by MonstersManager.CreateMonsterInstance.
class Monster : public eng::Component {
public:
    int monsterIndex = 1;
    eng::Sprite monsterSprite;
    std::string monsterName;
    MonsterAnimator* animator = nullptr;
    std::string attackAnimationName;
    int minDungeon = 1;
    int maxDungeon = 60;
    bool assigned = false;
    float strCoef = 1.0f;
    float hpCoef = 1.0f;
    int weight = 100;
    bool boss = false;
    // The default (idle) state of the figure's animator.
    std::string idleAnimationName;
    // Which area's list the kind belongs to (the catalogue's "area" key).
    std::string areaKey;

    // Copies the kind's data (not `assigned` or `animator`) from a template.
    void CopyFrom(const Monster& _template);
};

}  // namespace korvun
