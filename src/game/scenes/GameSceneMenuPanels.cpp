#include <string>

#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/economy/DailyReward.h"
#include "game/economy/QuestsManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuMoveTo.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

constexpr float kRowTop = 124;
constexpr float kRowHeight = 50;

void BuildQuestsWindow(GameObject* root, QuestsManager* quests) {
    MenuWindow* window = ui::MakeWindow(root, "quests", {.size = {352, 580}, .tween = MenuWindow::TweenType::fadeScale},
                                        {.onClose = [quests] { quests->Hide(); }});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 70}, .size = {280, 30}, .text = eng::Localisation::Get("UI_menu_quests"), .fontSize = 22, .color = palette::title, .bold = true});
    for (int i = 0; i < QuestsManager::kQuestCount; ++i) {
        const float y = kRowTop + kRowHeight * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        QuestsManager::Row& row = quests->rows[i];
        row.description = ui::Label(panel, "Quest" + n,
                                    {.centre = {130, y - 9}, .size = {220, 20}, .fontSize = 14, .align = eng::HAlign::Left});
        row.status = ui::Label(panel, "Status" + n,
                               {.centre = {100, y + 11}, .size = {160, 18}, .fontSize = 13, .color = palette::softText,
                                .align = eng::HAlign::Left});
        row.level = ui::Label(panel, "Level" + n, {.centre = {205, y + 11}, .size = {50, 18}, .fontSize = 13,
                                                   .color = palette::title});
        const int index = i + 1;
        row.claim = ui::MakeButton(panel, "quests.claim." + n, {.centre = {290, y}, .size = {76, 40}, .style = "gold", .fontSize = 14},
                                   [quests, index] { quests->ClaimReward(index); });
        row.reward = ui::Label(row.claim->gameObject(), "Reward", {.centre = {290, y}, .size = {70, 30}, .fontSize = 15, .bold = true});
    }
    ui::FadeWithPanel(window);
    quests->menuWindow = window;
}

void BuildDailyPanel(GameObject* root, DailyReward* daily) {
    MenuWindow* window = ui::MakeWindow(root, "daily", {.size = {300, 260}, .tween = MenuWindow::TweenType::fadeScale});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 230}, .size = {250, 30}, .text = eng::Localisation::Get("UI_menu_chest"), .fontSize = 20, .color = palette::title, .bold = true});
    daily->counterText = ui::Label(panel, "CountDown", {.centre = {180, 300}, .size = {200, 36}, .fontSize = 26, .bold = true});
    daily->chestButton = ui::MakeButton(panel, "daily.take", {.centre = {180, 380}, .size = {150, 50}, .text = eng::Localisation::Get("UI_daily_take"), .style = "gold"},
                                        [daily] { daily->PickReward(); });
    ui::FadeWithPanel(window);
    daily->menuWindow = window;
}

}  // namespace

void BuildQuestsAndDaily(GameSceneParts& parts) {
    GameObject* root = parts.scene->CreateRoot("QuestsAndDaily");
    root->sortOrder = 12;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    if (QuestsManager::instance) BuildQuestsWindow(root, QuestsManager::instance);
    if (DailyReward::instance) {
        BuildDailyPanel(root, DailyReward::instance);
        // The badge sits on the main menu's chest button.
        MainMenu* menu = MainMenu::instance;
        GameObject* row = menu && menu->MenuButtons ? menu->MenuButtons->gameObject() : nullptr;
        if (GameObject* chest = row ? row->FindChild("menu.chest") : nullptr) {
            // Placed while the row is where it was built, like the button itself.
            DailyReward::instance->ReadyWarning =
                ui::Picture(chest, "Ready", {.centre = {340, 566}, .size = {20, 20}, .sprite = "art:exclamation-mark"})->gameObject();
        }
    }
}

}  // namespace korvun
