/*
 * Builds the cheat panel and the reward codes window and ties both to one CHEATS component.
 * BuildCheats creates that component first, because the button callbacks capture a pointer to it,
 * then sorts the equipment catalogue into per-hero lists and builds the two windows under a shared
 * root. The widgets hold no game logic: a press goes straight to a CHEATS method. In return CHEATS
 * receives pointers to the previews, the toggle, the panel and the codes component, so it can
 * reach them later.
 */
#include <functional>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/combat/Player.h"
#include "game/core/Settings.h"
#include "game/debug/CHEATS.h"
#include "game/debug/RewardCodes.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;

const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

// Over the menu and its windows, under the tutorial and the faders.
constexpr int kSortOrder = 13;
// The panel: a title, the four previews over the switch button, then two columns of operations.
constexpr float kPanelW = 340, kPanelH = 524;
// Centres are canvas positions even for nested widgets, so moving the panel means moving its
// contents too. 340 x 524 around (180, 300) spans x 10 to 350 and y 38 to 562; the last grid row,
// at 226 + 5 * 54 = 496, ends at 518.
constexpr float kPanelY = 300;
constexpr float kTitleY = 70;
constexpr float kPreviewY = 116;
constexpr float kSwitchY = 166;
constexpr float kGridTop = 226;
constexpr float kRowPitch = 54;
constexpr float kLeftX = 102, kRightX = 258;
constexpr float kCellW = 148, kCellH = 44;

// Each hero's own items of each kind, in catalogue order: what the switch goes through.
void FillHeroLists(const EquipmentManager* em, Player* player) {
    if (!em || !player) return;
    for (size_t i = 0; i < player->equipCharacters.size(); ++i) {
        EquipCharacter* c = player->equipCharacters[i];
        if (!c) continue;
        // Cleared first, so a second run refills the lists instead of doubling them. They hold the
        // catalogue's own pointers, not copies, and are valid only while those Equipment objects
        // live.
        c->Armors.clear();
        c->Helmets.clear();
        c->Shields.clear();
        c->Weapons.clear();
        for (Equipment* e : em->equipment) {
            // PlayerIndex counts from 1 and the hero array from 0: the hero at i = 0 takes the
            // items with index 1. A null hero is skipped but still uses up its number.
            if (!e || e->PlayerIndex != static_cast<int32_t>(i + 1)) continue;
            switch (e->equipmentType) {
                case Equipment::EquipmentType::armor: c->Armors.push_back(e); break;
                case Equipment::EquipmentType::helmet: c->Helmets.push_back(e); break;
                case Equipment::EquipmentType::shield: c->Shields.push_back(e); break;
                case Equipment::EquipmentType::weapon: c->Weapons.push_back(e); break;
                default: break;  // pants and boots have no slot
            }
        }
    }
}

eng::Image* Preview(GameObject* panel, const char* name, float cx) {
    eng::Image* image = ui::Picture(panel, name, {.centre = {cx, kPreviewY}, .size = {40, 40}});
    image->preserveAspect = true;
    // Disabled at first, so an unfilled slot draws nothing until something enables the image.
    image->SetEnabled(false);
    return image;
}

void BuildCodesWindow(GameObject* root, CHEATS* cheats) {
    MenuWindow* window = ui::MakeWindow(root, "codes", {.size = {290, 210}, .tween = MenuWindow::TweenType::fadeScale});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 262}, .size = {230, 30}, .text = Text("UI_cheats_codes"), .fontSize = 20,
               .color = palette::title, .bold = true});
    GameObject* fetch = ui::Node(panel, "Fetch", {.centre = {180, 330}, .size = {250, 60}});
    fetch->SetActive(false);  // the request goes out only when the window first comes up
    // The component joins an object that is already inactive, and its label, window and URL are
    // set before anything activates it. Keep that order, or the request could start without them.
    auto* codes = fetch->AddComponent<RewardCodes>();
    codes->statusText = ui::Label(fetch, "Status",
                                  {.centre = {180, 330}, .size = {250, 60}, .fontSize = 15, .color = palette::lightText});
    codes->menuWindow = window;
    std::string server = Settings::Value("fileServer");
    // With no server configured, URL keeps the value RewardCodes gave it. Otherwise a slash is
    // added only when the setting lacks a final one, so both spellings lead to the same URL.
    if (!server.empty()) {
        if (server.back() != '/') server += '/';
        codes->URL = server + RewardCodes::kCodesPath;
    }
    ui::FadeWithPanel(window);
    cheats->rewardCodes = codes;
}

void BuildPanel(GameObject* root, CHEATS* cheats) {
    MenuWindow* window = ui::MakeWindow(root, "cheats", {.size = {kPanelW, kPanelH}, .tween = MenuWindow::TweenType::fadeScale, .centre = {180, kPanelY}},
                                        {.onClose = [cheats] { cheats->Hide(); }});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, kTitleY}, .size = {260, 30}, .text = Text("UI_cheats_title"), .fontSize = 22,
               .color = palette::title, .bold = true});

    cheats->SlotWeapon = Preview(panel, "SlotWeapon", 102);
    cheats->SlotShield = Preview(panel, "SlotShield", 154);
    cheats->SlotHelmet = Preview(panel, "SlotHelmet", 206);
    cheats->SlotArmor = Preview(panel, "SlotArmor", 258);
    ui::MakeButton(panel, "cheats.switchEquipment",
                   {.centre = {180, kSwitchY}, .size = {240, kCellH}, .text = Text("UI_cheats_switch"), .style = "blue", .fontSize = 16},
                   [cheats] { cheats->SwitchEquipment(); });

    struct Entry {
        const char* id;
        const char* caption;
        std::function<void()> onClick;
    };
    const Entry entries[] = {
        {"cheats.hp", "UI_cheats_hp", [cheats] { cheats->CheatHP(); }},
        {"cheats.str", "UI_cheats_str", [cheats] { cheats->CheatStr(); }},
        {"cheats.equip", "UI_cheats_equip", [cheats] { cheats->CheatEquip(); }},
        {"cheats.artefacts", "UI_cheats_artefacts", [cheats] { cheats->CheatArtefacts(); }},
        {"cheats.gold", "UI_cheats_gold", [cheats] { cheats->CheatGold(); }},
        {"cheats.gems", "UI_cheats_gems", [cheats] { cheats->CheatGems(); }},
        {"cheats.resources", "UI_cheats_resources", [cheats] { cheats->CheatResources(); }},
        {"cheats.finished", "UI_cheats_finished", [cheats] { cheats->CheatFinished(); }},
        {"cheats.unlockHero", "UI_cheats_unlock_hero", [cheats] { cheats->OdemkniPostavu(); }},
        {"cheats.doubleGold", "UI_cheats_double_gold", [cheats] { cheats->DoubleGold(); }},
        {"cheats.codes", "UI_cheats_codes", [cheats] { cheats->ShowCodes(); }},
    };
    int cell = 0;
    for (const Entry& e : entries) {
        const float x = cell % 2 == 0 ? kLeftX : kRightX;
        // The division is done on integers before the cast, so both cells of a pair share a row:
        // cells 2 and 3 give row 1 and y = 280.
        const float y = kGridTop + kRowPitch * static_cast<float>(cell / 2);
        ui::MakeButton(panel, e.id, {.centre = {x, y}, .size = {kCellW, kCellH}, .text = Text(e.caption), .style = "dark", .fontSize = 15},
                       e.onClick);
        ++cell;
    }

    // The test mode switch takes the last cell.
    const float x = cell % 2 == 0 ? kLeftX : kRightX;
    // After the loop cell equals the number of entries. With 11 it is odd, which gives the right
    // column of row 5, beside the codes button. An even number of entries would put the switch at
    // the left of a new row.
    const float y = kGridTop + kRowPitch * static_cast<float>(cell / 2);
    ui::Label(panel, "TestModeLabel",
              {.centre = {x - 28, y}, .size = {88, 40}, .text = Text("UI_cheats_test_mode"), .fontSize = 14,
               .color = palette::lightText, .align = eng::HAlign::Left});
    GameObject* track =
        ui::Picture(panel, "cheats.testMode", {.centre = {x + 44, y}, .size = {60, 40}, .sprite = "ui:switch_track"})->gameObject();
    auto* toggle = track->AddComponent<eng::Toggle>();
    toggle->id = "cheats.testMode";
    toggle->checkmark = ui::Picture(track, "On", {.centre = {x + 44, y}, .size = {60, 40}, .sprite = "ui:switch_on"});
    // Set without notifying and before the callback is attached, so building the panel does not
    // call ToggleTestMode. The callback drops the new value, so ToggleTestMode has to work out the
    // state itself.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged = [cheats](bool) { cheats->ToggleTestMode(); };
    cheats->TestModeToggle = toggle;

    ui::FadeWithPanel(window);
    cheats->CheatsWindow = window;
}

}  // namespace

void BuildCheats(GameSceneParts& parts) {
    if (!parts.scene || !parts.controllers) return;
    auto* cheats = parts.controllers->AddComponent<CHEATS>();
    // Reads both singletons as they stand now: the catalogue and the player's heroes must be
    // loaded by this point. If either instance is null, the lists are left as they were.
    FillHeroLists(EquipmentManager::instance, Player::instance);

    GameObject* root = parts.scene->CreateRoot("Cheats");
    root->sortOrder = kSortOrder;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    BuildPanel(root, cheats);
    BuildCodesWindow(root, cheats);
}

}  // namespace korvun
