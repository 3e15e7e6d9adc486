#pragma once
// The game scene is built in parts, one per feature; each part adds its objects and wires its
// controllers. GameScene.cpp creates the shared roots and calls the parts in this order:
// BuildMenu, BuildHud, BuildLoot, BuildFightScreens, BuildStory, BuildTutorial.

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace korvun {

class AreaCatalogue;
class ObjectLinks;

struct GameSceneParts {
    eng::Scene* scene = nullptr;
    const AreaCatalogue* areas = nullptr;
    ObjectLinks* links = nullptr;
    eng::GameObject* controllers = nullptr;  // holds the single-instance controllers
    eng::GameObject* dungeon = nullptr;      // root of the dungeon view (sort order 0)
    eng::GameObject* view = nullptr;         // the clipped dungeon view
    eng::GameObject* content = nullptr;      // the grid's content (tile units)
    eng::GameObject* hitRoot = nullptr;      // floating hit labels over the grid
    eng::GameObject* hud = nullptr;          // in-dungeon display root (sort order 10)
    float gridScale = 0.375f;                // tile units to canvas units
    float viewCentreY = 334;                 // canvas y of the dungeon view's centre
    float viewHeight = 480;
};

// Main menu, options panel, dungeon selection.
void BuildMenu(GameSceneParts& parts);
// Heads-up display, floor banner, dungeon messages, pause window, hero figure.
void BuildHud(GameSceneParts& parts);
// Flying pick icons, heal effect, the chest opening screen.
void BuildLoot(GameSceneParts& parts);
// Game-over window and the revival window.
void BuildFightScreens(GameSceneParts& parts);
// Story playback window.
void BuildStory(GameSceneParts& parts);
// Tutorial hints, over everything but the faders.
void BuildTutorial(GameSceneParts& parts);

}  // namespace korvun
