#include "game/combat/FightManager.h"

#include "game/combat/MonsterLocation.h"
#include "game/dungeon/Location.h"

namespace korvun {

void FightManager::StartAttack(Location* _location) {
    if (_location && _location->monsterLocation) _location->monsterLocation->Die();
}

}  // namespace korvun
