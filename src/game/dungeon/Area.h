#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"

namespace korvun {

struct LocationDef;

// One dungeon of a hero's list. Generation fills in the rest of its fields.
struct LocationDef {
    std::string name;
    int Floors = 1;
    std::vector<std::string> BossMonsters;
    int StoryEntries = 0;
};

// Pictures, weights and tables of one menu area.
struct Area {
    std::string name;
    eng::Sprite bridgeSprite;
    eng::Sprite backdropSprite;
    eng::Sprite CosmosBgr;
    eng::Sprite floorSprite, hiddenSprite, enabledSprite, upperWallSprite, wallSprite;
    std::vector<LocationDef> LocationDefinitions;
};

// A hero's place in the main menu.
struct MenuArea {
    int index = 0;
    Area* area = nullptr;
    std::string areaName;
};

}  // namespace korvun
