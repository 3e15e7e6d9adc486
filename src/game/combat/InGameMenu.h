#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Text;
class Image;
}

namespace korvun {

// The in-dungeon display: the hero's numbers, the floor and the way out.
class InGameMenu : public eng::Component, public SingleInstance<InGameMenu> {
public:
    eng::GameObject* root = nullptr;
    eng::Text* floorText = nullptr;
    eng::Text* statsText = nullptr;
    eng::Image* heroIcon = nullptr;  // the selected hero's figure
    void ToggleInGameMenu(bool _show);
    void Refresh();
    // The floor banner shown when a floor starts.
    void ShowDungeonFloorInfo();
};

}  // namespace korvun
