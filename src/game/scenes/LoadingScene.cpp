#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/gfx/Button.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "game/anim/Spin.h"
#include "game/flow/Fader.h"
#include "game/flow/Loading.h"
#include "game/core/ObjectLinks.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/Ui.h"
#include "game/ui/Intro.h"
#include "game/ui/IntroSpaceScrolling.h"
#include "game/ui/IntroStarsMove.h"
#include "game/ui/UITextTypeWriter.h"

namespace korvun {

using eng::Color;
using eng::GameObject;
using eng::Localisation;

namespace {

// The track the intro plays; the crypt's slow drone suits the priestess.
constexpr const char* kIntroTrack = "cryptTheme";

// The intro's screen brightens over a moment when it is switched on.
class LightUp : public eng::Component {
public:
    eng::Image* image = nullptr;
    float duration = 0.3f;

protected:
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += eng::Time::deltaTime;
        if (image) image->SetAlpha(std::min(1.0f, t_ / duration));
    }

private:
    float t_ = 0;
};

// The symbols on the screen flicker while they are shown.
class Flicker : public eng::Component {
public:
    float period = 0.12f;

protected:
    void Update() override {
        t_ += eng::Time::deltaTime;
        const bool on = static_cast<int>(t_ / period) % 2 == 0;
        for (const auto& child : gameObject()->children())
            if (auto* img = child->GetComponent<eng::Image>()) img->SetAlpha(on ? 1.0f : 0.35f);
    }

private:
    float t_ = 0;
};

// Everything the intro shows, under the loading screen's fader.
void BuildIntro(GameObject* root, Intro* intro) {
    GameObject* introRoot = ui::Node(root, "IntroRoot");
    intro->IntroRoot = introRoot;
    ui::Fill(introRoot, "Black", 180, 320, 360, 640, Color::Hex(0x05040a));

    // Deep space drifting sideways, and a star field slowly coming closer.
    GameObject* strip = ui::Node(introRoot, "Space", 180, 320, 360, 640);
    auto* space = strip->AddComponent<eng::SpriteRenderer>();
    space->SetSprite({"tile:lava/cosmos"});
    space->SetColor({1, 1, 1, 0.75f});
    eng::Image* copy = ui::Picture(strip, "SpaceCopy", 540, 320, 360, 640, "tile:lava/cosmos", {1, 1, 1, 0.75f});
    (void)copy;
    auto* scroll = introRoot->AddComponent<IntroSpaceScrolling>();
    scroll->SpriteRenderer = space;
    scroll->ScrollSpeed = 0.04f;

    GameObject* stars = ui::Node(introRoot, "Stars", 180, 320, 360, 640);
    uint32_t seed = 20251;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < 40; ++i) {
        const float size = 1.5f + 2.5f * rnd();
        ui::Fill(stars, "Star", 180 + (rnd() - 0.5f) * 420, 320 + (rnd() - 0.5f) * 700, size, size,
                 Color::Hex(i % 5 == 0 ? 0xffe6b0 : 0xdfe8ff, 0.5f + 0.5f * rnd()));
    }
    auto* grow = introRoot->AddComponent<IntroStarsMove>();
    grow->object1 = stars;
    grow->speed = 40;

    // The screen: dark glass in a bronze frame, lit from within.
    GameObject* screen = ui::Node(introRoot, "Screen", 180, 212, 330, 250);
    ui::Picture(screen, "Halo", 180, 212, 380, 320, "ui:glow", Color::Hex(0x6fd6c0, 0.35f));
    ui::Picture(screen, "Frame", 180, 212, 330, 250, "ui:panel");
    eng::Image* glass = ui::Fill(screen, "Glass", 180, 212, 302, 222, Color::Hex(0x0c2a2a));
    auto* light = screen->AddComponent<LightUp>();
    light->image = glass;
    ui::Picture(screen, "Shine", 180, 160, 280, 90, "ui:glow", Color::Hex(0x9ff5e0, 0.18f));
    screen->SetActive(false);
    intro->ScreenImage = screen;

    GameObject* symbols = ui::Node(screen, "Symbols", 180, 212, 302, 222);
    const char* runes[] = {"emoji:💀", "emoji:🌿", "emoji:❄️", "emoji:🔥", "emoji:👁️"};
    for (int i = 0; i < 5; ++i)
        ui::Picture(symbols, "Symbol", 68 + 56.0f * static_cast<float>(i), 212, 44, 44, runes[i]);
    symbols->AddComponent<Flicker>();
    symbols->SetActive(false);
    intro->ScreenSynbolsImage = symbols;

    eng::Text* cursor = ui::Label(screen, "Cursor", 52, 126, 24, 30, "_", 24, Color::Hex(0x9ff5e0), true);
    intro->textCursor = cursor;
    eng::Text* line = ui::Label(screen, "Dialog", 180, 212, 276, 196, "", 19, Color::Hex(0xc8fff0), false, eng::HAlign::Left);
    line->valign = eng::VAlign::Top;
    auto* writer = line->gameObject()->AddComponent<UITextTypeWriter>();
    writer->txt = line;
    intro->textColonel = line;
    intro->TextTypeWriter = writer;

    // Ilsa, the last priestess, by candlelight.
    GameObject* frame = ui::Node(introRoot, "Portrait", 180, 452, 200, 180);
    ui::Picture(frame, "Glow", 180, 452, 240, 200, "ui:glow", Color::Hex(0xffc46b, 0.75f));
    eng::Image* portrait = ui::Picture(frame, "Priestess", 180, 446, 120, 120, "emoji:👵");
    portrait->preserveAspect = true;
    ui::Picture(frame, "Candle", 246, 486, 44, 44, "emoji:🕯️");
    frame->SetActive(false);
    intro->portraitFrame = frame;
    intro->imageColonel = portrait;

    // A tap anywhere hurries; the skip and sound buttons lie above that.
    GameObject* hurry = ui::Node(introRoot, "intro.hurry");
    auto* hurryHit = hurry->AddComponent<eng::Image>();
    hurryHit->SetColor({0, 0, 0, 0});
    hurryHit->raycastTarget = true;
    auto* hurryButton = hurry->AddComponent<eng::Button>();
    hurryButton->id = "intro.hurry";
    hurryButton->onClick = [intro] { intro->NoWaitButton(); };
    hurryButton->SetInteractable(false);
    intro->AllScreenButton = hurryButton;

    ui::Label(introRoot, "Hint", 180, 560, 300, 22, Localisation::Get("UI_intro_hint"), 14, Color::Hex(0xbfb3cc, 0.8f));

    eng::Button* skip = ui::MakeButton(introRoot, "intro.skip", 292, 604, 112, 44, Localisation::Get("UI_skip"), "dark",
                                       [intro] { intro->FinishIntro(); }, 16);
    skip->gameObject()->SetActive(false);
    intro->SkipButton = skip->gameObject();

    eng::Button* audio = ui::MakeButton(introRoot, "intro.audio", 40, 604, 48, 44, "", "dark", [intro] { intro->TurnOnOffAudio(); });
    intro->IntroMusicIcon = ui::Picture(audio->gameObject(), "Icon", 40, 604, 28, 28, "emoji:🔊");
    intro->IntroMusicOn = {"emoji:🔊"};
    intro->IntroMusicOff = {"emoji:🔇"};

    // Its own player: the sound manager lives in the game scene.
    intro->IntroMusicAS = introRoot->AddChild("IntroMusic")->AddComponent<eng::AudioSource>();
    intro->introMusicClip = kIntroTrack;

    introRoot->SetActive(false);
}

}  // namespace

void GameSession::BuildLoadingScene(eng::Scene& scene) {
    GameObject* root = scene.CreateRoot("LoadingCanvas");
    root->sortOrder = 100;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::Picture(root, "Backdrop", 180, 320, 360, 640, "ui:title_bg");
    ui::Picture(root, "Glow", 180, 250, 300, 300, "ui:glow");
    ui::Label(root, "Title", 180, 220, 340, 50, Localisation::Get("UI_title"), 34, Color::Hex(0xffd97a), true);
    ui::Label(root, "Subtitle", 180, 262, 320, 30, Localisation::Get("UI_subtitle"), 15, Color::Hex(0xd9c7f0));
    ui::Picture(root, "Emblem", 180, 140, 90, 90, "emoji:🗝️");

    GameObject* stuff = ui::Node(root, "LoadingStuff", 180, 520, 360, 120);
    eng::Image* wheel = ui::Picture(stuff, "LoadingWheel", 180, 500, 56, 56, "ui:wheel");
    wheel->gameObject()->AddComponent<Spin>();
    wheel->gameObject()->SetActive(false);
    ui::Label(stuff, "LoadingText", 180, 550, 300, 24, Localisation::Get("UI_loading"), 15, Color::Hex(0xbfb3cc));
    // The progress bar is not driven by the loading, so it stays out of sight.
    eng::Image* bar = ui::Fill(stuff, "ProgressFill", 180, 580, 214, 6, Color::Hex(0xffd97a));
    bar->SetFillAmount(0);
    bar->gameObject()->SetActive(false);
    stuff->SetActive(false);

    auto* intro = root->AddComponent<Intro>();
    BuildIntro(root, intro);

    eng::Image* black = ui::Fill(root, "FaderStart", 180, 320, 360, 640, {0, 0, 0, 1});
    black->raycastTarget = true;
    auto* faderStart = black->gameObject()->AddComponent<Fader>();

    auto* progress = stuff->AddComponent<LoadingProgress>();
    progress->progressBar = bar;
    progress->SetEnabled(false);
    auto* loading = root->AddComponent<Loading>();
    loading->faderStart = faderStart;
    loading->intro = intro;
    loading->loadingProgress = progress;
    loading->loadingWheel = wheel->gameObject();
    loading->LoadingStuff = {stuff};
    intro->loading = loading;
    intro->faderStart = faderStart;

    // The intro's music comes from the same bank the game scene loads later.
    eng::SoundBank::Shared().Load(eng::Paths::dataDir + "/sounds.json", eng::Paths::dataDir + "/music",
                                  eng::AudioDevice::Current().wantsSamples());

    // The objects that outlive the scene loads.
    scene.CreateRoot("Immortals")->AddComponent<Immortals>();
}

}  // namespace korvun
