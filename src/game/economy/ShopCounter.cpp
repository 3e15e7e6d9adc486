/*
 * Shows the countdown to the next stock and, once the time has passed, has ShopManager start the
 * new period.
 */
#include "game/economy/ShopCounter.h"

#include <cmath>

#include "engine/gfx/Text.h"
#include "engine/platform/DateTime.h"
#include "game/core/Globals.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"

namespace korvun {

void ShopCounter::OnEnable() {
    // The count shown is clamped to 0 or more, so -1 forces the text to be set.
    lastSeconds_ = -1;
    Update();
}

void ShopCounter::Update() {
    const double left = Globals::playerStats.nextShopRefresh - eng::Clock::Now();
    if (left < 0 && ShopManager::instance) {
        ShopManager::instance->RegenerateIfDue();
        ShopManager::instance->Refresh(false);
        // The next Update shows the new time.
        return;
    }
    const int seconds = left < 0 ? 0 : static_cast<int>(std::floor(left));
    if (seconds == lastSeconds_) return;
    lastSeconds_ = seconds;
    text_ = DailyReward::CountDownText(seconds);
    if (counterText) counterText->SetText(text_);
}

}  // namespace korvun
