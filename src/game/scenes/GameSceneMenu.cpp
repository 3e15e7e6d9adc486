/*
 * Builds the main menu and the dungeon selection as object trees and wires them to the controllers
 * that run them. BuildMenu is the way in: it adds the controller components first, because the
 * builders after it store widgets in their fields, then it builds the screens. Those stored
 * pointers let the controllers drive the widgets, while taps come back through small click
 * handlers. Most handlers look up a controller's instance only when tapped, so a screen may be
 * added after the button that opens it. The menu's root and its sliding parts start inactive and
 * have to be switched on by the controllers.
 */
#include <array>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Curve.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/audio/SoundManager.h"
#include "game/debug/CHEATS.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/DailyReward.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemDetail.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/QuestsManager.h"
#include "game/economy/ShopManager.h"
#include "game/online/ServerMessage.h"
#include "game/persistence/CloudSave.h"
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

// Texts are looked up once, while the menu is being built; nothing here repeats the lookup if the
// language changes later.
const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

// Canvas layout of the main menu (360 x 640, y down).
constexpr float kTopRowY = 34;
constexpr float kTitleY = 80;
// PLAY is 56 high and spans y 470 to 526. It begins exactly where the options panel ends (312 +
// 158 = 470) and stops 26 units above the button row, so moving either one can make them overlap.
constexpr float kPlayY = 498;
constexpr float kButtonsRowY = 590;
constexpr float kSlideDuration = 0.35f;

// The dungeon list: rows itemHeight apart in a clipped area of the selection window.
constexpr float kItemHeight = 120;
constexpr float kTileW = 100, kTileH = 84;
// The list covers y 136 to 576. With rows 120 apart it shows about three and two thirds of them,
// and the rest is reached by dragging.
constexpr float kListTop = 136, kListHeight = 440;

// A slide between the object's place and a place shifted by (dx, dy) canvas units.
MenuMoveTo* Slider(GameObject* obj, float dx, float dy) {
    // Takes the object's present local position as its on-screen place, so the object must be
    // placed before this call. The shift is given in canvas terms, where down is positive: dy =
    // 130 gives an off-screen y of p.y - 130, which is lower on the screen.
    auto* move = obj->AddComponent<MenuMoveTo>();
    move->rt = obj;
    const eng::Vec3 p = obj->localPosition();
    move->onScreenPos = {p.x, p.y};
    move->offScreenPos = {p.x + dx, p.y - dy};  // local y is up
    move->duration = kSlideDuration;
    move->motionCurveX = eng::CurveLibrary::Get("slideIn");
    move->motionCurveY = eng::CurveLibrary::Get("slideIn");
    // The object is not moved off screen here, only hidden. It stays at its on-screen place until
    // the slide is run.
    obj->SetActive(false);
    return move;
}

// A square button showing a picture, with an optional caption under it.
eng::Button* IconButton(GameObject* parent, const std::string& id, float cx, float cy, float w, float h,
                        const std::string& picture, const std::string& caption, const std::string& style,
                        std::function<void()> onClick) {
    // The ui helpers take canvas coordinates even for children, which is why the icon and caption
    // below repeat the button's own centre instead of using offsets from it.
    eng::Button* b =
        ui::MakeButton(parent, id, {.centre = {cx, cy}, .size = {w, h}, .style = style}, std::move(onClick));
    // With a caption the icon moves up to make room. In a 66 high button it covers 24 above to 6
    // below the centre, and the caption covers 9 to 27 below, within the half height of 33.
    // Without one the icon sits almost in the middle.
    const bool captioned = !caption.empty();
    ui::Picture(b->gameObject(), "Icon",
                {.centre = {cx, captioned ? cy - 9 : cy - 1}, .size = {30, 30}, .sprite = picture})
        ->preserveAspect = true;
    if (captioned) {
        eng::Text* t = ui::Label(b->gameObject(), "Caption",
                                 {.centre = {cx, cy + 18},
                                  .size = {w - 4, 18},
                                  .text = caption,
                                  .fontSize = 14,
                                  .color = palette::lightText,
                                  .bold = true});
        t->wrap = false;
    }
    return b;
}

// A value in a rounded pill with its icon: the gems and gold of the top row.
eng::Text* Purse(GameObject* parent, const std::string& name, float cx, const std::string& icon) {
    // The pill, icon and number are separate children of the parent, not a group, so hiding one
    // leaves the others. Within the 104 wide pill the icon ends 21 left of the centre and the
    // number's box starts 20 left of it, so they do not overlap.
    ui::Picture(parent, name, {.centre = {cx, kTopRowY}, .size = {104, 40}, .sprite = "ui:purse"});
    ui::Picture(parent, name + "Icon", {.centre = {cx - 34, kTopRowY}, .size = {26, 26}, .sprite = icon})
        ->preserveAspect = true;
    eng::Text* t = ui::Label(parent, name + "Text",
                             {.centre = {cx + 12, kTopRowY},
                              .size = {64, 26},
                              .text = "0",
                              .fontSize = 17,
                              .color = palette::lightText,
                              .bold = true});
    // Keeps a long amount on one line instead of breaking it inside the pill.
    t->wrap = false;
    return t;
}

// One dungeon tile; Init places and fills it.
GameObject* DungeonTile(GameObject* parent) {
    // Used as a factory: BuildSelection stores this function in the selection's template field, so
    // no tile is made while the menu is being built. Unlike the ui helpers, the code here places
    // children in local units from the tile's centre, with y up.
    GameObject* obj = parent->AddChild("DungeonTile");
    obj->SetSize({kTileW, kTileH});
    auto* item = obj->AddComponent<DungeonsListItem>();
    item->rt = obj;
    item->itemImage = obj->AddComponent<eng::Image>();
    item->itemImage->raycastTarget = true;
    item->button = obj->AddComponent<eng::Button>();  // no greying: the locked picture says it
    // The handler holds a pointer to the item on the same object as the button, so the tile needs
    // no index or lookup to know which dungeon was tapped.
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
    // The number covers local y -16 to 20 and the caption -37 to -17, so they stay apart and
    // inside the 84 high tile, whose edges are at 42 and -42.
    item->text = label("Number", 2, 36, 28);
    item->titleText = label("Caption", -27, 20, 14);
    item->titleText->SetColor(palette::lightText);
    return obj;
}

// Top row: the purse, the options button and its close button, the debug button.
void BuildMenuTopRow(GameObject* root, MainMenu* menu, Options* options) {
    // Top row: the purse, and the options button (or, while the panel is out, its close button).
    menu->gemsText = Purse(root, "Gems", 62, "art:gem-stone");
    menu->goldText = Purse(root, "Gold", 176, "art:coin");
    eng::Button* optionsButton = IconButton(root, "menu.options", 322, kTopRowY, 48, 48, "art:gear", "", "dark",
                                            [menu, options] {
                                                menu->ToggleOptionsButton(false);
                                                options->Showing();
                                            });
    // The options and close buttons share one place, so only one of them should be out at a time;
    // their handlers pass opposite values to ToggleOptionsButton. The shift of 100 takes the
    // centre from 322 to 422 and the left edge to 398, past the 360 wide canvas.
    menu->OptionsButton = Slider(optionsButton->gameObject(), 100, 0);
    eng::Button* closeButton =
        ui::MakeButton(root, "options.close",
                       {.centre = {322, kTopRowY}, .size = {48, 48}, .text = "X", .style = "red"}, [menu, options] {
                           menu->ToggleOptionsButton(true);
                           options->Hiding();
                       });
    closeButton->answersBack = true;
    menu->OptionsCloseButton = Slider(closeButton->gameObject(), 100, 0);

    // The debug button waits for the file server's word; the panel behind it for ten quick taps.
    // It sits in the top row between the purse and the options, clear of the title.
    eng::Button* cheats = IconButton(root, "menu.cheats", 264, kTopRowY, 44, 44, "art:lady-beetle", "", "dark",
                                     [] { if (CHEATS::instance) CHEATS::instance->CheatsButtonTapped(); });
    // The whole object is handed over, not just the button, so that it can be switched on later.
    // At 44 wide it covers x 242 to 286, leaving 14 units to the gold pill and 12 to the options
    // button.
    menu->CheatsButton = cheats->gameObject();
    menu->CheatsButton->SetActive(false);
}

// The title, the place of the hero panel (filled by BuildHeroPanel), and PLAY.
void BuildMenuHero(GameObject* root, MainMenu* menu) {
    GameObject* title = ui::Node(root, "Title", {.centre = {180, kTitleY}, .size = {360, 40}});
    ui::Label(title, "TitleText",
              {.centre = {180, kTitleY},
               .size = {340, 38},
               .text = Text("UI_title"),
               .fontSize = 28,
               .color = palette::title,
               .bold = true});
    // The wrapper node is stored rather than the label, so hiding or moving it takes the text
    // along.
    menu->titleScreen = title;

    // Before the menu buttons and the options panel, so both draw over the hero.
    GameObject* hero = ui::Node(root, "Hero", {.centre = {180, 320}, .size = {360, 640}});
    // BuildMenu adds the CharacterInfo before it builds this screen. In the other order this check
    // would skip the hand-over, and the hero panel would have no root to be built under.
    if (menu->characterMenu) menu->characterMenu->root = hero;

    eng::Button* play = ui::MakeButton(
        root, "menu.play",
        {.centre = {180, kPlayY}, .size = {200, 56}, .text = Text("UI_play"), .style = "gold", .fontSize = 24},
        [] { SelectDungeon::instance->Show(); });
    menu->playButton = play->gameObject();
    if (menu->characterMenu) menu->characterMenu->goButton = play;
}

void BuildMenuButtons(GameObject* root, MainMenu* menu) {
    // The row of menu buttons; their screens come with the inventory, shop, quests and chest.
    GameObject* row = ui::Node(root, "MenuButtons", {.centre = {180, kButtonsRowY}, .size = {360, 76}});
    struct Entry {
        const char* id;
        const char* icon;
        const char* caption;
        std::function<void()> onClick;
    };
    // Captions are kept as localisation keys and translated in the loop below. Each handler tests
    // the instance at the moment of the tap, so a tap does nothing while its screen's controller
    // is absent; the shop's controller, for one, is not among those BuildMenu adds itself.
    const std::array<Entry, 4> entries{{
        {"menu.bag", "art:backpack", "UI_menu_bag", [] { if (InventoryManager::instance) InventoryManager::instance->ShowInventory(); }},
        {"menu.shop", "art:shopping-cart", "UI_menu_shop", [] { if (ShopManager::instance) ShopManager::instance->Show(); }},
        {"menu.quests", "art:scroll", "UI_menu_quests", [] { if (QuestsManager::instance) QuestsManager::instance->Show(); }},
        {"menu.chest", "art:wrapped-present", "UI_menu_chest", [] { if (DailyReward::instance) DailyReward::instance->Show(); }},
    }};
    // Centres fall at x 48, 136, 224 and 312. With buttons 80 wide this leaves gaps of 8 between
    // them and margins of 8 at both canvas edges; a fifth entry would land at 400, off the canvas.
    for (size_t i = 0; i < entries.size(); ++i)
        IconButton(row, entries[i].id, 48 + 88 * static_cast<float>(i), kButtonsRowY, 80, 66, entries[i].icon,
                   Text(entries[i].caption), "dark", entries[i].onClick);
    // The row slides as one piece: its centre goes from 590 to 720 and its top to 682, below the
    // 640 high canvas.
    menu->MenuButtons = Slider(row, 0, 130);
}

// Builds the panel with its two sound switches, the language line and the cloud save button. The
// switches belong to Options, while their icons go to the SoundManager if there is one.
void BuildOptionsPanel(GameObject* root, MainMenu* menu, Options* options) {
    // The options panel slides in from the right.
    GameObject* panel =
        ui::Picture(root, "OptionsPanel", {.centre = {180, 312}, .size = {324, 316}, .sprite = "ui:panel"})
            ->gameObject();
    panel->GetComponent<eng::Image>()->raycastTarget = true;  // the hero panel beneath takes no taps
    ui::Label(panel, "Title",
              {.centre = {180, 182},
               .size = {280, 32},
               .text = Text("UI_options"),
               .fontSize = 22,
               .color = palette::title,
               .bold = true});
    SoundManager* sm = SoundManager::instance;
    // Builds one row and gives back two things: the toggle as the result and the icon through the
    // reference parameter, since they go to different owners.
    auto switchRow = [&](const char* id, float y, const char* caption, const eng::Sprite& onPicture, eng::Image*& icon,
                         std::function<void()> changed) {
        icon = ui::Picture(panel, std::string(id) + ".icon",
                           {.centre = {70, y}, .size = {34, 34}, .sprite = onPicture.name});
        icon->preserveAspect = true;
        ui::Label(panel, std::string(id) + ".label",
                  {.centre = {170, y},
                   .size = {140, 28},
                   .text = Text(caption),
                   .fontSize = 17,
                   .color = palette::lightText,
                   .align = eng::HAlign::Left});
        GameObject* track =
            ui::Picture(panel, id, {.centre = {276, y}, .size = {68, 40}, .sprite = "ui:switch_track"})->gameObject();
        auto* toggle = track->AddComponent<eng::Toggle>();
        toggle->id = id;
        // The checkmark has the track's place and size, so the "on" picture covers the track
        // exactly when it is shown.
        toggle->checkmark = ui::Picture(track, "On", {.centre = {276, y}, .size = {68, 40}, .sprite = "ui:switch_on"});
        // The new value is dropped on purpose of the signature: the handlers take no argument, so
        // Options has to work out the resulting state itself.
        toggle->onValueChanged = [changed = std::move(changed)](bool) { changed(); };
        return toggle;
    };
    eng::Image* soundsIcon = nullptr;
    eng::Image* musicIcon = nullptr;
    // Without a SoundManager the row still gets a picture, from the fallback sprite named here.
    options->soundsToggle = switchRow("options.sounds", 244, "UI_sound_effects", sm ? sm->soundsOnImage : eng::Sprite{"art:speaker"},
                                      soundsIcon, [options] { options->ToggleSounds(); });
    options->musicToggle = switchRow("options.music", 300, "UI_music", sm ? sm->musicOnImage : eng::Sprite{"art:musical-note"},
                                     musicIcon, [options] { options->ToggleMusic(); });
    if (sm) {
        sm->soundsIcon = soundsIcon;
        sm->musicIcon = musicIcon;
    }
    // Only English is offered today; the line names the language in use.
    ui::Picture(panel, "LanguageIcon", {.centre = {70, 356}, .size = {30, 30}, .sprite = "art:globe"})->preserveAspect =
        true;
    ui::Label(panel, "LanguageLabel",
              {.centre = {170, 356},
               .size = {140, 28},
               .text = Text("UI_language"),
               .fontSize = 17,
               .color = palette::lightText,
               .align = eng::HAlign::Left});
    ui::Label(panel, "LanguageValue",
              {.centre = {276, 356},
               .size = {96, 28},
               .text = eng::Localisation::language(),
               .fontSize = 16,
               .color = palette::title,
               .bold = true});
    // CloudSave is looked up at the tap, so the button is built whether or not cloud saving is
    // present, and without it a tap does nothing.
    ui::MakeButton(panel, "options.cloud",
                   {.centre = {180, 404}, .size = {220, 40}, .text = Text("UI_cloudsave_open"), .style = "blue",
                    .fontSize = 16},
                   [] {
                       if (CloudSave::instance) CloudSave::instance->Show();
                   });
    ui::Label(panel, "Note",
              {.centre = {180, 444},
               .size = {280, 36},
               .text = Text("UI_options_note"),
               .fontSize = 14,
               .color = palette::softText});
    // A shift of 360 takes the centre to x 540 and the left edge of the 324 wide panel to 378,
    // just outside the canvas.
    menu->Options = Slider(panel, 360, 0);
}

// The order of the calls below matters: later children draw over earlier ones, so the backdrop and
// its shade come first and the options panel last.
void BuildScreen(GameSceneParts& parts, MainMenu* menu, Options* options) {
    GameObject* root = parts.scene->CreateRoot("MainMenu");
    root->sortOrder = 5;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    menu->root = root;

    menu->areaBackdrop =
        ui::Picture(root, "Backdrop", {.centre = {180, 320}, .size = {360, 640}, .sprite = "ui:title_bg"});
    // The same object as areaBackdrop, reached once as an image to change its picture and once as
    // an object to switch or move it.
    menu->SpaceBGR = menu->areaBackdrop->gameObject();
    ui::Fill(root, "Shade", {.centre = {180, 320}, .size = {360, 640}, .color = palette::black.WithAlpha(0.25f)});

    BuildMenuTopRow(root, menu, options);
    BuildMenuHero(root, menu);
    BuildMenuButtons(root, menu);
    BuildOptionsPanel(root, menu, options);
    // Switched off only after everything is in place; the menu stays hidden until its root is
    // activated.
    root->SetActive(false);
}

// Builds two windows under one root: the dungeon list and the endless dungeon's information. The
// list is only a frame here, and its tiles are made later through the template function.
void BuildSelection(GameSceneParts& parts, SelectDungeon* select) {
    GameObject* root = parts.scene->CreateRoot("SelectDungeon");
    root->sortOrder = 12;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    MenuWindow* window =
        ui::MakeWindow(root, "select", {.size = {352, 560}, .tween = MenuWindow::TweenType::fadeScale});
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 78},
               .size = {280, 30},
               .text = Text("UI_select_dungeon"),
               .fontSize = 22,
               .color = palette::title,
               .bold = true});
    ui::Label(panel, "Hint",
              {.centre = {180, 108},
               .size = {300, 22},
               .text = Text("UI_select_dungeon_hint"),
               .fontSize = 14,
               .color = palette::softText});
    // Called before the list is added, so the title and hint are in the panel at this point but
    // the viewport and its tiles are not.
    ui::FadeWithPanel(window);
    select->menuWindow = window;

    // The clipped list: presses anywhere in it, on a tile or not, drag it.
    GameObject* viewport =
        ui::Node(panel, "List", {.centre = {180, kListTop + kListHeight * 0.5f}, .size = {340, kListHeight}});
    viewport->clipChildren = true;
    ui::Fill(viewport, "Catcher",
             {.centre = {180, kListTop + kListHeight * 0.5f}, .size = {340, kListHeight}, .color = palette::clear})
        ->raycastTarget = true;
    auto* scroller = viewport->AddComponent<DungeonScroller>();
    scroller->rt = viewport;
    // Top sits 220 units above the viewport's centre, on its upper edge. Content hangs from it, so
    // its local zero is the start of the list whatever the list's length.
    GameObject* top = viewport->AddChild("Top");
    top->SetLocalPosition({0, kListHeight * 0.5f, 0});
    GameObject* content = top->AddChild("Content");
    // Only the width is known now; the height starts at zero because there are no rows yet.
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
    MenuWindow* endless =
        ui::MakeWindow(root, "endless", {.size = {300, 250}, .tween = MenuWindow::TweenType::fadeScale});
    ui::Label(endless->content, "Title",
              {.centre = {180, 236},
               .size = {250, 30},
               .text = Text("UI_endless_title"),
               .fontSize = 20,
               .color = palette::title,
               .bold = true});
    ui::Label(endless->content, "Text",
              {.centre = {180, 300}, .size = {256, 80}, .text = Text("UI_endless_info"), .fontSize = 15});
    ui::MakeButton(
        endless->content, "endless.play",
        {.centre = {180, 392}, .size = {150, 46}, .text = Text("UI_endless_play"), .style = "gold", .fontSize = 18},
        [select] { select->EnterDungeon(); });
    ui::FadeWithPanel(endless);
    select->endlessDungInfo = endless;
    select->fader = endless->fader;
}

}  // namespace

// Meant to run once per scene, after MainMenu and SelectDungeon exist. It adds components and
// appends to the area list without clearing anything, so a second run would double them.
void BuildMenu(GameSceneParts& parts) {
    MainMenu* menu = MainMenu::instance;
    SelectDungeon* select = SelectDungeon::instance;
    // All four are needed by the code below. If one is missing, the function logs an error and
    // returns before adding anything, so no half-built menu is left behind.
    if (!menu || !select || !parts.scene || !parts.controllers) {
        eng::Log::Error("menu: the scene has no main menu or dungeon selection; the menu is not built");
        return;
    }
    GameObject* controllers = parts.controllers;
    // The component of this namespace, not the eng::Localisation that Text reads from.
    controllers->AddComponent<Localisation>();
    auto* options = controllers->AddComponent<Options>();
    menu->characterMenu = controllers->AddComponent<CharacterInfo>();
    menu->ServerMessage = controllers->AddComponent<ServerMessage>();
    menu->dailyRewardScript = controllers->AddComponent<DailyReward>();
    controllers->AddComponent<InventoryManager>();
    controllers->AddComponent<ItemDetail>();
    // Added only when there is an ObjectLinks to hold it, since that link is the one place where
    // this function stores it.
    if (ObjectLinks::instance) ObjectLinks::instance->newEquipmentFound = controllers->AddComponent<NewEquipmentFound>();
    controllers->AddComponent<QuestsManager>();
    menu->Tutorial = Tutorial::instance;

    // Areas are numbered from 1, so the entry at index 0 becomes area 1. The menu gets plain
    // pointers while the catalogue keeps its own, so the catalogue must outlive the menu. Without
    // a catalogue the list gains no entries.
    if (parts.areas)
        for (size_t i = 0; i < parts.areas->areas.size(); ++i)
            menu->menuAreas.push_back({static_cast<int>(i + 1), parts.areas->areas[i].get(), parts.areas->areas[i]->name});

    // The screen comes before BuildHeroPanel because BuildMenuHero makes the node that the hero
    // panel fills.
    BuildScreen(parts, menu, options);
    BuildSelection(parts, select);
    BuildBag(parts);
    BuildQuestsAndDaily(parts);
    BuildShop(parts);
    BuildHeroPanel(parts);
}

}  // namespace korvun
