/*
 * Builds the loading scene: the title screen, the intro laid over it, and a black fader over both.
 * BuildLoadingScene makes the visible parts first, then wires the Loading and Intro components to
 * each other and to the shared fader, so that the pointers name objects that exist. BuildIntro
 * leaves the sky and the screen to helpers and hands Intro the parts it has to switch. Many parts
 * start switched off. The texts must be loaded and the data folder set beforehand, as the builder
 * reads both.
 */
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
    // Starts the brightening again each time the screen is switched on, not just the first time.
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += eng::Time::deltaTime;
        // Halfway through the 0.3 seconds the alpha is 0.5; from the end on it is held at 1.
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
        // At 0.10 seconds the quotient is 0 and the symbols are bright, at 0.15 it is 1 and they
        // are dim, at 0.25 they are bright again: a full cycle takes two periods.
        const bool on = static_cast<int>(t_ / period) % 2 == 0;
        // Only direct children with a picture flicker; deeper objects keep their alpha.
        for (const auto& child : gameObject()->children())
            if (auto* img = child->GetComponent<eng::Image>()) img->SetAlpha(on ? 1.0f : 0.35f);
    }

private:
    float t_ = 0;
};

// Everything the intro shows, under the loading screen's fader.
// Deep space drifting sideways, and a star field slowly coming closer.
void BuildIntroSpace(GameObject* introRoot) {
    GameObject* strip = ui::Node(introRoot, "Space", {.centre = {180, 320}, .size = {360, 640}});
    auto* space = strip->AddComponent<eng::SpriteRenderer>();
    space->SetSprite({"tile:lava/cosmos"});
    space->SetColor(palette::white.WithAlpha(0.75f));
    // The strip is 360 wide and centred at 180, so a copy centred at 540 starts exactly at its
    // right edge, x 360. Being its child, the copy keeps that distance when the strip moves.
    eng::Image* copy = ui::Picture(strip, "SpaceCopy",
                                   {.centre = {540, 320},
                                    .size = {360, 640},
                                    .sprite = "tile:lava/cosmos",
                                    .tint = palette::white.WithAlpha(0.75f)});
    (void)copy;
    auto* scroll = introRoot->AddComponent<IntroSpaceScrolling>();
    scroll->SpriteRenderer = space;
    scroll->ScrollSpeed = 0.04f;

    GameObject* stars = ui::Node(introRoot, "Stars", {.centre = {180, 320}, .size = {360, 640}});
    // A fixed seed and a generator of its own give the same sky on each launch and take no numbers
    // from the run's random sequence.
    uint32_t seed = 20251;
    auto rnd = [&seed] {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Bits 8 to 23
        // divided by 65535 then give a value from 0 to 1, both ends included.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    // Each star takes four draws, so one draw more or less shifts all the stars after it. Indexes
    // 0, 5, 10 and so on make 8 warm stars and 32 cold ones.
    for (int i = 0; i < 40; ++i) {
        const float size = 1.5f + 2.5f * rnd();
        // Drawn in this order (alpha, y, x) so that the field stays as it was.
        const float alpha = 0.5f + 0.5f * rnd();
        // y runs from -30 to 670 and x from -30 to 390, a little past the canvas on each side.
        const float y = 320 + (rnd() - 0.5f) * 700;
        const float x = 180 + (rnd() - 0.5f) * 420;
        ui::Fill(stars, "Star",
                 {.centre = {x, y},
                  .size = {size, size},
                  .color = (i % 5 == 0 ? palette::warmGlow : palette::coldStar).WithAlpha(alpha)});
    }
    auto* grow = introRoot->AddComponent<IntroStarsMove>();
    grow->object1 = stars;
    grow->speed = 40;
}

// The screen: dark glass in a bronze frame, lit from within, with its runes and typed lines.
void BuildIntroScreen(GameObject* introRoot, Intro* intro) {
    GameObject* screen = ui::Node(introRoot, "Screen", {.centre = {180, 212}, .size = {330, 250}});
    ui::Picture(
        screen, "Halo",
        {.centre = {180, 212}, .size = {380, 320}, .sprite = "ui:glow", .tint = palette::screenHalo.WithAlpha(0.35f)});
    ui::Picture(screen, "Frame", {.centre = {180, 212}, .size = {330, 250}, .sprite = "ui:panel"});
    // The glass is 14 units smaller than the frame on each side, which leaves the border showing;
    // LightUp below fades this picture alone.
    eng::Image* glass =
        ui::Fill(screen, "Glass", {.centre = {180, 212}, .size = {302, 222}, .color = palette::screenGlass});
    auto* light = screen->AddComponent<LightUp>();
    light->image = glass;
    ui::Picture(
        screen, "Shine",
        {.centre = {180, 160}, .size = {280, 90}, .sprite = "ui:glow", .tint = palette::screenShine.WithAlpha(0.18f)});
    // Off for now, so that the brightening begins when the screen is first shown.
    screen->SetActive(false);
    intro->ScreenImage = screen;

    GameObject* symbols = ui::Node(screen, "Symbols", {.centre = {180, 212}, .size = {302, 222}});
    const char* runes[] = {"art:skull", "art:herb", "art:snowflake", "art:fire", "art:eye"};
    // The five pictures stand at x 68, 124, 180, 236 and 292: 44 wide, 12 apart, centred on the
    // screen.
    for (int i = 0; i < 5; ++i)
        ui::Picture(symbols, "Symbol",
                    {.centre = {68 + 56.0f * static_cast<float>(i), 212}, .size = {44, 44}, .sprite = runes[i]});
    // On the group, not the screen, so that the cursor and the text do not flicker.
    symbols->AddComponent<Flicker>();
    symbols->SetActive(false);
    intro->ScreenSynbolsImage = symbols;

    eng::Text* cursor = ui::Label(screen, "Cursor",
                                  {.centre = {52, 126},
                                   .size = {24, 30},
                                   .text = "_",
                                   .fontSize = 24,
                                   .color = palette::screenShine,
                                   .bold = true});
    intro->textCursor = cursor;
    // The box reaches from x 42 to 318 and starts at y 114, so the first line begins about where
    // the cursor stands.
    eng::Text* line = ui::Label(screen, "Dialog",
                                {.centre = {180, 212},
                                 .size = {276, 196},
                                 .fontSize = 19,
                                 .color = palette::screenText,
                                 .align = eng::HAlign::Left});
    line->valign = eng::VAlign::Top;
    auto* writer = line->gameObject()->AddComponent<UITextTypeWriter>();
    writer->txt = line;
    intro->textColonel = line;
    intro->TextTypeWriter = writer;
}

void BuildIntro(GameObject* root, Intro* intro) {
    // All of the intro hangs under this one node, so one switch shows or hides it.
    GameObject* introRoot = ui::Node(root, "IntroRoot");
    intro->IntroRoot = introRoot;
    ui::Fill(introRoot, "Black", {.centre = {180, 320}, .size = {360, 640}, .color = palette::space});

    BuildIntroSpace(introRoot);
    BuildIntroScreen(introRoot, intro);

    // Ilsa, the last priestess, by candlelight.
    GameObject* frame = ui::Node(introRoot, "Portrait", {.centre = {180, 452}, .size = {200, 180}});
    ui::Picture(
        frame, "Glow",
        {.centre = {180, 452}, .size = {240, 200}, .sprite = "ui:glow", .tint = palette::lampGlow.WithAlpha(0.75f)});
    eng::Image* portrait =
        ui::Picture(frame, "Priestess", {.centre = {180, 446}, .size = {120, 120}, .sprite = "art:old-woman"});
    portrait->preserveAspect = true;
    ui::Picture(frame, "Candle", {.centre = {246, 486}, .size = {44, 44}, .sprite = "art:candle"});
    frame->SetActive(false);
    intro->portraitFrame = frame;
    intro->imageColonel = portrait;

    // A tap anywhere hurries; the skip and sound buttons lie above that.
    GameObject* hurry = ui::Node(introRoot, "intro.hurry");
    // Node's default box is the whole canvas. The picture is clear and is there to catch the taps,
    // which needs raycastTarget.
    auto* hurryHit = hurry->AddComponent<eng::Image>();
    hurryHit->SetColor(palette::clear);
    hurryHit->raycastTarget = true;
    auto* hurryButton = hurry->AddComponent<eng::Button>();
    hurryButton->id = "intro.hurry";
    // Intro sits on the canvas root above these buttons, so the captured pointer lasts as long as
    // they do.
    hurryButton->onClick = [intro] { intro->NoWaitButton(); };
    // Disabled at first; Intro gets the pointer it needs to enable it.
    hurryButton->SetInteractable(false);
    intro->AllScreenButton = hurryButton;

    intro->HurryHint = ui::Label(introRoot, "Hint",
              {.centre = {180, 560},
               .size = {300, 22},
               .text = Localisation::Get("UI_intro_hint"),
               .fontSize = 14,
               .color = palette::noteText.WithAlpha(0.8f)})->gameObject();

    eng::Button* skip = ui::MakeButton(introRoot, "intro.skip",
                                       {.centre = {292, 604},
                                        .size = {112, 44},
                                        .text = Localisation::Get("UI_skip"),
                                        .style = "dark",
                                        .fontSize = 16},
                                       [intro] { intro->FinishIntro(); });
    skip->gameObject()->SetActive(false);
    intro->SkipButton = skip->gameObject();

    eng::Button* audio =
        ui::MakeButton(introRoot, "intro.audio", {.centre = {40, 604}, .size = {48, 44}, .style = "dark"},
                       [intro] { intro->TurnOnOffAudio(); });
    intro->AudioButton = audio->gameObject();
    intro->IntroMusicIcon =
        ui::Picture(audio->gameObject(), "Icon", {.centre = {40, 604}, .size = {28, 28}, .sprite = "art:speaker"});
    intro->IntroMusicOn = {"art:speaker"};
    intro->IntroMusicOff = {"art:speaker-muted"};

    // Its own player: the sound manager lives in the game scene.
    intro->IntroMusicAS = introRoot->AddChild("IntroMusic")->AddComponent<eng::AudioSource>();
    intro->introMusicClip = kIntroTrack;

    // Hidden until wanted. The Intro component is on the canvas root, so it stays active while its
    // pictures are off.
    introRoot->SetActive(false);
}

}  // namespace

void GameSession::BuildLoadingScene(eng::Scene& scene) {
    GameObject* root = scene.CreateRoot("LoadingCanvas");
    root->sortOrder = 100;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::Picture(root, "Backdrop", {.centre = {180, 320}, .size = {360, 640}, .sprite = "ui:title_bg"});
    ui::Picture(root, "Glow", {.centre = {180, 250}, .size = {300, 300}, .sprite = "ui:glow"});
    ui::Label(root, "Title",
              {.centre = {180, 220},
               .size = {340, 50},
               .text = Localisation::Get("UI_title"),
               .fontSize = 34,
               .color = palette::title,
               .bold = true});
    ui::Label(root, "Subtitle",
              {.centre = {180, 262},
               .size = {320, 30},
               .text = Localisation::Get("UI_subtitle"),
               .fontSize = 15,
               .color = palette::softText});
    ui::Picture(root, "Emblem", {.centre = {180, 140}, .size = {90, 90}, .sprite = "art:old-key"});

    GameObject* stuff = ui::Node(root, "LoadingStuff", {.centre = {180, 520}, .size = {360, 120}});
    eng::Image* wheel =
        ui::Picture(stuff, "LoadingWheel", {.centre = {180, 500}, .size = {56, 56}, .sprite = "ui:wheel"});
    wheel->gameObject()->AddComponent<Spin>();
    // The wheel is off and so is its parent below, so both have to be switched on before it shows;
    // Loading gets both.
    wheel->gameObject()->SetActive(false);
    ui::Label(stuff, "LoadingText",
              {.centre = {180, 550},
               .size = {300, 24},
               .text = Localisation::Get("UI_loading"),
               .fontSize = 15,
               .color = palette::noteText});
    // The progress bar is not driven by the loading, so it stays out of sight.
    eng::Image* bar =
        ui::Fill(stuff, "ProgressFill", {.centre = {180, 580}, .size = {214, 6}, .color = palette::title});
    bar->SetFillAmount(0);
    bar->gameObject()->SetActive(false);
    stuff->SetActive(false);

    auto* intro = root->AddComponent<Intro>();
    BuildIntro(root, intro);

    // Made last under the root, so it covers the title and the intro; as a raycast target it also
    // takes taps.
    eng::Image* black =
        ui::Fill(root, "FaderStart", {.centre = {180, 320}, .size = {360, 640}, .color = palette::black});
    black->raycastTarget = true;
    auto* faderStart = black->gameObject()->AddComponent<Fader>();

    auto* progress = stuff->AddComponent<LoadingProgress>();
    progress->progressBar = bar;
    // Loading gets the component, but it starts disabled, as its bar is hidden.
    progress->SetEnabled(false);
    auto* loading = root->AddComponent<Loading>();
    loading->faderStart = faderStart;
    loading->intro = intro;
    loading->loadingProgress = progress;
    loading->loadingWheel = wheel->gameObject();
    loading->LoadingStuff = {stuff};
    // Intro and Loading point at each other and share one fader. They hang under the same root, so
    // they go together.
    intro->loading = loading;
    intro->faderStart = faderStart;

    // The intro's music comes from the same bank the game scene loads later.
    eng::SoundBank::Shared().Load(eng::Paths::dataDir + "/sounds.json", eng::Paths::dataDir + "/music",
                                  eng::AudioDevice::Current().wantsSamples());

    // The objects that outlive the scene loads.
    scene.CreateRoot("Immortals")->AddComponent<Immortals>();
}

}  // namespace korvun
