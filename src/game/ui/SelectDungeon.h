#pragma once
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class DungeonsListItem;
class MenuWindow;
class Tutorial;

// The selected hero's dungeons as a grid of numbered tiles; a dungeon is playable once the one
// before it is finished.
class SelectDungeon : public eng::Component, public SingleInstance<SelectDungeon> {
public:
    korvun::Tutorial* Tutorial = nullptr;
    MenuWindow* menuWindow = nullptr;
    eng::Template selectItemTemplate;     // one tile, carrying a DungeonsListItem
    eng::GameObject* listRoot = nullptr;  // parent of the tiles
    eng::GameObject* contentRT = nullptr; // the scrolled content
    eng::Sprite lockedSprite, unlockedSprite, endlessSprite;
    float itemHeight = 40;
    eng::GameObject* fader = nullptr;
    MenuWindow* endlessDungInfo = nullptr;
    std::vector<DungeonsListItem*> dungeonsList;  // created on demand, reused by position
    static inline DungeonsListItem* selectedListItem = nullptr;

    void Init();
    void Refresh();
    void Show();
    void Hide();
    void EnterDungeon();

    // Height of the scrolled content and its vertical offset (positive scrolls the list up).
    float contentHeight() const { return contentHeight_; }
    float scrollOffset() const;
    void SetScrollOffset(float _offset);
    // Tiles that can be played after the last Refresh.
    int accessibleCount() const { return accessible_; }

    // The chosen tile dies with the list.
    ~SelectDungeon() override { selectedListItem = nullptr; }

private:
    float contentHeight_ = 0;
    int accessible_ = 0;
};

}  // namespace korvun
