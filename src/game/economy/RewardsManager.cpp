#include "game/economy/RewardsManager.h"

#include "engine/scene/GameObject.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Player.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/Treasure.h"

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
