/*
 * Queues short notices and plays them one after another in a window, paying out gold for those
 * that carry a reward. A new message starts at once only while the box is idle; otherwise it waits
 * in the queues. Taking a message fills the widgets, opens the window and starts a timed sequence,
 * which pays, hides the window and then either takes the next message or marks the box idle.
 */
#include "game/combat/DungeonMessage.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/core/Helpers.h"
#include "game/economy/RewardsManager.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {
constexpr float kPayDelay = 0.05f;
constexpr float kShowFor = 2.0f;
constexpr float kGap = 0.75f;

void SetShown(eng::Graphic* g, bool on) {
    if (g) g->gameObject()->SetActive(on);
}
}  // namespace

void DungeonMessage::Awake() {
    if (messageMoveScript) origMessageOnPos = messageMoveScript->onScreenPos;
}

void DungeonMessage::Show(const std::string& _text, int _rewardAmount, const eng::Sprite& _rewardSprite, bool _rewardGold) {
    lastText_ = _text;
    textsQueue.push_back(_text);
    rewardGoldQueue.push_back(_rewardAmount);
    doReward.push_back(_rewardGold);
    rewardSprites.push_back(_rewardSprite);
    // All four queues are filled before this point because GoShow may pop from each of them
    // immediately.
    if (ready) GoShow();
}

void DungeonMessage::GoShow() {
    if (textsQueue.empty()) return;
    ready = false;
    // Copied, not referenced, since pop_front destroys the queued string.
    const std::string text = textsQueue.front();
    textsQueue.pop_front();
    showReward = doReward.front();
    doReward.pop_front();
    rewardAmount = rewardGoldQueue.front();
    rewardGoldQueue.pop_front();
    if (RewardImage) RewardImage->SetSprite(rewardSprites.front());
    rewardSprites.pop_front();
    currentText_ = text;
    SetShown(RewardText, false);
    SetShown(RewardImage, false);
    SetShown(RewardAmount, false);
    SetShown(NoRewardText, false);
    if (showReward) {
        if (RewardAmount) RewardAmount->SetText(Helpers::NumberToString(rewardAmount));
        if (RewardText) RewardText->SetText(text);
        SetShown(RewardText, true);
        SetShown(RewardImage, true);
        SetShown(RewardAmount, true);
    } else {
        if (NoRewardText) NoRewardText->SetText(text);
        SetShown(NoRewardText, true);
    }
    if (messageMoveScript) messageMoveScript->onScreenPos = origMessageOnPos;
    if (window) window->Show(0);
    if (!StartSequence(HideLater())) {
        // Nothing can run on an inactive object: drop the box rather than wait forever.
        currentText_.clear();
        ready = true;
    }
}

eng::Sequence DungeonMessage::HideLater() {
    // The fields read after this wait still belong to this message, because ready stays false and
    // Show can only enqueue.
    co_await eng::Wait(kPayDelay);
    if (showReward) {
        if (RewardsManager::instance) RewardsManager::instance->RewardGold(rewardAmount);
        if (SoundManager::instance) SoundManager::instance->PlaySoundPickGold();
        if (rewardEffect && RewardImage) rewardEffect->PlayPS(RewardImage->gameObject()->position());
    }
    co_await eng::Wait(kShowFor);
    if (window) window->Hide(0);
    currentText_.clear();
    // ready stays false through the gap, so a late message joins the queue instead of cutting in.
    // Back-to-back messages start about 0.05 + 2.0 + 0.75 = 2.8 s apart.
    if (!textsQueue.empty()) {
        co_await eng::Wait(kGap);
        GoShow();
    } else {
        ready = true;
    }
}

void DungeonMessage::Hide() {
    if (window) window->Hide(0);
}

bool DungeonMessage::shown() const { return window && window->isOpen(); }

}  // namespace korvun
