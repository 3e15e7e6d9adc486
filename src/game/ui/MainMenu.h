#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"
#include "game/dungeon/Area.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace korvun {

class CharacterInfo;
class DailyReward;
class MenuMoveTo;
class ServerMessage;
class Tutorial;

// The hub between runs: the selected hero in his area, the title, the way into the dungeon
// selection, the sliding row of menu buttons and the sliding options panel.
class MainMenu : public eng::Component, public SingleInstance<MainMenu> {
public:
    // The cheats marker on the file server; its presence alone shows the cheats button.
    static constexpr const char* kCheatsButtonPath = "files/games/sagaofkorvun/ShowCheatsButton.txt";

    CharacterInfo* characterMenu = nullptr;
    eng::GameObject* titleScreen = nullptr;
    eng::GameObject* playButton = nullptr;
    korvun::Tutorial* Tutorial = nullptr;
    eng::GameObject* SpaceBGR = nullptr;
    eng::GameObject* CheatsButton = nullptr;
    korvun::ServerMessage* ServerMessage = nullptr;
    std::vector<MenuArea> menuAreas;
    MenuMoveTo* MenuButtons = nullptr;
    MenuMoveTo* Options = nullptr;
    MenuMoveTo* OptionsButton = nullptr;
    MenuMoveTo* OptionsCloseButton = nullptr;
    DailyReward* dailyRewardScript = nullptr;

    // The screen's own pieces: its root, the purse, the area's backdrop (the hero panel is CharacterInfo).
    eng::GameObject* root = nullptr;
    eng::Text* gemsText = nullptr;
    eng::Text* goldText = nullptr;
    eng::Image* areaBackdrop = nullptr;

    bool isShown() const { return _isShown; }
    bool OptionsShown() const { return _optionsShown; }

    // Sends the cheats-button request.
    void Init();
    void Show();
    void Hide();
    // Redraws the selected hero's backdrop and the purse from the record.
    void Refresh();
    void ShowFirstTutorial();
    void HideItemsInDark();
    // false slides the options panel in, true slides it out again.
    void ToggleOptionsButton(bool _state);
    // The answer to the cheats-button request.
    void CheatsButtonRequestFinished(const eng::HttpRequest& _request);

private:
    void RequestCheatsButton();
    // A sequence stopped at deactivation lost its answer; so does the request.
    void OnDisable() override { cheatsRequest_.Cancel(); }
    // Owned by the menu: destroying the menu cancels the request and its completion.
    eng::HttpHandle cheatsRequest_;

    bool _isShown = false;
    bool _optionsShown = false;
    // The missing file server is logged once per menu, not at every request.
    bool _toldNoServer = false;
};

}  // namespace korvun
