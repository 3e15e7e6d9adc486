/*
 * Builds the story window and hands its parts to the StoryUI that AreaManager holds. MakeWindow
 * supplies the dimming layer and the roll-out background; the page, with its title, picture, text
 * and buttons, is hung on that background. Title, text and page number start blank for StoryUI to
 * fill. Taps on the page go to Tapped and the corner button goes to Close, so StoryUI decides what
 * follows.
 */
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/dungeon/AreaManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/MenuWindowRollout.h"
#include "game/ui/StoryUI.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

namespace {

// Over the chest screen (25) that follows it, under the game-over window (30) and the faders.
constexpr int kSortOrder = 26;
constexpr float kWidth = 332, kHeight = 500;
// The page is centred on y 320, so its top is 320 - 250 = 70. Heights below are measured from
// here: the tap hint at kTop + 466 sits at 536, inside the bottom edge at 570.
constexpr float kTop = 320 - kHeight / 2;
// Every dungeon tells three pages, the last dungeon of each hero four.
constexpr int kMaxStoryEntries = 4;

}  // namespace

void BuildStory(GameSceneParts& parts) {
    // The controller is reached through AreaManager, so that must exist and have its storyUI set
    // before this runs.
    StoryUI* story = AreaManager::instance ? AreaManager::instance->storyUI : nullptr;
    if (!story || !parts.scene) {
        eng::Log::Error("story: the scene has no story controller; stories are skipped");
        return;
    }
    GameObject* root = parts.scene->CreateRoot("StoryWindow");
    root->sortOrder = kSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    // The builder's window gives the look every pop-up has; the story drives its dimming layer
    // and roll-out background itself, so its own panel stays unused.
    ui::WindowOptions options;
    // The page gets a close button of its own below, so the frame's is left out.
    options.closeButton = false;
    MenuWindow* window =
        ui::MakeWindow(root, "story", {.size = {kWidth, kHeight}, .tween = MenuWindow::TweenType::rollOut}, options);
    story->fader = window->fader;
    story->ShowStoryWindow = window->MenuWindowRollout;
    story->MaxStoryEntries = kMaxStoryEntries;
    GameObject* bgr = window->MenuWindowRollout->WindowBgrRT;

    // The page lives on the background, so it comes and goes with the roll.
    GameObject* page = ui::Node(bgr, "Page", {.centre = {180, 320}, .size = {kWidth, kHeight}});
    story->Page = page;
    // Built in a lambda called on the spot. The clear image covers the whole page to catch taps,
    // and as the first child it lies under everything added later.
    story->WindowButton = [&] {
        GameObject* cover = ui::Node(page, "story.next", {.centre = {180, 320}, .size = {kWidth, kHeight}});
        auto* hit = cover->AddComponent<eng::Image>();
        hit->SetColor(palette::clear);
        hit->raycastTarget = true;
        auto* b = cover->AddComponent<eng::Button>();
        b->id = "story.next";
        b->onClick = [story] { story->Tapped(); };
        // Starts off, as does the tap hint below, so a tap does nothing until the button is
        // switched on.
        b->SetInteractable(false);
        return b;
    }();

    story->Title = ui::Label(
        page, "Title",
        {.centre = {180, kTop + 40}, .size = {250, 30}, .fontSize = 20, .color = palette::title, .bold = true});
    ui::Fill(page, "TitleRule",
             {.centre = {180, kTop + 62}, .size = {240, 2}, .color = palette::title.WithAlpha(0.35f)});
    ui::Picture(page, "Glow",
                {.centre = {180, kTop + 160},
                 .size = {250, 200},
                 .sprite = "ui:glow",
                 .tint = palette::warmGlow.WithAlpha(0.55f)});
    story->Image = ui::Picture(page, "Picture", {.centre = {180, kTop + 160}, .size = {150, 150}, .sprite = ""});
    story->Image->preserveAspect = true;

    // The text has a node of its own, so it can be handled apart from the title and picture. It
    // spans y 310 to 470, just above the rule at 482.
    story->ContentRT = ui::Node(page, "Content", {.centre = {180, kTop + 320}, .size = {296, 160}});
    story->Text =
        ui::Label(story->ContentRT, "Text",
                  {.centre = {180, kTop + 320}, .size = {288, 150}, .fontSize = 16, .color = palette::storyText});
    // Keeps the first line at the same height however long the text is.
    story->Text->valign = eng::VAlign::Top;

    ui::Fill(page, "Rule", {.centre = {180, kTop + 412}, .size = {240, 2}, .color = palette::white.WithAlpha(0.15f)});
    story->PageIndicator =
        ui::Label(page, "PageIndicator",
                  {.centre = {180, kTop + 432}, .size = {120, 24}, .fontSize = 14, .color = palette::noteText});
    story->TapHint = ui::Label(
        page, "TapHint", {.centre = {180, kTop + 466}, .size = {260, 26}, .fontSize = 15, .color = palette::title});
    story->TapHint->SetEnabled(false);

    // After the window button, so it lies on top of it.
    eng::Button* close =
        ui::MakeButton(page, "story.close",
                       {.centre = {180 + kWidth / 2 - 16, kTop + 16}, .size = {44, 44}, .text = "X", .style = "red"},
                       [story] { story->Close(); });
    // With its centre 16 in from the page's top right corner and a size of 44, the button
    // overhangs both edges by 6.
    close->answersBack = true;
    close->targetGraphic->SetSprite({"art:red-circle"});
    if (eng::Text* label = ui::ButtonLabel(close)) {
        label->fontSize = 18;
        label->SetColor(palette::white);
    }
    story->CloseButton = close->gameObject();
}

}  // namespace korvun
