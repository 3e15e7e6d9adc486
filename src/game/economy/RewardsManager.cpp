#include "game/economy/RewardsManager.h"

#include "engine/scene/GameObject.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Player.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/Treasure.h"
#include "game/core/Globals.h"

namespace korvun {

void RewardsManager::PickTreasure(Location* _location, Treasure* _treasure) {
    if (!_location) return;
    if (_treasure && _treasure->treasureType == Treasure::TreasureType::chest) {
        if (AreaManager::instance) {
            AreaManager::instance->SaveFinishInfo();
            AreaManager::instance->LeaveDungeon();
        }
        return;
    }
    if (_location->locTreasureImage) _location->locTreasureImage->gameObject()->SetActive(false);
    _location->Clear(false);
}

// Plain credits until the reward operations keep statistics, saves and redraws.
void RewardsManager::RewardGold(int _amount) {
    PlayerStats& ps = Globals::playerStats;
    ps.gold[static_cast<size_t>(ps.selectedChar - 1)] += _amount;
}

void RewardsManager::RewardGems(Treasure* _treasure, int _amount) {
    PlayerStats& ps = Globals::playerStats;
    if (_treasure && _treasure->index >= 1 && static_cast<size_t>(_treasure->index) <= ps.gems.size())
        ps.gems[static_cast<size_t>(_treasure->index - 1)] += _amount;
}

void RewardsManager::RewardMaterials(Treasure* _treasure, int _amount) {
    PlayerStats& ps = Globals::playerStats;
    if (_treasure && _treasure->index >= 1 && static_cast<size_t>(_treasure->index) <= ps.materials.size())
        ps.materials[static_cast<size_t>(_treasure->index - 1)] += _amount;
}

void RewardsManager::RewardHP(int _amount) {
    if (Player::instance) Player::instance->HP += _amount;
    RefreshAll(true);
}

void RewardsManager::RewardEquipment(Equipment*) {}

void RewardsManager::RewardStrength(int _amount) {
    if (Player::instance) Player::instance->strength += _amount;
    RefreshAll(true);
}

void RewardsManager::RefreshAll(bool) {
    if (InGameMenu::instance) InGameMenu::instance->Refresh();
}

void RewardsManager::RefreshHP(bool _animate) { RefreshAll(_animate); }

void RewardsManager::RefreshExp() { RefreshAll(false); }

}  // namespace korvun
