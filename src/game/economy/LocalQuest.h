#pragma once
#include <cstdint>

#include "engine/platform/DateTime.h"

namespace korvun {

enum class LocalQuestType : int32_t { kill = 0, collect = 1 };

// One quest slot's task, stored whole per slot. Plain data: the member defaults are fixed so
// that reading a stored quest draws nothing from the random generator; a freshly offered quest
// gets its random type from the quest manager.
class LocalQuest {
public:
    LocalQuestType type = LocalQuestType::kill;
    bool _active = false;
    eng::DateTime _expires = eng::DateTime::MinValue();
    int32_t _monsterToKillIndex = -1;
    int32_t _treasureToCollectIndex = -1;
    int32_t _amount = 0;
    int32_t _completed = 0;
    int32_t _rewardIndex = -1;
    int32_t _rewardAmount = 0;
};

}  // namespace korvun
