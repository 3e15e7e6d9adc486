#include "game/ui/MainMenu.h"

#include <algorithm>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Http.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/Settings.h"
#include "game/economy/DailyReward.h"
#include "game/online/ServerMessage.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {

// The marker is a tiny text file; anything much larger is not it.
constexpr size_t kCheatsMarkerMaxBytes = 64 * 1024;

size_t SelectedHero() {
    return static_cast<size_t>(std::clamp(Globals::playerStats.selectedChar, 1, Globals::NumberOfCharacters) - 1);
}

int32_t EntryOf(const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; }

}  // namespace

void MainMenu::Init() {
    Refresh();
    RequestCheatsButton();
}

void MainMenu::RequestCheatsButton() {
    std::string server = Settings::Value("fileServer");
    if (server.empty()) {
        // Nothing is sent without a server; the button stays hidden.
        if (!_toldNoServer) eng::Log::Info("no file server set (fileServer in settings.json); the cheats button stays hidden");
        _toldNoServer = true;
        if (CheatsButton) CheatsButton->SetActive(false);
        return;
    }
    if (server.back() != '/') server += '/';
    // The menu holds the request: its completion can only ever reach a live menu.
    cheatsRequest_ = eng::Http::Get(server + kCheatsButtonPath, kCheatsMarkerMaxBytes,
                                    [this](const eng::HttpRequest& request) { CheatsButtonRequestFinished(request); });
}

void MainMenu::CheatsButtonRequestFinished(const eng::HttpRequest& _request) {
    const bool found = _request.result == eng::HttpRequest::Result::Success &&
                       (_request.status == 0 || (_request.status >= 200 && _request.status < 300));
    if (CheatsButton) CheatsButton->SetActive(found);
}

void MainMenu::Show() {
    if (root) root->SetActive(true);
    if (characterMenu) characterMenu->Show();
    if (Player* p = Player::instance) {
        p->RefreshCharacters(false);
        p->ResetAnimation();
    }
    _isShown = true;
    if (dailyRewardScript) dailyRewardScript->Evaluate();
    if (titleScreen) titleScreen->SetActive(true);
    if (playButton) playButton->SetActive(true);
    if (MenuButtons) MenuButtons->Go(true);
    if (OptionsButton) OptionsButton->Go(true);
    _optionsShown = false;
    if (InGameMenu::instance) InGameMenu::instance->RefreshButtonsStatus();
    if (SpaceBGR) SpaceBGR->SetActive(true);
    Refresh();
}

void MainMenu::Hide() {
    if (_optionsShown) {
        if (OptionsCloseButton) OptionsCloseButton->Go(false);
        if (Options) Options->Go(false);
    } else {
        if (MenuButtons) MenuButtons->Go(false);
        if (OptionsButton) OptionsButton->Go(false);
    }
    _isShown = false;
    if (dailyRewardScript) dailyRewardScript->SetEnabled(false);
    if (characterMenu) characterMenu->Hide();
}

void MainMenu::HideItemsInDark() {
    if (titleScreen) titleScreen->SetActive(false);
    if (playButton) playButton->SetActive(false);
    // The screen is black by now: the rest of the menu goes too, so the dungeon is not covered.
    if (root) root->SetActive(false);
}

void MainMenu::ToggleOptionsButton(bool _state) {
    _optionsShown = !_state;
    // The panel is a window of its own: PLAY waits until it is closed.
    // Closing it gives PLAY back only to a hero who can be played.
    if (eng::Button* play = playButton ? playButton->GetComponent<eng::Button>() : nullptr)
        play->SetInteractable(_state && CharacterInfo::Unlocked(CharacterInfo::Hero()));
    if (MenuButtons) MenuButtons->Go(_state);
    if (OptionsButton) OptionsButton->Go(_state);
    if (OptionsCloseButton) OptionsCloseButton->Go(!_state);
    if (Options) Options->Go(!_state);
}

void MainMenu::ShowFirstTutorial() {
    const std::vector<uint8_t>& states = Globals::playerStats.TutorialStates;
    // Hint n is recorded at index n - 1.
    const bool firstSeen = !states.empty() && states[0] != 0;
    if (firstSeen) {
        if (ServerMessage) ServerMessage->CheckServerMessages();
    } else if (Tutorial) {
        Tutorial->EvaluateAndShow(1, 0.5f, playButton);
    }
}

void MainMenu::Refresh() {
    const PlayerStats& ps = Globals::playerStats;
    const size_t hero = SelectedHero();
    const MenuArea* area = hero < menuAreas.size() ? &menuAreas[hero] : nullptr;
    if (areaBackdrop && area && area->area) areaBackdrop->SetSprite(area->area->backdropSprite);
    if (goldText) goldText->SetText(Helpers::NumberToString(EntryOf(ps.gold, hero)));
    if (gemsText) gemsText->SetText(Helpers::NumberToString(ps.gems.empty() ? 0 : ps.gems[0]));
}

}  // namespace korvun
