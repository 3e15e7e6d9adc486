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
    GameObject* obj = ui::Node(parent, "ReviveEffect", cx, cy, 10, 10);
    auto* ps = obj->AddComponent<eng::ParticleSystem>();
    ps->duration = 1.0f;
    ps->burstCount = 60;
    ps->rateOverTime = 12;
    ps->maxParticles = 96;
    ps->startLifetime = {0.6f, 1.1f};
    ps->startSpeed = {70, 190};
    ps->startSize = {8, 18};
    ps->angularVelocity = {-180, 180};
    ps->startColorMin = Color::Hex(0xffd97a);
    ps->startColorMax = Color::Hex(0xfff6d8);
    ps->shapeRadius = 18;
    ps->gravity = {0, 60};
    ps->drag = 1.2f;
    ps->colorOverLifetimeEnd = {1, 1, 1, 0};
    ps->picture = "emoji:✨";
    auto* controller = obj->AddComponent<ParticleController>();
    controller->ps = ps;
    return controller;
}

void BuildGameOverWindow(GameObject* root, GameOverMenu* over) {
    ui::WindowOptions options;
    options.closeButton = false;  // only the three choices leave it
    MenuWindow* window = ui::MakeWindow(root, "gameover", 320, 484, MenuWindow::TweenType::fadeScale, options);
    // A darker, blood-tinted backdrop than other windows: the dungeon behind is lost for now.
    if (auto* dim = window->fader->GetComponent<eng::Image>()) dim->SetColor(Color::Hex(0x140406, 0.86f));
    GameObject* panel = window->content;

    ui::Label(panel, "Title", 180, 116, 290, 34, Localisation::Get("UI_gameover_title"), 26, Color::Hex(0xff7a6b), true);
    ui::Picture(panel, "Glow", 180, 184, 150, 110, "ui:glow", Color::Hex(0xff5040, 0.8f));
    ui::Picture(panel, "Skull", 180, 184, 76, 76, "emoji:💀");
    ui::Label(panel, "Text", 180, 250, 280, 40, Localisation::Get("UI_gameover_text"), 14, Color::Hex(0xe6dcef));

    ui::Fill(panel, "Rule1", 180, 280, 250, 2, Color::Hex(0xffffff, 0.15f));
    over->adText = ui::Label(panel, "AdText", 180, 304, 280, 36, "", 14, Color::Hex(0xd9c7f0));
    over->adButton = ui::MakeButton(panel, "gameover.video", 180, 348, 250, 46, "", "blue", [over] { over->WatchAddAndRevive(); }, 17);
    if (eng::Text* label = ui::ButtonLabel(over->adButton)) {  // beside the icon
        label->SetText(Localisation::Get("UI_revive_video"));
        ui::Place(label->gameObject(), 194, 347, 196, 46);
    }
    ui::Picture(over->adButton->gameObject(), "Icon", 80, 348, 26, 26, "emoji:🎬");

    ui::Fill(panel, "Rule2", 180, 384, 250, 2, Color::Hex(0xffffff, 0.15f));
    ui::Picture(panel, "GemIcon", 142, 408, 26, 26, "emoji:💎");
    over->gemsText = ui::Label(panel, "GemsText", 228, 408, 124, 28, "", 18, Color{1, 1, 1, 1}, true, eng::HAlign::Left);
    over->gemsReviveButton = ui::MakeButton(panel, "gameover.gems", 180, 448, 250, 46, Localisation::Get("UI_revive_gems"),
                                            "gold", [over] { over->RevivePlayerForGems(); }, 17);

    over->mainMenuButton = ui::MakeButton(panel, "gameover.giveup", 180, 520, 200, 46, Localisation::Get("UI_give_up"), "red",
                                          [over] { over->ReturnToMainMenu(); }, 17);

    ui::FadeWithPanel(window);
    // The choices keep their own greying: a disabled one must not fade back to full colour.
    std::vector<eng::Image*>& fadedImages = window->fadeScaleScript->fadedImages;
    std::vector<eng::Text*>& fadedTexts = window->fadeScaleScript->fadedTexts;
    for (eng::Button* b : {over->adButton, over->gemsReviveButton, over->mainMenuButton}) {
        std::erase(fadedImages, b->targetGraphic);
        std::erase(fadedTexts, ui::ButtonLabel(b));
    }
    over->menuWindow = window;
    over->fader = window->fader;
    over->contentRT = panel;
    over->TakeContentSize();
}

void BuildReviveWindow(GameObject* root, FightManager* fight) {
    ui::WindowOptions options;
    options.closeButton = false;  // it closes itself when the hero stands again
    MenuWindow* window = ui::MakeWindow(root, "revive", 280, 250, MenuWindow::TweenType::fadeScale, options);
    // Lighter than usual: the hero and the "reviving" text over him stay in sight.
    if (auto* dim = window->fader->GetComponent<eng::Image>()) dim->SetColor(Color::Hex(0x000000, 0.45f));
    GameObject* panel = window->content;
    ui::Label(panel, "Title", 180, 226, 250, 32, Localisation::Get("UI_reincarnation"), 24, Color::Hex(0xffd97a), true);
    ui::Picture(panel, "Glow", 180, 304, 170, 120, "ui:glow", Color::Hex(0xffe08a, 0.9f));
    ui::Picture(panel, "Figure", 180, 304, 80, 80, "emoji:👼");
    ui::Label(panel, "Text", 180, 390, 250, 40, Localisation::Get("UI_reincarnation_text"), 15, Color::Hex(0xfff2d6));
    ui::FadeWithPanel(window);
    fight->reviveByArtefactWindow = window;
    // Outside the panel, so the sparks are not scaled or faded with it.
    fight->reviveEffect = ReviveBurst(root, 180, 304);
}

}  // namespace

void BuildFightScreens(GameSceneParts& parts) {
    GameObject* root = parts.scene->CreateRoot("FightScreens");
    root->sortOrder = kSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    if (GameOverMenu* over = GameOverMenu::instance) BuildGameOverWindow(root, over);
    if (FightManager* fight = FightManager::instance) BuildReviveWindow(root, fight);
}

}  // namespace korvun
