#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace korvun {

class MenuWindow;
class MenuMoveTo;
class ParticleController;

// The message box of the dungeon: short notices shown one at a time, each for about 2 s, which
// may pay a gold reward when they show. Messages arriving meanwhile wait in arrival order.
class DungeonMessage : public eng::Component {
public:
    MenuWindow* window = nullptr;
    eng::Image* RewardImage = nullptr;
    eng::Text* NoRewardText = nullptr;
    eng::Text* RewardText = nullptr;
    eng::Text* RewardAmount = nullptr;
    ParticleController* rewardEffect = nullptr;
    MenuMoveTo* messageMoveScript = nullptr;
    // Pending messages; the four are always enqueued and dequeued together.
    std::deque<std::string> textsQueue;
    std::deque<int> rewardGoldQueue;
    std::deque<bool> doReward;
    std::deque<eng::Sprite> rewardSprites;
    bool showReward = false;
    bool ready = true;
    int rewardAmount = 0;
    eng::Vec2 origMessageOnPos;

    void Show(const std::string& _text, int _rewardAmount, const eng::Sprite& _rewardSprite = {}, bool _rewardGold = false);
    void Hide();

    // The box is up (or coming up).
    bool shown() const;
    // The message showing now; empty when none is.
    const std::string& currentText() const { return currentText_; }
    // The text most recently handed to Show.
    const std::string& lastText() const { return lastText_; }

protected:
    void Awake() override;

private:
    void GoShow();
    eng::Sequence HideLater();
    std::string currentText_;
    std::string lastText_;
};

}  // namespace korvun
