#include <array>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Curve.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/DailyReward.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/QuestsManager.h"
#include "game/economy/ShopManager.h"
#include "game/online/ServerMessage.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/DungeonScroller.h"
#include "game/ui/DungeonsListItem.h"
#include "game/ui/LocalisationSetup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/Options.h"
#include "game/ui/SelectDungeon.h"
#include "game/ui/Tutorial.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

namespace {

const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

// Canvas layout of the main menu (360 x 640, y down).
constexpr float kTopRowY = 34;
constexpr float kTitleY = 96;
constexpr float kHeroY = 262;
constexpr float kHeroPanelY = 402;
constexpr float kPlayY = 498;
constexpr float kButtonsRowY = 590;
constexpr float kSlideDuration = 0.35f;

// The dungeon list: rows itemHeight apart in a clipped area of the selection window.
constexpr float kItemHeight = 120;
constexpr float kTileW = 100, kTileH = 84;
constexpr float kListTop = 136, kListHeight = 440;

const Color kGold = Color::Hex(0xffd97a);
const Color kSoftText = Color::Hex(0xd9c7f0);
const Color kLightText = Color::Hex(0xfff2d6);

// A slide between the object's place and a place shifted by (dx, dy) canvas units.
MenuMoveTo* Slider(GameObject* obj, float dx, float dy) {
    auto* move = obj->AddComponent<MenuMoveTo>();
    move->rt = obj;
    const eng::Vec3 p = obj->localPosition();
    move->onScreenPos = {p.x, p.y};
    move->offScreenPos = {p.x + dx, p.y - dy};  // local y is up
    move->duration = kSlideDuration;
    move->motionCurveX = eng::CurveLibrary::Get("slideIn");
    move->motionCurveY = eng::CurveLibrary::Get("slideIn");
    obj->SetActive(false);
    return move;
}

// A square button showing a picture, with an optional caption under it.
eng::Button* IconButton(GameObject* parent, const std::string& id, float cx, float cy, float w, float h,
                        const std::string& picture, const std::string& caption, const std::string& style,
                        std::function<void()> onClick) {
    eng::Button* b = ui::MakeButton(parent, id, cx, cy, w, h, "", style, std::move(onClick));
    const bool captioned = !caption.empty();
    ui::Picture(b->gameObject(), "Icon", cx, captioned ? cy - 9 : cy - 1, 30, 30, picture)->preserveAspect = true;
    if (captioned) {
        eng::Text* t = ui::Label(b->gameObject(), "Caption", cx, cy + 18, w - 4, 18, caption, 14, kLightText, true);
        t->wrap = false;
    }
    return b;
}

// A value in a rounded pill with its icon: the gems and gold of the top row.
eng::Text* Purse(GameObject* parent, const std::string& name, float cx, const std::string& icon) {
    ui::Picture(parent, name, cx, kTopRowY, 104, 40, "ui:purse");
    ui::Picture(parent, name + "Icon", cx - 34, kTopRowY, 26, 26, icon)->preserveAspect = true;
    eng::Text* t = ui::Label(parent, name + "Text", cx + 12, kTopRowY, 64, 26, "0", 17, kLightText, true);
    t->wrap = false;
    return t;
}

// One dungeon tile; Init places and fills it.
GameObject* DungeonTile(GameObject* parent) {
    GameObject* obj = parent->AddChild("DungeonTile");
    obj->SetSize({kTileW, kTileH});
    auto* item = obj->AddComponent<DungeonsListItem>();
    item->rt = obj;
    item->itemImage = obj->AddComponent<eng::Image>();
    item->itemImage->raycastTarget = true;
    item->button = obj->AddComponent<eng::Button>();  // no greying: the locked picture says it
    item->button->onClick = [item] { item->GoPlay(); };
    auto label = [&](const char* name, float y, float h, float size) {
        GameObject* o = obj->AddChild(name);
        o->SetSize({kTileW - 8, h});
        o->SetLocalPosition({0, y, 0});
        auto* t = o->AddComponent<eng::Text>();
        t->fontSize = size;
        t->bold = true;
        t->outline = true;
        t->wrap = false;
        return t;
    };
    item->text = label("Number", 2, 36, 28);
    item->titleText = label("Caption", -27, 20, 14);
    item->titleText->SetColor(kLightText);
    return obj;
}

void BuildScreen(GameSceneParts& parts, MainMenu* menu, Options* options) {
    GameObject* root = parts.scene->CreateRoot("MainMenu");
    root->sortOrder = 5;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    menu->root = root;

    menu->areaBackdrop = ui::Picture(root, "Backdrop", 180, 320, 360, 640, "ui:title_bg");
    menu->SpaceBGR = menu->areaBackdrop->gameObject();
    ui::Fill(root, "Shade", 180, 320, 360, 640, Color::Hex(0x000000, 0.25f));

    // Top row: the purse, and the options button (or, while the panel is out, its close button).
    menu->gemsText = Purse(root, "Gems", 62, "emoji:💎");
    menu->goldText = Purse(root, "Gold", 176, "emoji:🪙");
    eng::Button* optionsButton = IconButton(root, "menu.options", 322, kTopRowY, 48, 48, "emoji:⚙️", "", "dark",
                                            [menu, options] {
                                                menu->ToggleOptionsButton(false);
                                                options->Showing();
                                            });
    menu->OptionsButton = Slider(optionsButton->gameObject(), 100, 0);
    eng::Button* closeButton = ui::MakeButton(root, "options.close", 322, kTopRowY, 48, 48, "X", "red",
                                              [menu, options] {
                                                  menu->ToggleOptionsButton(true);
                                                  options->Hiding();
                                              });
    menu->OptionsCloseButton = Slider(closeButton->gameObject(), 100, 0);

    // The debug button waits for the file server's word.
    eng::Button* cheats = IconButton(root, "menu.cheats", 322, 88, 44, 44, "emoji:🐞", "", "dark",
                                     [] { eng::Log::Info("cheats: the debug panel is not part of this build"); });
    menu->CheatsButton = cheats->gameObject();
    menu->CheatsButton->SetActive(false);

    GameObject* title = ui::Node(root, "Title", 180, kTitleY + 12, 360, 64);
    ui::Label(title, "TitleText", 180, kTitleY, 340, 44, Text("UI_title"), 30, kGold, true);
    ui::Label(title, "Subtitle", 180, kTitleY + 30, 344, 24, Text("UI_subtitle"), 14, kSoftText);
    menu->titleScreen = title;

    // The selected hero standing in his area.
    ui::Picture(root, "HeroGlow", 180, kHeroY, 250, 250, "ui:glow");
    GameObject* figure = ui::Node(root, "HeroFigure", 180, kHeroY, 150, 150);
    menu->heroBody = figure->AddComponent<eng::CharacterBody>();
    menu->heroBody->breathFor = 3;  // then still, so the idle menu redraws nothing
    menu->heroLooks = {{{"emoji:🤺"}, {"emoji:🗡️"}}, {{"emoji:🧝"}, {"emoji:🏹"}}, {{"emoji:🧙"}, {"emoji:🪄"}}, {{"emoji:🥷"}, {"emoji:🔪"}}};
    menu->heroNames = {"Hero_1_name", "Hero_2_name", "Hero_3_name", "Hero_4_name"};
    ui::Picture(root, "HeroPanel", 180, kHeroPanelY, 304, 104, "ui:bar");
    menu->heroName = ui::Label(root, "HeroName", 180, kHeroPanelY - 30, 284, 28, "", 20, kLightText, true);
    menu->heroStats = ui::Label(root, "HeroStats", 180, kHeroPanelY + 2, 284, 24, "", 16);
    menu->areaName = ui::Label(root, "AreaName", 180, kHeroPanelY + 30, 284, 22, "", 14, kSoftText);

    eng::Button* play = ui::MakeButton(root, "menu.play", 180, kPlayY, 200, 62, Text("UI_play"), "gold",
                                       [] { SelectDungeon::instance->Show(); }, 24);
    menu->playButton = play->gameObject();

    // The row of menu buttons; their screens come with the inventory, shop, quests and chest.
    GameObject* row = ui::Node(root, "MenuButtons", 180, kButtonsRowY, 360, 76);
    struct Entry {
        const char* id;
        const char* icon;
        const char* caption;
        std::function<void()> onClick;
    };
    const std::array<Entry, 4> entries{{
        {"menu.bag", "emoji:🎒", "UI_menu_bag", [] { if (InventoryManager::instance) InventoryManager::instance->ShowInventory(); }},
        {"menu.shop", "emoji:🛒", "UI_menu_shop", [] { if (ShopManager::instance) ShopManager::instance->Show(); }},
        {"menu.quests", "emoji:📜", "UI_menu_quests", [] { if (QuestsManager::instance) QuestsManager::instance->Show(); }},
        {"menu.chest", "emoji:🎁", "UI_menu_chest", [] { if (DailyReward::instance) DailyReward::instance->Show(); }},
    }};
    for (size_t i = 0; i < entries.size(); ++i)
        IconButton(row, entries[i].id, 48 + 88 * static_cast<float>(i), kButtonsRowY, 80, 66, entries[i].icon,
                   Text(entries[i].caption), "dark", entries[i].onClick);
    menu->MenuButtons = Slider(row, 0, 130);

    // The options panel slides in from the right.
    GameObject* panel = ui::Picture(root, "OptionsPanel", 180, 312, 324, 316, "ui:panel")->gameObject();
    ui::Label(panel, "Title", 180, 182, 280, 32, Text("UI_options"), 22, kGold, true);
    SoundManager* sm = SoundManager::instance;
    auto switchRow = [&](const char* id, float y, const char* caption, const eng::Sprite& onPicture, eng::Image*& icon,
                         std::function<void()> changed) {
        icon = ui::Picture(panel, std::string(id) + ".icon", 70, y, 34, 34, onPicture.name);
        icon->preserveAspect = true;
        ui::Label(panel, std::string(id) + ".label", 170, y, 140, 28, Text(caption), 17, kLightText, false, eng::HAlign::Left);
        GameObject* track = ui::Picture(panel, id, 276, y, 68, 40, "ui:switch_track")->gameObject();
        auto* toggle = track->AddComponent<eng::Toggle>();
        toggle->id = id;
        toggle->checkmark = ui::Picture(track, "On", 276, y, 68, 40, "ui:switch_on");
        toggle->onValueChanged = [changed = std::move(changed)](bool) { changed(); };
        return toggle;
    };
    eng::Image* soundsIcon = nullptr;
    eng::Image* musicIcon = nullptr;
    options->soundsToggle = switchRow("options.sounds", 244, "UI_sound_effects", sm ? sm->soundsOnImage : eng::Sprite{"emoji:🔊"},
                                      soundsIcon, [options] { options->ToggleSounds(); });
    options->musicToggle = switchRow("options.music", 300, "UI_music", sm ? sm->musicOnImage : eng::Sprite{"emoji:🎵"},
                                     musicIcon, [options] { options->ToggleMusic(); });
    if (sm) {
        sm->soundsIcon = soundsIcon;
        sm->musicIcon = musicIcon;
    }
    // Only English is offered today; the line names the language in use.
    ui::Picture(panel, "LanguageIcon", 70, 356, 30, 30, "emoji:🌐")->preserveAspect = true;
    ui::Label(panel, "LanguageLabel", 170, 356, 140, 28, Text("UI_language"), 17, kLightText, false, eng::HAlign::Left);
    ui::Label(panel, "LanguageValue", 276, 356, 96, 28, eng::Localisation::language(), 16, kGold, true);
    ui::Label(panel, "Note", 180, 410, 280, 36, Text("UI_options_note"), 14, kSoftText);
    menu->Options = Slider(panel, 360, 0);

    root->SetActive(false);
}

void BuildSelection(GameSceneParts& parts, SelectDungeon* select) {
    GameObject* root = parts.scene->CreateRoot("SelectDungeon");
    root->sortOrder = 12;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    MenuWindow* window = ui::MakeWindow(root, "select", 352, 560, MenuWindow::TweenType::fadeScale);
    GameObject* panel = window->content;
    ui::Label(panel, "Title", 180, 78, 280, 30, Text("UI_select_dungeon"), 22, kGold, true);
    ui::Label(panel, "Hint", 180, 108, 300, 22, Text("UI_select_dungeon_hint"), 14, kSoftText);
    ui::FadeWithPanel(window);
    select->menuWindow = window;

    // The clipped list: presses anywhere in it, on a tile or not, drag it.
    GameObject* viewport = ui::Node(panel, "List", 180, kListTop + kListHeight * 0.5f, 340, kListHeight);
    viewport->clipChildren = true;
    ui::Fill(viewport, "Catcher", 180, kListTop + kListHeight * 0.5f, 340, kListHeight, Color{0, 0, 0, 0})->raycastTarget = true;
    auto* scroller = viewport->AddComponent<DungeonScroller>();
    scroller->rt = viewport;
    GameObject* top = viewport->AddChild("Top");
    top->SetLocalPosition({0, kListHeight * 0.5f, 0});
    GameObject* content = top->AddChild("Content");
    content->SetSize({340, 0});
    select->contentRT = content;
    select->listRoot = content;
    select->selectItemTemplate = DungeonTile;
    select->itemHeight = kItemHeight;
    select->lockedSprite = {"ui:dungeon_locked"};
    select->unlockedSprite = {"ui:dungeon_open"};
    select->endlessSprite = {"ui:dungeon_endless"};
    select->Tutorial = Tutorial::instance;

    // What the endless dungeon is, before going down.
    MenuWindow* endless = ui::MakeWindow(root, "endless", 300, 250, MenuWindow::TweenType::fadeScale);
    ui::Label(endless->content, "Title", 180, 236, 250, 30, Text("UI_endless_title"), 20, kGold, true);
    ui::Label(endless->content, "Text", 180, 300, 256, 80, Text("UI_endless_info"), 15);
    ui::MakeButton(endless->content, "endless.play", 180, 392, 150, 46, Text("UI_endless_play"), "gold",
                   [select] { select->EnterDungeon(); }, 18);
    ui::FadeWithPanel(endless);
    select->endlessDungInfo = endless;
    select->fader = endless->fader;
}

}  // namespace

void BuildMenu(GameSceneParts& parts) {
    MainMenu* menu = MainMenu::instance;
    SelectDungeon* select = SelectDungeon::instance;
    if (!menu || !select || !parts.scene || !parts.controllers) {
        eng::Log::Error("menu: the scene has no main menu or dungeon selection; the menu is not built");
        return;
    }
    GameObject* controllers = parts.controllers;
    controllers->AddComponent<Localisation>();
    auto* options = controllers->AddComponent<Options>();
    menu->characterMenu = controllers->AddComponent<CharacterInfo>();
    menu->ServerMessage = controllers->AddComponent<ServerMessage>();
    menu->dailyRewardScript = controllers->AddComponent<DailyReward>();
    controllers->AddComponent<InventoryManager>();
    controllers->AddComponent<QuestsManager>();
    menu->Tutorial = Tutorial::instance;

    if (parts.areas)
        for (size_t i = 0; i < parts.areas->areas.size(); ++i)
            menu->menuAreas.push_back({static_cast<int>(i + 1), parts.areas->areas[i].get(), parts.areas->areas[i]->name});

    BuildScreen(parts, menu, options);
    BuildSelection(parts, select);
}

}  // namespace korvun
