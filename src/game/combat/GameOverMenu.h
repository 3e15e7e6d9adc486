#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"
#include "game/online/AdsManager.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace korvun {

class MenuWindow;

// The window shown when the hero dies: revive by a video (once per dungeon), revive for gems
// (dearer each time) or give up.
class GameOverMenu : public eng::Component, public SingleInstance<GameOverMenu> {
public:
    // Scene links.
    eng::Text* adText = nullptr;
    eng::Text* gemsText = nullptr;
    eng::Text* refusedText = nullptr;  // why a disabled choice took no tap, after one
    eng::Button* adButton = nullptr;
    eng::Button* mainMenuButton = nullptr;
    eng::Button* gemsReviveButton = nullptr;
    eng::GameObject* contentRT = nullptr;  // the window's panel
    eng::GameObject* fader = nullptr;      // dark backdrop
    MenuWindow* menuWindow = nullptr;
    eng::Vec2 contentSize;
    eng::Vec2 contentDefaultSize;
    // Says the tapped disabled choice's reason, with the refusing sound.
    void SayWhyDisabled(const eng::Button* choice);
    // Whether a rewarded video is ready; the advert gateway is asked when unset.
    std::function<bool()> videoReady;

    int32_t gemsNeededToRevive() const { return _gemsNeededToRevive; }
    void SetGemsNeededToRevive(int32_t _value) { _gemsNeededToRevive = _value; }
    int32_t eachReviveGain = 10;

    // Takes the panel's size; the scene calls it once the panel is built.
    void TakeContentSize();
    void InitForGame();
    void Show(float _delay);
    void WatchAddAndRevive();
    void RevivePlayerForGems();
    void ReturnToMainMenu();
    void RevivePlayer(AdsManager::ShowResult _result);
    void Hide();
    // The window is up or coming up.
    bool shown() const;

    static constexpr const char* kPlacement = "rewardedVideo";

private:
    bool VideoReady() const;
    eng::Sequence UnblockInputLater();
    int32_t _gemsNeededToRevive = 35;
    uint64_t unblockSeq_ = 0;
    std::map<const eng::Text*, eng::Color> labelColours_;  // each choice's label as enabled
};

}  // namespace korvun
