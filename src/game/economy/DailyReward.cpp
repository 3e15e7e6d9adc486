#include "game/economy/DailyReward.h"

#include "engine/platform/DateTime.h"
#include "game/core/Globals.h"

namespace korvun {

void DailyReward::Evaluate() {
    const eng::DateTime ready = Globals::playerStats.lastTreasureGeneration.AddSeconds(dailyRewardIntervalInSeconds);
    LockUnlock(ready - eng::Clock::Now() > 0);
}

void DailyReward::FinishHidingChest() { Evaluate(); }

}  // namespace korvun
