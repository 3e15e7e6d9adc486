/*
 * Builds the quests window and the daily reward window of the menu and hands their changing
 * widgets to QuestsManager and DailyReward. BuildQuestsAndDaily makes one canvas-sized root; for
 * each manager whose instance exists it builds the window and asks for a badge on a main menu
 * button. The managers keep plain pointers to the widgets, and the buttons call back into the same
 * managers. In both windows the order counts: the pictures are made first, then ui::FadeWithPanel
 * runs, then the pictures that must keep their own alpha are taken off the fade script's list.
 */
#include <string>
#include <vector>

#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/economy/DailyReward.h"
#include "game/economy/QuestsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/anim/FadeScale.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuMoveTo.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

// Centre of the first row, not its upper edge. Row i is centred at 156 + 48 * i, so the first
// three centres would be 156, 204 and 252.
constexpr float kRowTop = 156;
// Distance between row centres. The backing is drawn 4 shorter, 44 high, which leaves a gap of 4
// between rows.
constexpr float kRowHeight = 48;

// A window's pop-in fades its pictures to full colour: a greyed button keeps its own look.
void KeepOwnGreying(MenuWindow* window, eng::Button* button) {
    // Without a fade script there is no list to trim. The erase goes by value, so a picture that
    // is not on the list does no harm.
    if (!window->fadeScaleScript) return;
    std::erase(window->fadeScaleScript->fadedImages, button->targetGraphic);
}

// The callbacks hold the bare quests pointer, so the manager has to outlive the window.
void BuildQuestsWindow(GameObject* root, QuestsManager* quests) {
    // Places are canvas coordinates, even for nested widgets. The window is 526 high around 348,
    // so it runs from 85 to 611, and moving it means moving each centre below as well.
    MenuWindow* window = ui::MakeWindow(root, "quests",
                                        // Below the gems and gold, which a claim adds to.
                                        {.size = {352, 526}, .tween = MenuWindow::TweenType::fadeScale, .centre = {180, 348}},
                                        {.onClose = [quests] { quests->Hide(); }});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 116}, .size = {280, 30}, .text = eng::Localisation::Get("UI_menu_quests"), .fontSize = 22, .color = palette::title, .bold = true});
    // Collected during the loop because the fade list can only be trimmed after ui::FadeWithPanel,
    // when the loop is over.
    std::vector<eng::Button*> claims;
    for (int i = 0; i < QuestsManager::kQuestCount; ++i) {
        const float y = kRowTop + kRowHeight * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        // A reference, so the assignments below fill the manager's own row and not a copy.
        QuestsManager::Row& row = quests->rows[i];
        ui::Fill(panel, "Row" + n, {.centre = {180, y}, .size = {318, kRowHeight - 4}, .color = palette::black.WithAlpha(0.28f)});
        row.description = ui::Label(panel, "Quest" + n, {.centre = {132, y - 9}, .size = {208, 20}, .fontSize = 14,
                                                         .color = palette::lightText, .bold = true, .align = eng::HAlign::Left});
        // Stars run from x 36 in steps of 15 and are 13 wide, so 2 stays free between neighbours:
        // 36, 51, 66.
        for (int s = 0; s < QuestsManager::kLevelCount; ++s)
            row.stars[s] = ui::Picture(panel, "Star" + n + "." + std::to_string(s + 1),
                                       {.centre = {36 + 15 * static_cast<float>(s), y + 10}, .size = {13, 13}, .sprite = "art:glowing-star"});
        row.status = ui::Label(panel, "Status" + n, {.centre = {168, y + 10}, .size = {120, 18}, .fontSize = 13,
                                                     .color = palette::softText, .align = eng::HAlign::Left});
        // ClaimReward takes a number counted from 1 while rows count from 0: the button of rows[0]
        // claims quest 1. The lambda copies the number, so it does not depend on the loop
        // variable.
        const int index = i + 1;
        row.claim = ui::MakeButton(panel, "quests.claim." + n, {.centre = {286, y}, .size = {86, 38}, .style = "gold", .fontSize = 14},
                                   [quests, index] { quests->ClaimReward(index); });
        row.claim->disabledReason = eng::Localisation::Get("UI_quest_not_reached");
        // Coin and amount are children of the button, so they show and hide with it. They still
        // use canvas places: the button spans x 243 to 329 and the coin sits near its left end at
        // 261.
        ui::Picture(row.claim->gameObject(), "Coin", {.centre = {261, y - 1}, .size = {20, 20}, .sprite = "art:coin"});
        row.reward = ui::Label(row.claim->gameObject(), "Reward",
                               {.centre = {296, y - 1}, .size = {50, 28}, .fontSize = 15, .color = palette::goldButtonText, .bold = true});
        // The crown shares the claim button's centre, so it starts hidden. The row keeps the
        // object and not the picture, because the whole object is switched.
        row.done = ui::Picture(panel, "Done" + n, {.centre = {286, y}, .size = {34, 34}, .sprite = "art:crown"})->gameObject();
        row.done->SetActive(false);
        claims.push_back(row.claim);
    }
    // Has to follow the last row and come before the trimming below; trimming first would find the
    // pictures not yet listed.
    ui::FadeWithPanel(window);
    for (eng::Button* b : claims) KeepOwnGreying(window, b);
    // The stars keep their own alpha too: unclaimed levels are faint.
    if (window->fadeScaleScript)
        for (const QuestsManager::Row& row : quests->rows)
            for (eng::Image* star : row.stars) std::erase(window->fadeScaleScript->fadedImages, star);
    quests->menuWindow = window;
}

// The window has two looks in one place: the Ready and Locked nodes are both centred at 180, 386,
// and DailyReward gets a pointer to each so that it can switch between them.
void BuildDailyPanel(GameObject* root, DailyReward* daily) {
    MenuWindow* window = ui::MakeWindow(root, "daily", {.size = {300, 360}, .tween = MenuWindow::TweenType::fadeScale});
    GameObject* panel = window->content;
    ui::Label(panel, "Title", {.centre = {180, 178}, .size = {240, 30}, .text = eng::Localisation::Get("UI_daily_title"),
                               .fontSize = 21, .color = palette::title, .bold = true});
    ui::Picture(panel, "Glow", {.centre = {180, 262}, .size = {170, 170}, .sprite = "ui:glow"});
    eng::Image* chest = ui::Picture(panel, "Chest", {.centre = {180, 262}, .size = {112, 112}, .sprite = "art:chest"});
    chest->preserveAspect = true;
    daily->chestPicture = chest;
    ui::Label(panel, "About", {.centre = {180, 340}, .size = {250, 38}, .text = eng::Localisation::Get("UI_daily_about"),
                               .fontSize = 13, .color = palette::softText});

    // The node only groups its children. The sparkles lie at y 222, far outside its own 366 to
    // 406, yet they go on and off with it.
    GameObject* ready = ui::Node(panel, "Ready", {.centre = {180, 386}, .size = {250, 40}});
    ui::Picture(ready, "Sparkles", {.centre = {232, 222}, .size = {30, 30}, .sprite = "art:sparkles"});
    ui::Label(ready, "ReadyText", {.centre = {180, 386}, .size = {240, 26}, .text = eng::Localisation::Get("UI_daily_ready"),
                                   .fontSize = 17, .color = palette::rewardText, .bold = true});
    daily->readyPanel = ready;

    GameObject* locked = ui::Node(panel, "Locked", {.centre = {180, 386}, .size = {250, 40}});
    // The chest covers x 124 to 236 and y 206 to 318, so the padlock at 224, 300 lies over its
    // lower right corner.
    ui::Picture(locked, "Lock", {.centre = {224, 300}, .size = {30, 30}, .sprite = "art:lock"});
    ui::Label(locked, "Wait", {.centre = {180, 372}, .size = {240, 18}, .text = eng::Localisation::Get("UI_daily_next"),
                               .fontSize = 13, .color = palette::noteText});
    daily->counterText = ui::Label(locked, "CountDown", {.centre = {180, 396}, .size = {200, 30}, .fontSize = 24, .bold = true});
    // Off from the start, since its texts would overlap the Ready text. A freshly built window
    // therefore has the ready look until DailyReward changes it.
    locked->SetActive(false);
    daily->lockedPanel = locked;

    daily->chestButton = ui::MakeButton(panel, "daily.take", {.centre = {180, 448}, .size = {160, 48}, .text = eng::Localisation::Get("UI_daily_take"), .style = "gold"},
                                        [daily] { daily->PickReward(); });
    daily->chestButton->disabledReason = eng::Localisation::Get("UI_daily_not_ready");
    ui::FadeWithPanel(window);
    KeepOwnGreying(window, daily->chestButton);
    // The chest keeps its faintness while locked.
    if (window->fadeScaleScript) std::erase(window->fadeScaleScript->fadedImages, chest);
    daily->menuWindow = window;
}

// A badge at the top right of a main menu button, placed while the row is where it was built.
GameObject* MenuBadge(const char* buttonId, float x) {
    // The menu, its button row and the named button are looked up in turn, and a gap anywhere
    // gives null. The callers store that null as it is, so the managers' warning fields may be
    // null.
    MainMenu* menu = MainMenu::instance;
    GameObject* row = menu && menu->MenuButtons ? menu->MenuButtons->gameObject() : nullptr;
    GameObject* button = row ? row->FindChild(buttonId) : nullptr;
    if (!button) return nullptr;
    // As a child of the button, the badge follows when the row moves later.
    GameObject* badge = ui::Picture(button, "Badge", {.centre = {x, 566}, .size = {20, 20}, .sprite = "art:exclamation-mark"})->gameObject();
    badge->SetActive(false);
    return badge;
}

}  // namespace

// Run this after the managers and the main menu exist: a missing manager leaves out its window and
// badge, a missing menu only the badges. The scene pointer is used unchecked.
void BuildQuestsAndDaily(GameSceneParts& parts) {
    GameObject* root = parts.scene->CreateRoot("QuestsAndDaily");
    // Higher orders draw on top, so the server message at 15 and the offer windows at 20 cover
    // these windows.
    root->sortOrder = 12;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    if (QuestsManager::instance) {
        BuildQuestsWindow(root, QuestsManager::instance);
        QuestsManager::instance->menuWarning = MenuBadge("menu.quests", 252);
    }
    if (DailyReward::instance) {
        BuildDailyPanel(root, DailyReward::instance);
        DailyReward::instance->ReadyWarning = MenuBadge("menu.chest", 340);
    }
}

}  // namespace korvun
