/*
 * Builds the two screens that interrupt a fight: the game-over window with its revive and give-up
 * choices, and the window shown while an artefact revives the hero. BuildFightScreens puts both
 * under one full-canvas root and fills in the pointers of GameOverMenu and FightManager, which run
 * the screens from then on. Button presses go to GameOverMenu, which also gets the labels whose
 * text depends on the moment. Each screen is built only if its singleton exists, so both must be
 * created before this call.
 */
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/anim/FadeScale.h"
#include "game/anim/ParticleController.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

using eng::Color;
using eng::GameObject;
using eng::Localisation;

namespace {

// Above the dungeon's own windows (15) and the legal notice (20), under the screen faders (50+).
constexpr int kSortOrder = 30;

// A golden burst of sparks rising around the hero's revival.
ParticleController* ReviveBurst(GameObject* parent, float cx, float cy) {
    GameObject* obj = ui::Node(parent, "ReviveEffect", {.centre = {cx, cy}, .size = {10, 10}});
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    ps->duration = 1.0f;
    // Sixty sparks come at once and about 12 more over the one-second duration. That makes some 72
    // in all, under the cap of 96.
    ps->burstCount = 60;
    ps->rateOverTime = 12;
    ps->maxParticles = 96;
    ps->startLifetime = {0.6f, 1.1f};
    ps->startSpeed = {70, 190};
    ps->startSize = {8, 18};
    // The range runs from negative to positive, so sparks turn in both directions.
    ps->angularVelocity = {-180, 180};
    ps->startColorMin = palette::title;
    ps->startColorMax = palette::emberLight;
    ps->shapeRadius = 18;
    ps->gravity = {0, 60};
    ps->drag = 1.2f;
    ps->colorOverLifetimeEnd = palette::whiteClear;
    ps->picture = "art:sparkles";
    auto* controller = obj->AddComponent<ParticleController>();
    controller->ps = ps;
    return controller;
}

void BuildGameOverWindow(GameObject* root, GameOverMenu* over) {
    ui::WindowOptions options;
    options.closeButton = false;  // only the three choices leave it
    MenuWindow* window =
        ui::MakeWindow(root, "gameover", {.size = {320, 484}, .tween = MenuWindow::TweenType::fadeScale}, options);
    // A darker, blood-tinted backdrop than other windows: the dungeon behind is lost for now.
    if (auto* dim = window->fader->GetComponent<eng::Image>()) dim->SetColor(palette::gameOverDim.WithAlpha(0.86f));
    GameObject* panel = window->content;

    ui::Label(panel, "Title",
              {.centre = {180, 116},
               .size = {290, 34},
               .text = Localisation::Get("UI_gameover_title"),
               .fontSize = 26,
               .color = palette::gameOverTitle,
               .bold = true});
    ui::Picture(
        panel, "Glow",
        {.centre = {180, 184}, .size = {150, 110}, .sprite = "ui:glow", .tint = palette::gameOverGlow.WithAlpha(0.8f)});
    ui::Picture(panel, "Skull", {.centre = {180, 184}, .size = {76, 76}, .sprite = "art:skull"});
    ui::Label(panel, "Text",
              {.centre = {180, 250},
               .size = {280, 40},
               .text = Localisation::Get("UI_gameover_text"),
               .fontSize = 14,
               .color = palette::gameOverText});

    ui::Fill(panel, "Rule1", {.centre = {180, 280}, .size = {250, 2}, .color = palette::white.WithAlpha(0.15f)});
    // Left empty here, like the gem count and the refusal line further down; GameOverMenu keeps
    // the pointers to fill them in.
    over->adText = ui::Label(panel, "AdText",
                             {.centre = {180, 304}, .size = {280, 36}, .fontSize = 14, .color = palette::softText});
    over->adButton = ui::MakeButton(panel, "gameover.video",
                                    {.centre = {180, 348}, .size = {250, 46}, .style = "blue", .fontSize = 17},
                                    [over] { over->WatchAddAndRevive(); });
    // The label is moved right to make room for the icon: it now spans x 96 to 292, while the icon
    // covers 67 to 93. Both lie inside the button, which reaches from 55 to 305.
    if (eng::Text* label = ui::ButtonLabel(over->adButton)) {  // beside the icon
        label->SetText(Localisation::Get("UI_revive_video"));
        ui::Place(label->gameObject(), {.centre = {194, 347}, .size = {196, 46}});
    }
    ui::Picture(over->adButton->gameObject(), "Icon", {.centre = {80, 348}, .size = {26, 26}, .sprite = "art:clapper"});

    ui::Fill(panel, "Rule2", {.centre = {180, 384}, .size = {250, 2}, .color = palette::white.WithAlpha(0.15f)});
    ui::Picture(panel, "GemIcon", {.centre = {142, 408}, .size = {26, 26}, .sprite = "art:gem-stone"});
    over->gemsText = ui::Label(panel, "GemsText",
                               {.centre = {228, 408},
                                .size = {124, 28},
                                .fontSize = 18,
                                .color = palette::white,
                                .bold = true,
                                .align = eng::HAlign::Left});
    over->gemsReviveButton = ui::MakeButton(panel, "gameover.gems",
                                            {.centre = {180, 448},
                                             .size = {250, 46},
                                             .text = Localisation::Get("UI_revive_gems"),
                                             .style = "gold",
                                             .fontSize = 17},
                                            [over] { over->RevivePlayerForGems(); });
    over->refusedText = ui::Label(panel, "RefusedText",
                                  {.centre = {180, 484}, .size = {280, 20}, .fontSize = 13, .color = palette::refusedText});
    // Both revive choices can be disabled, so a press on a disabled one asks the menu to explain.
    // Each handler keeps its own b, which tells the menu which button was refused. Giving up has
    // no such handler.
    for (eng::Button* b : {over->adButton, over->gemsReviveButton})
        b->onRefused = [over, b] { over->SayWhyDisabled(b); };

    over->mainMenuButton = ui::MakeButton(panel, "gameover.giveup",
                                          {.centre = {180, 520},
                                           .size = {200, 46},
                                           .text = Localisation::Get("UI_give_up"),
                                           .style = "red",
                                           .fontSize = 17},
                                          [over] { over->ReturnToMainMenu(); });

    // Must run before the removal below, since it fills the lists that the buttons are then taken
    // out of.
    ui::FadeWithPanel(window);
    // The choices keep their own greying: a disabled one must not fade back to full colour.
    std::vector<eng::Image*>& fadedImages = window->fadeScaleScript->fadedImages;
    std::vector<eng::Text*>& fadedTexts = window->fadeScaleScript->fadedTexts;
    for (eng::Button* b : {over->adButton, over->gemsReviveButton, over->mainMenuButton}) {
        // Takes the button's background and label out of the panel's fade, so the colours set by
        // the button's own state survive the opening. An entry that is not in the list is simply
        // passed over.
        std::erase(fadedImages, b->targetGraphic);
        std::erase(fadedTexts, ui::ButtonLabel(b));
    }
    over->menuWindow = window;
    over->fader = window->fader;
    over->contentRT = panel;
    // Comes after contentRT has been assigned and the panel is complete.
    over->TakeContentSize();
}

// This window has no buttons at all, so the player cannot dismiss it. FightManager receives the
// window and the spark effect and is responsible for both.
void BuildReviveWindow(GameObject* root, FightManager* fight) {
    ui::WindowOptions options;
    options.closeButton = false;  // it closes itself when the hero stands again
    MenuWindow* window =
        ui::MakeWindow(root, "revive", {.size = {280, 250}, .tween = MenuWindow::TweenType::fadeScale}, options);
    // Lighter than usual: the hero and the "reviving" text over him stay in sight.
    if (auto* dim = window->fader->GetComponent<eng::Image>()) dim->SetColor(palette::black.WithAlpha(0.45f));
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 226},
               .size = {250, 32},
               .text = Localisation::Get("UI_reincarnation"),
               .fontSize = 24,
               .color = palette::title,
               .bold = true});
    // Glow, figure and sparks share the centre 180, 304, so the burst seems to come from the
    // angel. If one is moved, the others must move with it, including the position passed to
    // ReviveBurst.
    ui::Picture(
        panel, "Glow",
        {.centre = {180, 304}, .size = {170, 120}, .sprite = "ui:glow", .tint = palette::reviveGlow.WithAlpha(0.9f)});
    ui::Picture(panel, "Figure", {.centre = {180, 304}, .size = {80, 80}, .sprite = "art:angel"});
    ui::Label(panel, "Text",
              {.centre = {180, 390},
               .size = {250, 40},
               .text = Localisation::Get("UI_reincarnation_text"),
               .fontSize = 15,
               .color = palette::lightText});
    ui::FadeWithPanel(window);
    // The effect is handed over separately from the window: its parent is the root, so showing or
    // hiding the panel does not control it.
    fight->reviveByArtefactWindow = window;
    // Outside the panel, so the sparks are not scaled or faded with it.
    fight->reviveEffect = ReviveBurst(root, 180, 304);
}

}  // namespace

// The root is created even when neither singleton exists and is then simply empty. Only
// parts.scene is needed from the scene parts.
void BuildFightScreens(GameSceneParts& parts) {
    GameObject* root = parts.scene->CreateRoot("FightScreens");
    root->sortOrder = kSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    if (GameOverMenu* over = GameOverMenu::instance) BuildGameOverWindow(root, over);
    if (FightManager* fight = FightManager::instance) BuildReviveWindow(root, fight);
}

}  // namespace korvun
