#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"
#include "game/dungeon/Area.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace korvun {

// The main menu: the selected hero, his area, and the way into a dungeon.
class MainMenu : public eng::Component, public SingleInstance<MainMenu> {
public:
    std::vector<MenuArea> menuAreas;
    eng::GameObject* root = nullptr;
    eng::Text* heroName = nullptr;
    eng::Text* heroStats = nullptr;
    eng::Image* heroFigure = nullptr;
    eng::Image* areaBackdrop = nullptr;
    std::vector<std::string> heroFigures;  // picture per hero
    std::vector<std::string> heroNames;    // localisation key per hero

    void Init();
    void Show();
    void Hide();
    void Refresh();
    void ShowFirstTutorial();
    void HideItemsInDark();
    // Bound to the play button.
    void Play();
};

}  // namespace korvun
