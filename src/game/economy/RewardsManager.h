#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Equipment;
class Location;
struct Treasure;

// The one place where gains and payments change the player's record and the numbers on screen.
class RewardsManager : public eng::Component, public SingleInstance<RewardsManager> {
public:
    // A chest ends the dungeon at once until the chest screen exists; anything else empties the tile.
    void PickTreasure(Location* _location, Treasure* _treasure);
    void RewardGold(int _amount);
    void RewardGems(Treasure* _treasure, int _amount);
    void RewardMaterials(Treasure* _treasure, int _amount);
    void RewardHP(int _amount);
    // Adds to the hero's run strength and redraws it.
    void RewardStrength(int _amount);
    void RewardEquipment(Equipment* _equipment);
    // Redraws of the hero's numbers; until the counters exist they refresh the in-dungeon display.
    void RefreshAll(bool _animate);
    void RefreshHP(bool _animate);
    void RefreshExp();
};

}  // namespace korvun
