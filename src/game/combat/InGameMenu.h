#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class FadeScaleMove;
class MenuMoveTo;

// The heads-up display around the dungeon: the stats bar and the info panel that slide in for a
// run, the floor banner, the floor-progress bar, the area's background art and the quest mark.
// The numbers in it are drawn by RewardsManager.
class InGameMenu : public eng::Component, public SingleInstance<InGameMenu> {
public:
    eng::GameObject* root = nullptr;  // the whole display; shown for a run
    MenuMoveTo* inGameStats = nullptr;
    MenuMoveTo* gameInfoPanel = nullptr;
    FadeScaleMove* dungeonFloorInfo = nullptr;
    eng::Text* dungeonFloorInfoText = nullptr;  // the banner's label
    eng::Image* dungeonInfo = nullptr;          // floor-progress bar
    eng::Text* dungeonInfoText = nullptr;       // its label: the floor of the ten
    eng::GameObject* characterIcon = nullptr;
    eng::Button* backButton = nullptr;
    eng::GameObject* questsInGame = nullptr;
    eng::GameObject* topBgrImage = nullptr;
    eng::Image* SteroidsIcon = nullptr;
    eng::Image* DungeonScrollerImage = nullptr;
    eng::Image* BottomBgr = nullptr;
    eng::Image* TopBgr = nullptr;
    std::vector<eng::Image*> StatsBgr;

    void ToggleInGameMenu(bool _show);
    void Refresh();
    void RefreshButtonsStatus();
    // The floor banner shown when a floor starts: in from the left, out to the right.
    void ShowDungeonFloorInfo();
    // What the banner reads on the current floor.
    static std::string FloorInfoText();

protected:
    void Start() override;

private:
    eng::Sequence FloorInfoSequence();
    uint64_t floorInfoSeq_ = 0;
};

}  // namespace korvun
