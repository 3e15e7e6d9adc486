/*
 * Returns a tile's stats display to its unassigned state, hidden and with its animation rewound.
 */
#include "game/dungeon/LocationItems.h"

#include "engine/scene/GameObject.h"
#include "game/anim/Animation.h"

namespace korvun {

void LocationItems::Reset() {
    SetAssigned(false);
    if (statsRoot) statsRoot->SetActive(false);
    if (monsterStatsAnim) monsterStatsAnim->Rewind();
}

}  // namespace korvun
