/*
 * Assembles pop-up windows from the Ui builders. MakeWindow makes a root with the MenuWindow on
 * it, then the dimming layer, the rollout background if asked for, the panel and the close button,
 * in that order, so that later ones lie above. It hands the window pointers to these parts and to
 * the one animation component its tween calls for. FadeWithPanel is a second step for fadeScale
 * windows, run once the content exists, since it searches the panel for what should fade.
 */
#include "game/scenes/WindowBuilder.h"

#include <vector>

#include "engine/gfx/Curve.h"
#include "game/anim/FadeScale.h"
#include "game/scenes/Ui.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindowRollout.h"

namespace korvun::ui {

namespace {

constexpr float kDimAlpha = 0.7f;
constexpr float kPopDuration = 0.3f;
constexpr float kSlideDuration = 0.35f;
constexpr float kRollPhaseDuration = 0.2f;
constexpr float kCloseSize = 44;
constexpr float kRodHeight = 14;

// Keeps the two rods of a rolled-out background on its top and bottom edges, so that the flat
// strip of the first phase shows and the rods part as the background grows.
class RolloutRods : public eng::Component {
public:
    // Both must be set before the first Update, which uses them without a check; MakeWindow does
    // so right after adding the component.
    eng::GameObject* top = nullptr;
    eng::GameObject* bottom = nullptr;

protected:
    void Update() override {
        // The rods are children of the background, so its middle is their origin: at a height of
        // 200 they sit at 100 and -100. Reading the size each frame keeps them on the edges while
        // it changes.
        const float half = gameObject()->size().y * 0.5f;
        top->SetLocalPosition({0, half, 0});
        bottom->SetLocalPosition({0, -half, 0});
    }
};

}  // namespace

korvun::MenuWindow* MakeWindow(eng::GameObject* parentRoot, const std::string& idPrefix, const WindowLayout& layout,
                               const WindowOptions& options) {
    using Tween = korvun::MenuWindow::TweenType;
    const Tween tween = layout.tween;
    const float w = layout.size.x, h = layout.size.y;
    eng::GameObject* root = Node(parentRoot, idPrefix + ".window");
    auto* window = root->AddComponent<korvun::MenuWindow>();
    window->tween = tween;

    // Without a position the fill covers the whole canvas, and as a raycast target it takes the
    // taps meant for what lies behind.
    eng::Image* dim = Fill(root, idPrefix + ".dim", {.color = palette::black.WithAlpha(kDimAlpha)});
    dim->raycastTarget = true;
    window->fader = dim->gameObject();

    if (tween == Tween::rollOut) {
        // Behind the panel: the panel's own picture is off and this one is seen instead.
        eng::Image* bgrImage = Picture(root, idPrefix + ".rollout",
                                       {.centre = layout.centre, .size = layout.size, .sprite = options.panelSprite});
        eng::GameObject* bgr = bgrImage->gameObject();
        auto* rollout = bgr->AddComponent<korvun::MenuWindowRollout>();
        rollout->WindowBgrRT = bgr;
        rollout->StartingPos = {bgr->localPosition().x, bgr->localPosition().y};
        rollout->WindowHeight = h;
        rollout->Duration = kRollPhaseDuration;
        auto* rods = bgr->AddComponent<RolloutRods>();
        const PictureProps rod{.centre = layout.centre, .size = {w + 8, kRodHeight}, .sprite = "ui:bar"};
        rods->top = Picture(bgr, "RodTop", rod)->gameObject();
        rods->bottom = Picture(bgr, "RodBottom", rod)->gameObject();
        window->MenuWindowRollout = rollout;
    }

    eng::Image* panelImage = Picture(root, idPrefix + ".panel",
                                     {.centre = layout.centre, .size = layout.size, .sprite = options.panelSprite});
    eng::GameObject* panel = panelImage->gameObject();
    window->content = panel;
    window->contentImage = panelImage;
    window->onScreenPos = {panel->localPosition().x, panel->localPosition().y};

    if (options.closeButton) {
        std::function<void()> onClose = options.onClose;
        // The button hangs under the window's own root, so the captured pointer lasts as long as
        // the button.
        if (!onClose) onClose = [window] { window->Hide(0); };
        // The inset is 15.4, less than half the button's 44, so the button juts 6.6 units past the
        // panel's top and right edges.
        const float inset = kCloseSize * 0.35f;
        eng::Button* close =
            MakeButton(panel, idPrefix + ".close",
                       {.centre = {layout.centre.x + w * 0.5f - inset, layout.centre.y - h * 0.5f + inset},
                        .size = {kCloseSize, kCloseSize},
                        .style = "red"},
                       std::move(onClose));
        close->answersBack = true;
        close->targetGraphic->SetSprite({"art:red-circle"});
        if (eng::Text* label = ButtonLabel(close)) {
            label->SetText("X");
            label->fontSize = 18;
            label->SetColor(palette::white);
        }
        window->closeButton = close;
    }

    switch (tween) {
        case Tween::none: break;
        case Tween::move: {
            auto* move = panel->AddComponent<korvun::MenuMoveTo>();
            move->rt = panel;
            move->onScreenPos = window->onScreenPos;
            // Local y grows upwards, unlike canvas y, so subtracting moves the panel down.
            move->offScreenPos = {window->onScreenPos.x, window->onScreenPos.y - eng::kCanvasHeight};  // below the screen
            move->duration = kSlideDuration;
            move->motionCurveX = eng::CurveLibrary::Get("slideIn");
            move->motionCurveY = eng::CurveLibrary::Get("slideIn");
            window->moveScript = move;
            break;
        }
        case Tween::fadeScale: {
            // On the window's object, which stays active while the panel comes and goes.
            auto* pop = root->AddComponent<korvun::FadeScale>();
            pop->contents = panel;
            pop->scaleCurve = eng::CurveLibrary::Get("windowPop");
            pop->duration = kPopDuration;
            pop->fadedImages = {panelImage};
            window->fadeScaleScript = pop;
            break;
        }
        // Already wired above, where its background could be made before the panel.
        case Tween::rollOut: break;
    }
    return window;
}

void FadeWithPanel(korvun::MenuWindow* window) {
    korvun::FadeScale* pop = window->fadeScaleScript;
    // Windows with another tween have no fadeScaleScript and are left as they are.
    if (!pop || !window->content) return;
    const eng::GameObject* close = window->closeButton ? window->closeButton->gameObject() : nullptr;
    auto under = [close](const eng::GameObject* o) {
        // Walks up from the object to the top; with no close button nothing matches, and nothing
        // is left out on its account.
        for (; o; o = o->parent())
            if (o == close) return true;
        return false;
    };
    std::vector<eng::Image*> images;
    window->content->GetComponentsInChildren(images, true);
    pop->fadedImages.clear();
    for (eng::Image* i : images)
        if (i->color().a >= 1 && !under(i->gameObject())) pop->fadedImages.push_back(i);
    std::vector<eng::Text*> texts;
    window->content->GetComponentsInChildren(texts, true);
    pop->fadedTexts.clear();
    pop->fadedOutlines.clear();
    for (eng::Text* t : texts) {
        // The same test as for pictures: a label at alpha 0.8 stays out, and so does the X on the
        // close button.
        if (t->color().a < 1 || under(t->gameObject())) continue;
        (t->outline ? pop->fadedOutlines : pop->fadedTexts).push_back(t);
    }
}

}  // namespace korvun::ui
