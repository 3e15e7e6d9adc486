/*
 * Copies a monster kind's data field by field, so a field added to the class reaches the figures
 * only if added here too.
 */
#include "game/combat/Monster.h"

namespace korvun {

void Monster::CopyFrom(const Monster& t) {
    monsterIndex = t.monsterIndex;
    monsterSprite = t.monsterSprite;
    monsterName = t.monsterName;
    attackAnimationName = t.attackAnimationName;
    minDungeon = t.minDungeon;
    maxDungeon = t.maxDungeon;
    strCoef = t.strCoef;
    hpCoef = t.hpCoef;
    weight = t.weight;
    boss = t.boss;
    idleAnimationName = t.idleAnimationName;
    areaKey = t.areaKey;
}

}  // namespace korvun
