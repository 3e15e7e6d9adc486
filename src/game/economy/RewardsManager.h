#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Equipment;
class Location;
class MoveTowardsObject;
class ParticleController;
struct Treasure;

// The one place where gains and payments change the player's record and the numbers on screen;
// a payment is a reward with a negative amount.
class RewardsManager : public eng::Component, public SingleInstance<RewardsManager> {
public:
    // What a flying icon calls with its value when it arrives.
    using TreasureReceive = std::function<void(int)>;

    std::vector<MoveTowardsObject*> pickTreasureIcons;  // free while hidden
    ParticleController* HealPS = nullptr;
    float ItemMoveSpeed = 20;
    bool FadeEffect = false;

    // A treasure picked up on a dungeon tile: label, flying icon and the reward.
    void PickTreasure(Location* _location, Treasure* _treasure);
    void RewardGold(int _amount);
    void RewardGems(Treasure* _treasure, int _amount);
    void RewardMaterials(Treasure* _treasure, int _amount);
    void RewardHP(int _amount);
    void RewardStrength(int _amount);
    void RewardEquipment(Equipment* _equipment);

    void RefreshGold(bool _animate);
    void RefreshHP(bool _animate);
    void RefreshStrength(bool _animate);
    void RefreshLevel(bool _animate);
    void RefreshExp();
    void RefreshAll(bool _animate);

    // The first hidden pick icon, or none.
    MoveTowardsObject* FindPickIcon() const;
};

}  // namespace korvun
