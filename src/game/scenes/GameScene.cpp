/*
 * Assembles the game scene. One Controllers root takes the managers as components, then a chain of
 * Build functions creates the screens, each receiving the same GameSceneParts record of shared
 * pointers. The managers come first because a builder such as BuildBag finds them through their
 * instance pointers and gives up without them. Screens are layered by the sortOrder of their
 * roots, with the two faders near the top, and the last steps hand the finished faders, tutorial
 * and notice to the managers that drive them.
 */
#include "engine/gfx/Curve.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/economy/EquipmentCatalogue.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/TreasureManager.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/ui/Palette.h"
#include "game/scenes/GameSceneSound.h"
#include "game/scenes/GameSession.h"
#include "game/ui/LegalNotice.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using eng::GameObject;

namespace {

// The black image covers the whole canvas and is a raycast target, so it takes the presses meant
// for roots of a lower order.
Fader* MakeFader(eng::Scene& scene, const char* name, int order) {
    GameObject* root = scene.CreateRoot(name);
    root->sortOrder = order;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    auto* img = root->AddComponent<eng::Image>();
    img->SetColor(palette::black);
    img->raycastTarget = true;
    return root->AddComponent<Fader>();
}

}  // namespace

// areas is kept by address in parts, so it must outlive the builders. artefacts may be null, and
// so may areas.equipment; the equipment manager's list is then left as it was constructed.
void GameSession::BuildGameScene(eng::Scene& scene, const AreaCatalogue& areas, const ArtefactCatalogue* artefacts) {
    GameObject* controllers = scene.CreateRoot("Controllers");
    auto* links = controllers->AddComponent<ObjectLinks>();
    auto* gameManager = controllers->AddComponent<GameManager>();
    gameManager->SetEnabled(false);  // enabled by the loading screen, or by itself when started directly
    auto* areaManager = controllers->AddComponent<AreaManager>();
    auto* equipmentManager = controllers->AddComponent<EquipmentManager>();
    if (areas.equipment) equipmentManager->equipment = areas.equipment->Items();
    if (artefacts) equipmentManager->artefacts = artefacts->All();
    controllers->AddComponent<TreasureManager>();
    auto* tutorial = controllers->AddComponent<Tutorial>();
    controllers->AddComponent<Player>();
    controllers->AddComponent<ShopManager>();
    controllers->AddComponent<SoundManager>();
    controllers->AddComponent<LocalQuestManager>();
    controllers->AddComponent<MainMenu>();
    controllers->AddComponent<SelectDungeon>();
    controllers->AddComponent<InGameMenu>();
    controllers->AddComponent<FightManager>();
    controllers->AddComponent<GameOverMenu>();
    auto* monstersManager = controllers->AddComponent<MonstersManager>();
    controllers->AddComponent<ArtefactsManager>()->upgradeCurve = eng::CurveLibrary::Get("artefactUpgrade");
    auto* legal = controllers->AddComponent<LegalNotice>();

    GameObject* offer = controllers->AddChild("ShopGoldOffer");
    auto* goldOffer = offer->AddComponent<ShopSlot>();
    goldOffer->itemQuantity = 100;
    goldOffer->bonus = 20;
    links->goldOffers = {goldOffer};

    // parts.hud is still unset while the dungeon view and the monsters are built; it is filled in
    // further down, before BuildHud needs it.
    GameSceneParts parts;
    parts.scene = &scene;
    parts.areas = &areas;
    parts.links = links;
    parts.controllers = controllers;
    parts.areaManager = areaManager;
    parts.monstersManager = monstersManager;
    parts.tutorial = tutorial;
    parts.legal = legal;
    BuildDungeonView(parts);
    BuildMonsters(parts);

    // Main menu, options and dungeon selection: BuildMenu.

    // In-dungeon display; its content is built by BuildHud.
    GameObject* hud = scene.CreateRoot("InGameMenu");
    // Order 10 keeps the display under the bag (14) and both faders (50 and 60). It starts hidden.
    hud->sortOrder = 10;
    hud->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    hud->SetActive(false);
    parts.hud = hud;

    BuildLegalNotice(parts);
    BuildExploration(parts);
    BuildMenu(parts);
    BuildServerMessage(parts);
    BuildHud(parts);
    BuildLoot(parts);
    BuildHitEffects(parts);
    BuildFightScreens(parts);
    BuildCheats(parts);
    BuildOffers(parts);
    BuildEncounters(parts);
    BuildSound(parts);
    BuildStory(parts);
    BuildCloud(parts);
    BuildTutorial(parts);
    // Faders over everything; the game fader is also the dungeon's.
    Fader* gameFader = MakeFader(scene, "GameFader", 50);
    // At 60 this one also covers the game fader at 50; the advert, at 70, still shows above both.
    Fader* allScreenFader = MakeFader(scene, "AllScreenFader", 60);
    gameManager->gameFader = gameFader;
    gameManager->allScreenFader = allScreenFader;
    BuildAdvert(parts);
    BuildSaveNotice(parts);
    gameManager->Tutorial = tutorial;
    gameManager->LegalNoticeWindow = legal;
    // Each call makes a fresh root and ignores the object passed in. The scene is captured by
    // reference, so the template must not be called once the scene is gone.
    gameManager->immortalsTemplate = [&scene](GameObject*) {
        GameObject* obj = scene.CreateRoot("Immortals");
        obj->AddComponent<Immortals>();
        return obj;
    };
    // The area manager and the game manager share this one fader, so a fade started by either is
    // seen by both.
    areaManager->fader = gameFader;
}

}  // namespace korvun
