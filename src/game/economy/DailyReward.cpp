/*
 * Runs the lock and count-down of a free reward from one stored time. Evaluate sets the lock from
 * SecondsLeft, and Update counts down and unlocks. PickReward opens the chest, RewardPaid stores
 * the time, and FinishHidingChest ends the pick and evaluates again. While picking_ is set,
 * neither Evaluate nor Update touches the lock.
 */
#include "game/economy/DailyReward.h"

#include <cmath>
#include <cstdio>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

int DailyReward::SecondsLeft() {
    eng::DateTime& last = Globals::playerStats.lastTreasureGeneration;
    const eng::DateTime now = eng::Clock::Now();
    // Taken at 10:00 and asked at 12:30, this gives 14:00 less 12:30, or 5400 seconds. More than
    // the full interval is possible only if the stored time is later than now.
    const double left = last.AddSeconds(dailyRewardIntervalInSeconds) - now;
    if (left > dailyRewardIntervalInSeconds) {
        // The last reward lies in the future: the clock went back. Wait four hours from now.
        eng::Log::Info("daily reward: last taken %s, after now %s; the wait restarts", last.ToIso8601().c_str(),
                       now.ToIso8601().c_str());
        StoreNow();
        return dailyRewardIntervalInSeconds;
    }
    // Rounded up, so 0.2 seconds still counts as 1 and the reward is not ready early.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void DailyReward::StoreNow() {
    LoadSave::SaveLastTreasureGeneration(true);
    eng::DateTime& last = Globals::playerStats.lastTreasureGeneration;
    const int64_t ticks = last.Ticks();
    // Cuts the fraction of a second: 12:00:05.7 becomes 12:00:05.
    last = eng::DateTime::FromTicks(ticks - ticks % eng::DateTime::kTicksPerSecond, last.Kind());
}

// 3725 gives "1:02:05", and a negative count shows as zero.
std::string DailyReward::CountDownText(int _seconds) {
    if (_seconds < 0) _seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", _seconds / 3600, _seconds / 60 % 60, _seconds % 60);
    return text;
}

void DailyReward::Evaluate() {
    if (picking_) return;  // the lock starts when the chest closes
    SetEnabled(true);      // the main menu stops the per-frame work while it is away
    LockUnlock(SecondsLeft() > 0);
}

void DailyReward::Show() {
    if (menuWindow) menuWindow->Show(0);
    Evaluate();
}

void DailyReward::Hide() {
    if (menuWindow) menuWindow->Hide(0);
}

bool DailyReward::shown() const { return menuWindow && menuWindow->isOpen(); }

void DailyReward::LockUnlock(bool _lock) {
    locked_ = _lock;
    // No real count is -1, so the next Update writes the text afresh instead of taking it for
    // unchanged.
    lastSeconds_ = -1;
    counterText_.clear();
    if (_lock) Update();
    if (chestButton) chestButton->SetInteractable(!_lock);
    if (ReadyWarning) ReadyWarning->SetActive(!_lock);
    if (readyPanel) readyPanel->SetActive(!_lock);
    if (lockedPanel) lockedPanel->SetActive(_lock);
    if (chestPicture) chestPicture->SetColor(eng::Color{1, 1, 1, _lock ? 0.55f : 1.0f});
    if (counterText) {
        counterText->gameObject()->SetActive(_lock);
        counterText->SetText(counterText_);
    }
}

void DailyReward::Update() {
    if (!locked_ || picking_) return;
    const int left = SecondsLeft();
    if (left <= 0) {
        LockUnlock(false);
        return;
    }
    // Runs every frame, but the text is built only when the whole second changes.
    if (left != lastSeconds_) {
        counterText_ = CountDownText(left);
        lastSeconds_ = left;
        if (counterText) counterText->SetText(counterText_);
    }
}

void DailyReward::PickReward() {
    if (locked_ || picking_) {
        eng::Log::Warn("daily reward: not ready; nothing taken");
        return;
    }
    // Set before the chest opens, so a second press is refused and the lock cannot change
    // meanwhile.
    picking_ = true;
    paid_ = false;
    counterText_.clear();
    if (ReadyWarning) ReadyWarning->SetActive(false);
    if (counterText) counterText->gameObject()->SetActive(false);
    Hide();
    if (TreasureManager::instance) TreasureManager::instance->PickDailyRewardChest();
}

void DailyReward::RewardPaid() {
    // Further calls for the same chest do nothing, so the wait starts at the first payment.
    if (!picking_ || paid_) return;
    StoreNow();
    paid_ = true;
}

void DailyReward::FinishHidingChest() {
    // A chest closed without its last payment still counts as taken.
    if (picking_ && !paid_) StoreNow();
    // Cleared before Evaluate, which returns at once while picking_ is set.
    picking_ = false;
    paid_ = false;
    Evaluate();
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
}

}  // namespace korvun
