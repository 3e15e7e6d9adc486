/*
 * Prepares the objects that exploring the dungeon reuses: a fixed set of keys, the door-opening
 * flash, and the locked-door and review windows. BuildExploration makes the keys and flash first,
 * then the windows, and stores nearly all of them in AreaManager, with the two key holders going
 * to ObjectLinks. Keys and flash start switched off and wait for the game to activate them. The
 * scene parts used here are not checked for null, so links, controllers, areaManager and the grid
 * and HUD roots must be set beforehand.
 */
#include "engine/gfx/Curve.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/anim/Animation.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/LocationInfo.h"
#include "game/dungeon/MoveKey.h"
#include "game/dungeon/OpenDoorEffect.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/economy/RewardsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/StoryUI.h"

namespace korvun {

using eng::GameObject;
using eng::Localisation;

namespace {

// The keys, resting on the grid and flying to the display, and the door flash.
void BuildKeysAndDoors(GameSceneParts& parts) {
    ObjectLinks* links = parts.links;
    GameObject* controllers = parts.controllers;
    AreaManager* areaManager = parts.areaManager;
    GameObject* keysRoot = parts.keysRoot;
    GameObject* content = parts.content;
    GameObject* hud = parts.hud;

    controllers->AddComponent<RewardsManager>();
    areaManager->storyUI = controllers->AddComponent<StoryUI>();
    // AreaManager must already have its switchSectorMove component when this runs, as it is used
    // straight away.
    areaManager->switchSectorMove->SetEnabled(false);  // runs only while a slide is on

    GameObject* keyRest = keysRoot->AddChild("OriginalKeyHolder");
    links->OriginalKeyHolder = keyRest;
    // The HUD spot scales like the grid so a key keeps its size when it lands there.
    GameObject* keyHolder = ui::Node(hud, "KeyHolder", {.centre = {322, 46}, .size = {40, 40}});
    keyHolder->SetLocalScale({kGridScale, kGridScale, 1});
    links->KeyHolder = keyHolder;
    const eng::Curve& keyScale = eng::CurveLibrary::Get("keyFlight");
    // Makes one key in two layers. The outer object carries the Key, Animation and MoveKey
    // components, while the picture is a child, so the flight's scale curve changes the picture
    // and leaves the key's own transform alone.
    auto makeKey = [&](const std::string& name) {
        GameObject* obj = keyRest->AddChild(name);
        obj->SetSize({100, 100});
        obj->sortOrder = 5;
        auto* key = obj->AddComponent<Key>();
        key->Animation = obj->AddComponent<Animation>();
        // Records the holder the key starts under, as the key also has a second place to go, the
        // holder in the HUD.
        key->OriginalKeyparent = keyRest;
        GameObject* pic = obj->AddChild("Picture");
        pic->SetSize({100, 100});
        auto* sr = pic->AddComponent<eng::SpriteRenderer>();
        sr->SetSprite({"art:old-key"});
        sr->preserveAspect = true;
        auto* move = obj->AddComponent<MoveKey>();
        move->key = key;
        move->ScaleCurve = keyScale;
        move->ScaleTransform = pic;
        move->KeySpriteRenderer = sr;
        // The movement is off separately from the object, so activating a key to lie on the grid
        // does not start its flight.
        move->SetEnabled(false);
        key->MoveScript = move;
        obj->SetActive(false);
        return key;
    };
    // These are pools of fixed size, three door keys and two exit keys, all resting inactive under
    // the same holder. A floor that needs more at once would need larger counts here.
    for (int i = 0; i < 3; ++i) areaManager->LocalKeysCollection.push_back(makeKey("DoorKey" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) areaManager->ExitKeysCollection.push_back(makeKey("ExitKey" + std::to_string(i)));

    GameObject* flash = content->AddChild("OpenDoorEffect");
    flash->SetSize({150, 150});
    flash->sortOrder = 6;
    auto* flashEffect = flash->AddComponent<OpenDoorEffect>();
    flashEffect->SpriteRenderer = flash->AddComponent<eng::SpriteRenderer>();
    flashEffect->SpriteRenderer->SetSprite({"art:sparkles"});
    // Component and object are both switched off, so both have to be turned on for the flash to
    // run and be seen.
    flashEffect->SetEnabled(false);
    flash->SetActive(false);
    areaManager->openDoorEffect = flashEffect;
}

// The locked-door message and the review prompt.
void BuildDungeonWindows(GameSceneParts& parts) {
    eng::Scene& scene = *parts.scene;
    AreaManager* areaManager = parts.areaManager;

    GameObject* windows = scene.CreateRoot("DungeonWindows");
    windows->sortOrder = 15;
    windows->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions infoOptions;
    // Created before its window because the close handler captures it. The options must also be
    // complete by the time MakeWindow receives them.
    auto* info = windows->AddComponent<LocationInfo>();
    infoOptions.onClose = [info] { info->HideMessage(); };
    info->LocationInfoWindow = ui::MakeWindow(
        windows, "locationInfo", {.size = {300, 220}, .tween = MenuWindow::TweenType::fadeScale}, infoOptions);
    GameObject* infoPanel = info->LocationInfoWindow->content;
    info->windowRT = infoPanel;
    // This text is only the starting message; LocationInfo keeps the label and can replace it.
    info->locationInfoText = ui::Label(
        infoPanel, "Text",
        {.centre = {180, 300}, .size = {260, 90}, .text = Localisation::Get("message_key_info2"), .fontSize = 15});
    // The window's corner button and the OK button below both lead to HideMessage, so the message
    // has a single way of being dismissed.
    info->closeBut1 = info->LocationInfoWindow->closeButton;
    info->closeBut2 = ui::MakeButton(infoPanel, "locationInfo.ok",
                                     {.centre = {180, 380},
                                      .size = {120, 44},
                                      .text = Localisation::Get("UI_ok"),
                                      .style = "gold",
                                      .fontSize = 16},
                                     [info] { info->HideMessage(); });
    ui::FadeWithPanel(info->LocationInfoWindow);
    areaManager->locationLockedInfo = info;

    // No close handler is given, so of the controls wired here only the OK button calls
    // SaveReviewInfo.
    ui::WindowOptions reviewOptions;
    MenuWindow* review = ui::MakeWindow(
        windows, "review", {.size = {300, 220}, .tween = MenuWindow::TweenType::fadeScale}, reviewOptions);
    ui::Label(review->content, "Text",
              {.centre = {180, 290}, .size = {260, 70}, .text = Localisation::Get("UI_review"), .fontSize = 15});
    ui::MakeButton(review->content, "review.rate",
                   {.centre = {180, 370},
                    .size = {140, 44},
                    .text = Localisation::Get("UI_ok"),
                    .style = "gold",
                    .fontSize = 16},
                   [areaManager, review] {
                       // The answer is saved before the window is hidden.
                       areaManager->SaveReviewInfo(0);
                       review->Hide(0);
                   });
    ui::FadeWithPanel(review);
    areaManager->reviewDialog = review;
}

}  // namespace

void BuildExploration(GameSceneParts& parts) {
    BuildKeysAndDoors(parts);
    BuildDungeonWindows(parts);
}

}  // namespace korvun
