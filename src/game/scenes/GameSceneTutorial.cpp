#include <algorithm>
#include <cmath>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

namespace {

// Above the windows (15-30), below the faders (50, 60).
constexpr int kTutorialSortOrder = 40;
// Canvas units per unit of the hint layout: the bubble sits 120 above or below the object and
// its centre keeps 150 from the screen edges, which fits a bubble of up to 300 across.
constexpr float kLayoutUnit = 120;
constexpr float kBubbleWidth = 286;
constexpr float kBubbleHeight = 108;
constexpr Color kShade = palette::spotlightShade.WithAlpha(0.78f);  // as the spotlight picture's dark part
// The fills reach this far under the spotlight: edges rounded to different pixels would
// otherwise leave bright seams.
constexpr float kSeamOverlap = 1.5f;

// Breathes a little so the eye finds the object to tap.
class Pulse : public eng::Component {
public:
    float amplitude = 0.06f;
    float period = 1.1f;

protected:
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += eng::Time::unscaledDeltaTime;
        float s = 1 + amplitude * 0.5f * (1 - std::cos(t_ / period * 2 * 3.14159265f));
        gameObject()->SetLocalScale({s, s, 1});
    }

private:
    float t_ = 0;
};

}  // namespace

void BuildTutorial(GameSceneParts& parts) {
    Tutorial* tutorial = Tutorial::instance;
    if (!tutorial) return;

    GameObject* root = parts.scene->CreateRoot("Tutorial");
    root->sortOrder = kTutorialSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    tutorial->root = root;
    tutorial->cam.unit = kLayoutUnit;

    // The overlay: a spotlight round the object and plain dark fills to the screen edges. All
    // of it takes taps, so only the hint's button reaches the object.
    GameObject* fader = ui::Node(root, "TutorialFader", {.centre = {180, 320}, .size = {10, 10}});
    tutorial->TutorialFader = fader;
    eng::Image* spotlight =
        ui::Picture(fader, "Spotlight", {.centre = {180, 320}, .size = {100, 100}, .sprite = "ui:spotlight"});
    spotlight->raycastTarget = true;
    eng::Image* shades[4];
    const char* shadeNames[4] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
    for (int i = 0; i < 4; ++i) {
        shades[i] = ui::Fill(fader, shadeNames[i], {.centre = {180, 320}, .size = {0, 0}, .color = kShade});
        shades[i]->raycastTarget = true;
        shades[i]->reachWindowEdges = true;  // the shade covers the whole window, not just the canvas
    }

    GameObject* buttons = ui::Node(root, "Buttons", {.centre = {180, 320}, .size = {10, 10}});
    tutorial->Buttons = buttons;
    eng::Image* veil = ui::Picture(buttons, "NotYet", {.centre = {180, 320}, .size = {100, 100}, .sprite = "ui:veil"});
    tutorial->InteractableImg = veil;
    std::vector<GameObject*> rings;
    for (int n = 1; n <= Tutorial::kHints; ++n) {
        GameObject* o = ui::Node(buttons, "Button" + std::to_string(n), {.centre = {180, 320}, .size = {100, 100}});
        auto* hit = o->AddComponent<eng::Image>();
        hit->SetColor(palette::clear);
        auto* b = o->AddComponent<eng::Button>();
        b->id = "tutorial.button";
        b->onClick = [tutorial, n] {
            if (SoundManager::instance) SoundManager::instance->PlaySoundTutorial();
            // Hidden first: the action may ask for the next hint at once.
            tutorial->Hide();
            tutorial->ButtonTapped(n);
        };
        GameObject* ring = ui::Node(o, "Ring", {.centre = {180, 320}, .size = {100, 100}});
        ring->AddComponent<eng::Image>()->SetSprite({"ui:ring"});
        ring->AddComponent<Pulse>();
        rings.push_back(ring);
        tutorial->TutorialButtons.push_back(b);
    }

    // The speech bubble and its two pointers.
    GameObject* dialog = ui::Node(root, "Dialog", {.centre = {180, 320}, .size = {kBubbleWidth, kBubbleHeight}});
    tutorial->Dialog = dialog;
    GameObject* upper =
        ui::Node(dialog, "PointerUpper", {.centre = {180, 320 - kBubbleHeight * 0.5f - 8}, .size = {30, 20}});
    upper->AddComponent<eng::Image>()->SetSprite({"ui:bubble_pointer_up"});
    tutorial->DialogPointerUpper = upper;
    GameObject* bottom =
        ui::Node(dialog, "PointerBottom", {.centre = {180, 320 + kBubbleHeight * 0.5f + 6}, .size = {30, 20}});
    bottom->AddComponent<eng::Image>()->SetSprite({"ui:bubble_pointer_down"});
    tutorial->DialogPointerBottom = bottom;
    ui::Picture(dialog, "Bubble", {.centre = {180, 320}, .size = {kBubbleWidth, kBubbleHeight}, .sprite = "ui:bubble"});
    eng::Text* text = ui::Label(dialog, "Text",
                                {.centre = {180, 318},
                                 .size = {kBubbleWidth - 52, kBubbleHeight - 22},
                                 .fontSize = 16,
                                 .color = palette::goldButtonText,
                                 .bold = true});
    tutorial->TutorialText = text;

    // Hole, buttons and veil follow the object's size; the fills reach from the hole to the edges.
    tutorial->fitToPivot = [spotlight, shades, veil, rings](const eng::Rect& r) {
        const eng::Vec2 c = r.Center();
        const float hw = r.w * 1.45f + 24, hh = r.h * 1.45f + 24;
        const float left = c.x - hw * 0.5f, right = c.x + hw * 0.5f, top = c.y - hh * 0.5f, bottom = c.y + hh * 0.5f;
        ui::Place(spotlight->gameObject(), {.centre = {c.x, c.y}, .size = {hw, hh}});
        auto fill = [](eng::Image* img, float x0, float y0, float x1, float y1) {
            x0 = std::clamp(x0, 0.0f, eng::kCanvasWidth), x1 = std::clamp(x1, 0.0f, eng::kCanvasWidth);
            y0 = std::clamp(y0, 0.0f, eng::kCanvasHeight), y1 = std::clamp(y1, 0.0f, eng::kCanvasHeight);
            ui::Place(img->gameObject(), {.centre = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f},
                                          .size = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}});
        };
        const float o = kSeamOverlap;
        fill(shades[0], 0, 0, eng::kCanvasWidth, top + o);
        fill(shades[1], 0, bottom - o, eng::kCanvasWidth, eng::kCanvasHeight);
        fill(shades[2], 0, top + o, left + o, bottom - o);
        fill(shades[3], right - o, top + o, eng::kCanvasWidth, bottom - o);
        ui::Place(veil->gameObject(), {.centre = {c.x, c.y}, .size = {hw, hh}});
        for (eng::Button* b : Tutorial::instance->TutorialButtons)
            ui::Place(b->gameObject(), {.centre = {c.x, c.y}, .size = {r.w + 8, r.h + 8}});
        for (GameObject* ring : rings) ui::Place(ring, {.centre = {c.x, c.y}, .size = {hw * 0.92f, hh * 0.92f}});
    };
}

}  // namespace korvun
