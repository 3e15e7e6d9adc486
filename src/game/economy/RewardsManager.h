#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
struct Treasure;

// Pays out pickups; the rewards fill in the amounts and the chest screen.
class RewardsManager : public eng::Component, public SingleInstance<RewardsManager> {
public:
    // A chest ends the dungeon at once until the chest screen exists; anything else empties the tile.
    void PickTreasure(Location* _location, Treasure* _treasure);
    // Adds to the hero's run strength and redraws it.
    void RewardStrength(int _amount);
    // Redraws of the hero's numbers; until the counters exist they refresh the in-dungeon display.
    void RefreshAll(bool _animate);
    void RefreshHP(bool _animate);
    void RefreshExp();
};

}  // namespace korvun
