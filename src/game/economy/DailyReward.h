#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The free reward chest of the main menu, ready every four hours. So far only the lock that the
// closing chest renews; the panel, count-down and badge come with the main menu's chest button.
class DailyReward : public eng::Component, public SingleInstance<DailyReward> {
public:
    static constexpr int dailyRewardIntervalInSeconds = 4 * 3600;

    // Locked while time remains since the last reward was taken.
    void Evaluate();
    // Bound to the main menu's chest button; the panel comes with it.
    void Show() { Evaluate(); }
    void LockUnlock(bool _lock) { locked_ = _lock; }
    // Called when the daily chest has been closed.
    void FinishHidingChest();
    bool locked() const { return locked_; }

private:
    bool locked_ = false;
};

}  // namespace korvun
