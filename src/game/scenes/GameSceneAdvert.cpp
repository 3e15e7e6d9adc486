/*
 * Builds the house advert: a window on its own root, above the faders, with a title, two hero
 * pictures, a text and a countdown line. The AdvertWindow component on that root receives the
 * countdown text and the window, and is then handed to the AdsManager if there is one.
 */
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/online/AdsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

using eng::GameObject;
using eng::Localisation;

namespace {

// Over the all-screen fader (60), which blocks the rest of the game while the advert shows.
constexpr int kSortOrder = 70;

}  // namespace

void BuildAdvert(GameSceneParts& parts) {
    GameObject* root = parts.scene->CreateRoot("Advert");
    root->sortOrder = kSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    auto* screen = root->AddComponent<AdvertWindow>();

    // Closing goes through AdvertWindow, not straight to the MenuWindow, so the component learns
    // of it.
    ui::WindowOptions options;
    options.onClose = [screen] { screen->Close(); };
    MenuWindow* window = ui::MakeWindow(root, "advert", {.size = {320, 340}, .tween = MenuWindow::TweenType::fadeScale}, options);
    // The backdrop is darkened to 0.9, leaving a tenth of the game visible; a backdrop without an
    // image is left alone.
    if (auto* dim = window->fader->GetComponent<eng::Image>()) dim->SetColor(palette::black.WithAlpha(0.9f));
    GameObject* panel = window->content;

    // A house advert: the game shows itself.
    ui::Label(panel, "Title",
              {.centre = {180, 196},
               .size = {280, 34},
               .text = Localisation::Get("UI_advert_title"),
               .fontSize = 24,
               .color = palette::title,
               .bold = true});
    ui::Picture(panel, "Glow",
                {.centre = {180, 276}, .size = {200, 150}, .sprite = "ui:glow", .tint = palette::title.WithAlpha(0.6f)});
    // The heroes span x 95 to 185 and 175 to 265, overlapping by 10, within the glow's 80 to 280.
    ui::Picture(panel, "Hero", {.centre = {140, 276}, .size = {90, 90}, .sprite = "art:hero-sword"});
    ui::Picture(panel, "Hero2", {.centre = {220, 276}, .size = {90, 90}, .sprite = "art:hero-wand"});
    ui::Label(panel, "Text",
              {.centre = {180, 370},
               .size = {280, 50},
               .text = Localisation::Get("UI_advert_text"),
               .fontSize = 15,
               .color = palette::lightText});
    // Built without text; it is written later through countDownText.
    screen->countDownText = ui::Label(panel, "CountDown",
                                      {.centre = {180, 428}, .size = {280, 28}, .fontSize = 16, .color = palette::softText});
    ui::FadeWithPanel(window);
    screen->menuWindow = window;
    if (AdsManager::instance) AdsManager::instance->screen = screen;
}

}  // namespace korvun
