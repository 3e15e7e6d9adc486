/*
 * Shows the window after the hero's death and carries out its choices: revive for a video, revive
 * for gems, or return to the main menu. Show works out which choices are open, labels the others
 * with a reason and blocks input for a moment. The revivals restart the player through
 * Player::InitForGame and close the window with Hide. The gem price lives on between deaths and
 * rises with each paid revival, so InitForGame must set it back for a new game.
 */
#include "game/combat/GameOverMenu.h"

#include <map>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Player.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/RewardsManager.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

// How long the window ignores touches after it opens, so a tap meant for the dungeon does not
// land on a choice.
constexpr float kInputBlock = 0.3f;

int32_t GemsOwned() {
    const auto& gems = Globals::playerStats.gems;
    return gems.empty() ? 0 : gems[0];
}

// A disabled choice greys its label with its picture, drained of colour so that it reads as off
// on any panel, and names its reason on the button; a tap on it says that reason aloud.
void SetInteractable(std::map<const eng::Text*, eng::Color>& enabledColours, eng::Button* _button, bool _value,
                     const std::string& enabledText = {}, const std::string& reason = {}) {
    if (!_button) return;
    _button->SetInteractable(_value);
    // An enabled button carries no reason, so an old one cannot linger from an earlier death.
    _button->disabledReason = _value ? std::string() : reason;
    if (_button->targetGraphic)
        _button->targetGraphic->SetColor(_value ? palette::white : palette::disabledButton);
    if (eng::GameObject* l = _button->gameObject()->FindChild("Label"))
        if (auto* label = l->GetComponent<eng::Text>()) {
            // Light on the drained picture whatever the style's own text colour.
            auto [at, first] = enabledColours.try_emplace(label, label->color());
            (void)first;
            // The map keeps the colour the label had when first seen. Without it, a button
            // disabled twice would have its grey recorded as the enabled colour and never regain
            // its own.
            label->SetColor(_value ? at->second : palette::disabledText);
            // An empty enabledText leaves the wording alone, which lets Hide switch buttons off
            // without changing their labels.
            if (!enabledText.empty()) label->SetText(_value || reason.empty() ? enabledText : reason);
        }
}

// Without a game manager or its screen fader this does nothing in either direction.
void BlockInput(bool _block) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->allScreenFader) return;
    if (_block)
        gm->DisableInput();
    else
        gm->EnableInput();
}

}  // namespace

void GameOverMenu::SayWhyDisabled(const eng::Button* choice) {
    if (!choice || choice->interactable) return;
    std::string why = choice->disabledReason;
    // For gems the stored short reason gives way to a text with the exact shortfall: at a price of
    // 35 with 12 gems owned, |N| becomes 23. A translation without the mark is shown unchanged.
    if (choice == gemsReviveButton) {
        why = eng::Localisation::Get("UI_revive_gems_need");
        if (const size_t at = why.find("|N|"); at != std::string::npos)
            why.replace(at, 3, Helpers::NumberToString(gemsNeededToRevive() - GemsOwned()));
    }
    if (refusedText) refusedText->SetText(why);
    if (SoundManager::instance) SoundManager::instance->PlaySoundLocationLocked();
}

// Records the panel's laid-out size, which Show later restores. Until this has run with a panel
// present, Show has no default height to go back to.
void GameOverMenu::TakeContentSize() {
    if (!contentRT) return;
    contentSize = contentRT->size();
    contentDefaultSize = contentSize;
}

void GameOverMenu::InitForGame() {
    // Successive gem revivals within one game cost 35, 45, 55 and so on, since RevivePlayerForGems
    // adds eachReviveGain after each.
    SetGemsNeededToRevive(35);
    eachReviveGain = 10;
}

// A videoReady callback, when set, replaces the advert manager's answer entirely, even when it
// says no.
bool GameOverMenu::VideoReady() const {
    if (videoReady) return videoReady();
    return AdsManager::instance && AdsManager::instance->IsReady(kPlacement);
}

// Prepares the texts and buttons first and opens the window last, so it never appears with the
// state of an earlier death.
void GameOverMenu::Show(float _delay) {
    BlockInput(true);

    const int32_t price = gemsNeededToRevive();
    const bool affordable = GemsOwned() >= price;
    if (refusedText) refusedText->SetText("");
    SetInteractable(labelColours_, gemsReviveButton, affordable, eng::Localisation::Get("UI_revive_gems"),
                    eng::Localisation::Get("UI_revive_gems_short"));
    if (gemsText) {
        std::string line = Helpers::NumberToString(price);
        // Price first, then the gems owned in green or red: 35 (<color=#F00>12</color>) when the
        // hero is short.
        line += " (<color=";
        line += affordable ? "#0F0" : "#F00";
        line += ">";
        line += Helpers::NumberToString(GemsOwned());
        line += "</color>)";
        gemsText->SetText(line);
    }

    const Player* player = Player::instance;
    if (VideoReady()) {
        contentSize.y = contentDefaultSize.y;
        if (adButton) adButton->gameObject()->SetActive(true);
        // The video revival is offered once, while reviveCount is still 0; RevivePlayer raises the
        // count. Without a player it counts as used.
        const bool unused = player && player->reviveCount == 0;
        if (adText) adText->SetText(eng::Localisation::Get(unused ? "UI_revive_ads_OK" : "UI_revive_ads_used"));
        SetInteractable(labelColours_, adButton, unused, eng::Localisation::Get("UI_revive_video"),
                        eng::Localisation::Get("UI_revive_video_used_short"));
    } else {
        if (adText) adText->SetText(eng::Localisation::Get("UI_revive_ads_error"));
        SetInteractable(labelColours_, adButton, false, eng::Localisation::Get("UI_revive_video"),
                        eng::Localisation::Get("UI_revive_video_none_short"));
    }

    // A size still at zero means none was recorded, and applying it would collapse the panel.
    if (contentRT && contentSize.x > 0 && contentSize.y > 0) contentRT->SetSize(contentSize);
    SetInteractable(labelColours_, mainMenuButton, true);
    if (menuWindow) menuWindow->Show(_delay);

    // An unblock left from an earlier Show would end the new block too soon, so it is stopped and
    // the full wait starts again.
    if (unblockSeq_) StopSequence(unblockSeq_);
    unblockSeq_ = StartSequence(UnblockInputLater());
}

eng::Sequence GameOverMenu::UnblockInputLater() {
    co_await eng::Wait(kInputBlock);
    // The handle is cleared once the wait is over, so a later Show does not try to stop a sequence
    // that has run its course.
    unblockSeq_ = 0;
    BlockInput(false);
}

// Only asks for the video; the revival itself happens in RevivePlayer when the result comes back.
// Without an advert manager the window stays as it is.
void GameOverMenu::WatchAddAndRevive() {
    if (!AdsManager::instance) {
        eng::Log::Warn("game over: no advert gateway; the video revival is not offered");
        return;
    }
    AdsManager::instance->WatchAdd([this](AdsManager::ShowResult _result) { RevivePlayer(_result); });
}

void GameOverMenu::RevivePlayer(AdsManager::ShowResult _result) {
    (void)_result;  // a finished, skipped or failed video all revive
    // Input is released at once, without relying on the timed unblock.
    BlockInput(false);
    if (Player* player = Player::instance) {
        player->reviveCount += 1;
        player->InitForGame(true, nullptr);
    }
    Hide();
}

void GameOverMenu::RevivePlayerForGems() {
    // Price and gems are read again at the tap and not taken from what Show displayed, as the
    // button state may be out of date.
    const int32_t price = gemsNeededToRevive();
    // The button is disabled when the gems do not suffice; a revival is never paid into debt.
    if (GemsOwned() < price) {
        eng::Log::Warn("game over: %d gems owned, %d needed; no revival", GemsOwned(), price);
        return;
    }
    if (RewardsManager::instance) RewardsManager::instance->RewardGems(ObjectLinks::instance ? ObjectLinks::instance->gemTreasure : nullptr, -price);
    // Raised from the price just charged, so the next revival in this game costs 10 gems more.
    SetGemsNeededToRevive(price + eachReviveGain);
    if (Player::instance) Player::instance->InitForGame(true, nullptr);
    Hide();
}

// Closes the window before FinishGame, so it is not left open over the main menu.
void GameOverMenu::ReturnToMainMenu() {
    if (fader) fader->SetActive(false);
    if (menuWindow) menuWindow->Hide(0);
    if (GameManager::instance) GameManager::instance->FinishGame();
}

void GameOverMenu::Hide() {
    // The buttons are switched off before the window closes, so a late tap cannot start a video or
    // leave the game after a revival. Show sets them again at the next death.
    SetInteractable(labelColours_, adButton, false);
    SetInteractable(labelColours_, mainMenuButton, false);
    if (fader) fader->SetActive(false);
    if (menuWindow) menuWindow->Hide(0);
}

// Taken from the window itself and not from a separate flag, so the two cannot disagree; without a
// window it is false.
bool GameOverMenu::shown() const { return menuWindow && menuWindow->isOpen(); }

}  // namespace korvun
