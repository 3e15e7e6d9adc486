#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}

namespace korvun {

class MenuWindow;

// The free reward chest of the main menu, ready every four hours. Locked while time remains
// since the last reward was paid; the count-down and the badge follow the lock.
class DailyReward : public eng::Component, public SingleInstance<DailyReward> {
public:
    static constexpr int dailyRewardIntervalInSeconds = 4 * 3600;

    // Seconds left until the next reward, 0 when ready. Never above four hours: a clock set
    // back restarts the wait from now instead of adding the time it went back.
    static int SecondsLeft();
    // "H:MM:SS" of whole seconds; hours are whole hours, not wrapped at 24.
    static std::string CountDownText(int _seconds);

    // Locked while time remains since the last reward was taken.
    void Evaluate();
    // Bound to the main menu's chest button: evaluates and shows the panel.
    void Show();
    void Hide();
    bool shown() const;
    void LockUnlock(bool _lock);
    // Takes the reward: opens the daily chest. The time is stored only once the chest has paid.
    void PickReward();
    // The chest has paid its last reward: the time is stored now, so that quitting before the
    // chest closes cannot take it twice.
    void RewardPaid();
    // Called when the daily chest has been closed: the lock starts.
    void FinishHidingChest();
    void Update() override;
    bool locked() const { return locked_; }
    bool picking() const { return picking_; }
    const std::string& countDown() const { return counterText_; }

    MenuWindow* menuWindow = nullptr;
    eng::Text* counterText = nullptr;
    eng::Button* chestButton = nullptr;
    eng::GameObject* ReadyWarning = nullptr;  // the badge while the reward is ready
    eng::GameObject* readyPanel = nullptr;    // the panel's lines while the reward is ready
    eng::GameObject* lockedPanel = nullptr;   // and while it is locked (holds the count-down)
    eng::Image* chestPicture = nullptr;       // faint while locked

private:
    // The record keeps the whole second the store keeps, so a restart changes no wait.
    static void StoreNow();

    bool locked_ = false;
    bool picking_ = false;  // between taking the reward and closing the chest
    bool paid_ = false;     // the open chest has paid and its time is stored
    int lastSeconds_ = -1;
    std::string counterText_;
};

}  // namespace korvun
