#pragma once
#include <string>
// The game scene is built in parts, one per part of the screen, each in a file of its own; each
// part adds its objects and wires its controllers. GameScene.cpp creates the controllers and
// calls the parts in this order: BuildDungeonView, BuildMonsters, BuildLegalNotice,
// BuildExploration, BuildMenu, BuildServerMessage, BuildHud, BuildLoot, BuildHitEffects, BuildFightScreens, BuildSound, BuildStory,
// BuildTutorial. The order is the order of the objects, so it decides what draws on top.

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace korvun {

class AreaCatalogue;
class AreaManager;
class LegalNotice;
class MonstersManager;
class ObjectLinks;
class Tutorial;
class ParticleController;

// The dungeon grid is laid out in tile units (a tile is 150 across) and scaled onto the canvas.
inline constexpr float kGridScale = 0.375f;
inline constexpr float kViewCentreY = 334;  // canvas y of the dungeon view's centre
inline constexpr float kViewHeight = 480;

struct GameSceneParts {
    eng::Scene* scene = nullptr;
    const AreaCatalogue* areas = nullptr;
    ObjectLinks* links = nullptr;
    eng::GameObject* controllers = nullptr;  // holds the single-instance controllers
    AreaManager* areaManager = nullptr;
    MonstersManager* monstersManager = nullptr;
    Tutorial* tutorial = nullptr;
    LegalNotice* legal = nullptr;
    // Set by BuildDungeonView:
    eng::GameObject* dungeon = nullptr;      // root of the dungeon view (sort order 0)
    eng::GameObject* view = nullptr;         // the clipped dungeon view
    eng::GameObject* content = nullptr;      // the grid's content (tile units)
    eng::GameObject* hitRoot = nullptr;      // floating hit labels over the grid
    eng::GameObject* monstersRoot = nullptr; // monster figures on the grid
    eng::GameObject* underFiguresRoot = nullptr;  // under the figures: the boss's glow
    eng::GameObject* flashRoot = nullptr;    // over the figures: the flash of a blow
    eng::GameObject* keysRoot = nullptr;     // keys resting on the grid
    eng::GameObject* hud = nullptr;          // in-dungeon display root (sort order 10)
    float gridScale = kGridScale;            // tile units to canvas units
    float viewCentreY = kViewCentreY;
    float viewHeight = kViewHeight;
};

// The dungeon view: the clipped grid, its layers, the tile, wall and bridge templates, the
// floor generator's links.
void BuildDungeonView(GameSceneParts& parts);
// Monster figures, encounter figures, floating hit labels.
void BuildMonsters(GameSceneParts& parts);
// The legal notice window.
void BuildLegalNotice(GameSceneParts& parts);
// Keys, the door flash, the locked-door message and the review prompt.
void BuildExploration(GameSceneParts& parts);

// Main menu, options panel, dungeon selection.
void BuildMenu(GameSceneParts& parts);
// The bag and its detail windows; after BuildMenu, which makes their controllers.
void BuildBag(GameSceneParts& parts);
// The quest window and the daily chest panel of the main menu (by BuildMenu).
void BuildQuestsAndDaily(GameSceneParts& parts);
// The shop window and its purchase confirmation (GameSceneShop.cpp).
void BuildShop(GameSceneParts& parts);
// The hero panel of the main menu (by BuildMenu, after the menu itself).
void BuildHeroPanel(GameSceneParts& parts);
// A golden burst of sparkles, for an upgrade or a level bought.
ParticleController* UpgradeBurst(eng::GameObject* parent, const std::string& name, float cx, float cy);
// Heads-up display, floor banner, dungeon messages, pause window, hero figure.
void BuildHud(GameSceneParts& parts);
// Flying pick icons, heal effect, the chest opening screen.
void BuildLoot(GameSceneParts& parts);
// How blows look: flashes, the death burst, the boss's glow and health bar (after BuildLoot).
void BuildHitEffects(GameSceneParts& parts);
// Game-over window and the revival window.
void BuildFightScreens(GameSceneParts& parts);
// The house advert's window, over the faders (after them).
void BuildAdvert(GameSceneParts& parts);
// The quest giver's offer window, the quest slots of the dungeon display and the special offer's cards.
void BuildOffers(GameSceneParts& parts);
// The windows of the wizard, the well, the teleport, the riddle and the imp; the teleport marker.
void BuildEncounters(GameSceneParts& parts);
// The server message window and its feed's address (after BuildMenu, which makes its controller).
void BuildServerMessage(GameSceneParts& parts);
// Story playback window.
void BuildStory(GameSceneParts& parts);
// The cloud backup window, its confirmation and the restart window (GameSceneCloud.cpp).
void BuildCloud(GameSceneParts& parts);
// The box that says progress will not be saved (GameSceneSaveNotice.cpp), over the faders.
void BuildSaveNotice(GameSceneParts& parts);
// Tutorial hints, over everything but the faders.
void BuildTutorial(GameSceneParts& parts);
// The debug panel behind the main menu's hidden button, and its codes window (after BuildHud,
// which makes the heroes' equipment views).
void BuildCheats(GameSceneParts& parts);

}  // namespace korvun
