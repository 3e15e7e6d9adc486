#include "engine/platform/Localisation.h"
#include "game/anim/Spin.h"
#include "game/core/Fader.h"
#include "game/core/Loading.h"
#include "game/core/ObjectLinks.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/Ui.h"
#include "game/ui/Intro.h"

namespace korvun {

using eng::Localisation;

void GameSession::BuildLoadingScene(eng::Scene& scene) {
    eng::GameObject* root = scene.CreateRoot("LoadingCanvas");
    root->sortOrder = 100;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::Picture(root, "Backdrop", 180, 320, 360, 640, "ui:title_bg");
    ui::Picture(root, "Glow", 180, 250, 300, 300, "ui:glow");
    ui::Label(root, "Title", 180, 220, 340, 50, Localisation::Get("UI_title"), 34, eng::Color::Hex(0xffd97a), true);
    ui::Label(root, "Subtitle", 180, 262, 320, 30, Localisation::Get("UI_subtitle"), 15, eng::Color::Hex(0xd9c7f0));
    ui::Picture(root, "Emblem", 180, 140, 90, 90, "emoji:🗝️");

    eng::GameObject* stuff = ui::Node(root, "LoadingStuff", 180, 520, 360, 120);
    eng::Image* wheel = ui::Picture(stuff, "LoadingWheel", 180, 500, 56, 56, "ui:wheel");
    wheel->gameObject()->AddComponent<Spin>();
    wheel->gameObject()->SetActive(false);
    ui::Label(stuff, "LoadingText", 180, 550, 300, 24, Localisation::Get("UI_loading"), 15, eng::Color::Hex(0xbfb3cc));
    // The progress bar is not driven by the loading, so it stays out of sight.
    eng::Image* bar = ui::Fill(stuff, "ProgressFill", 180, 580, 214, 6, eng::Color::Hex(0xffd97a));
    bar->SetFillAmount(0);
    bar->gameObject()->SetActive(false);
    stuff->SetActive(false);

    eng::Image* black = ui::Fill(root, "FaderStart", 180, 320, 360, 640, {0, 0, 0, 1});
    black->raycastTarget = true;
    auto* faderStart = black->gameObject()->AddComponent<Fader>();

    auto* progress = stuff->AddComponent<LoadingProgress>();
    progress->progressBar = bar;
    progress->SetEnabled(false);
    auto* intro = root->AddComponent<Intro>();
    auto* loading = root->AddComponent<Loading>();
    loading->faderStart = faderStart;
    loading->intro = intro;
    loading->loadingProgress = progress;
    loading->loadingWheel = wheel->gameObject();
    loading->LoadingStuff = {stuff};
    intro->loading = loading;

    // The objects that outlive the scene loads.
    scene.CreateRoot("Immortals")->AddComponent<Immortals>();
}

}  // namespace korvun
