/*
 * Builds the in-dungeon display in code: the sliding stats bar and bottom bar, the floor banner
 * and message box, the pause and leave windows, and the hero's figures and effects. The builders
 * create widgets and store pointers to them in InGameMenu, ObjectLinks, Player, PauseMenu,
 * DungeonMessage and ArtefactsManager, which hold the display's working parts from then on.
 * BuildHud runs them in a fixed order, because the hero is placed on a spot that the bottom bar
 * creates. Much of what appears only on some event is built switched off.
 */
#include <array>
#include <string>

#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Curve.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/anim/FadeMove.h"
#include "game/anim/FadeScaleMove.h"
#include "game/anim/TransformShake.h"
#include "game/anim/TweenColor.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/HitInfo.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/PauseMenu.h"
#include "game/combat/Player.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/EquipCharacter.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/StatText.h"

namespace korvun {

using eng::Color;
using eng::GameObject;
using eng::Localisation;

namespace {

// Keeps a hero figure's dresser alive as long as the figure.
class HeroDresser : public eng::Component {
public:
    // Held by value, so its address is good for as long as the figure's component exists. Player
    // keeps that address in equipCharacters.
    EquipCharacter character;
};

// Canvas layout of the display (360 x 640, y down).
constexpr float kTopBarY = 45;      // stats bar: hit points, strength, gold; level and experience below
// Centred on 45, the bar covers 5 to 85. The strip behind it is 14 higher and reaches from -2 to
// 92.
constexpr float kTopBarH = 80;
constexpr float kStatsRowY = 27;
constexpr float kLevelRowY = 64;
constexpr float kProgressY = 91;    // floor-progress bar
constexpr float kBannerY = 120;     // floor banner
constexpr float kMessageY = 160;    // message box
// With a height of 66 the bar covers 574 to 640 and so ends exactly at the bottom of the canvas.
constexpr float kBottomBarY = 607;  // hero, artefact slots, bag, pause
constexpr float kBottomBarH = 66;
// For the two bars that Slider moves; the message box sets its own shorter time.
constexpr float kSlideDuration = 0.35f;
constexpr float kNumberSize = 17;

// Makes a text and puts a StatText on the same object, pointing at that text. The result goes into
// the ObjectLinks lists, through which the number can be changed later. It starts with no text of
// its own.
StatText* MakeStat(GameObject* parent, const std::string& name, float cx, float cy, float w, Color c,
                   eng::HAlign align = eng::HAlign::Center) {
    eng::Text* t = ui::Label(
        parent, name,
        {.centre = {cx, cy}, .size = {w, 26}, .fontSize = kNumberSize, .color = c, .bold = true, .align = align});
    t->outline = true;
    t->wrap = false;
    auto* stat = t->gameObject()->AddComponent<StatText>();
    stat->text = t;
    stat->punchScale = 1.2f;
    return stat;
}

// Gives a panel its two resting places. The current position is taken as the on-screen one, so
// call it when the panel already stands where it belongs. A positive offsetY hides the panel
// upwards, a negative one downwards.
MenuMoveTo* Slider(GameObject* panel, float offsetY) {
    auto* move = panel->AddComponent<MenuMoveTo>();
    move->rt = panel;
    const eng::Vec3 p = panel->localPosition();
    move->onScreenPos = {p.x, p.y};
    move->offScreenPos = {p.x, p.y + offsetY};  // world y is up
    move->duration = kSlideDuration;
    move->motionCurveX = eng::CurveLibrary::Get("slideIn");
    move->motionCurveY = eng::CurveLibrary::Get("slideIn");
    return move;
}

// Stats bar: two rows in one sliding panel.
void BuildStatsBar(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    ObjectLinks* links = parts.links;
    // The top strip behind the bar; it stays put while the bar slides.
    eng::Image* top = ui::Picture(
        hud, "TopBgr",
        {.centre = {180, kTopBarY}, .size = {360, kTopBarH + 14}, .sprite = "ui:bar_top"});
    top->reachWindowEdges = true;
    menu->topBgrImage = top->gameObject();
    menu->TopBgr = top;

    GameObject* bar = ui::Node(hud, "InGameStats", {.centre = {180, kTopBarY}, .size = {360, kTopBarH}});
    // The first entry backs the hit-point row, the second the level row.
    menu->StatsBgr.push_back(
        ui::Picture(bar, "StatsBgr", {.centre = {150, kStatsRowY}, .size = {292, 34}, .sprite = "ui:bar"}));
    menu->StatsBgr.push_back(
        ui::Picture(bar, "LevelBgr", {.centre = {150, kLevelRowY}, .size = {292, 30}, .sprite = "ui:bar"}));

    ui::Picture(bar, "HPIcon", {.centre = {24, kStatsRowY}, .size = {24, 24}, .sprite = "art:heart"});
    // The order in this list matters: current hit points go in first and the maximum second. The
    // first is aligned right and the second left, so both hug the slash between them whatever
    // their number of digits.
    links->HPIconsText.push_back(MakeStat(bar, "HP", 54, kStatsRowY, 38, palette::hpText, eng::HAlign::Right));
    ui::Label(bar, "HPSlash",
              {.centre = {80, kStatsRowY},
               .size = {12, 26},
               .text = "/",
               .fontSize = 16,
               .color = palette::softText,
               .bold = true});
    links->HPIconsText.push_back(MakeStat(bar, "HPMax", 118, kStatsRowY, 66, palette::white, eng::HAlign::Left));

    menu->SteroidsIcon =
        ui::Picture(bar, "StrengthIcon", {.centre = {166, kStatsRowY}, .size = {24, 24}, .sprite = "art:biceps"});
    links->strengthIconsText.push_back(MakeStat(bar, "Strength", 198, kStatsRowY, 40, palette::strengthText));

    ui::Picture(bar, "GoldIcon", {.centre = {232, kStatsRowY}, .size = {24, 24}, .sprite = "art:coin"});
    links->goldIconsText.push_back(MakeStat(bar, "Gold", 268, kStatsRowY, 50, palette::goldText));

    ui::Label(bar, "LevelLabel",
              {.centre = {28, kLevelRowY},
               .size = {36, 24},
               .text = Localisation::Get("UI_level_short"),
               .fontSize = 14,
               .color = palette::softText,
               .bold = true});
    links->levelIconsText.push_back(MakeStat(bar, "Level", 56, kLevelRowY, 28, palette::white));
    ui::Fill(bar, "ExpBack",
             {.centre = {180, kLevelRowY}, .size = {204, 16}, .color = palette::black.WithAlpha(0.55f)});
    // Same place and size as the dark ExpBack made just before it, so the unfilled part shows the
    // dark bar. It starts at 0.
    links->expStatProgressBar =
        ui::Fill(bar, "ExpFill", {.centre = {180, kLevelRowY}, .size = {204, 16}, .color = palette::experienceBar});
    links->expStatProgressBar->SetFillAmount(0);
    eng::Text* exp = ui::Label(
        bar, "ExpText",
        {.centre = {180, kLevelRowY}, .size = {204, 22}, .fontSize = 14, .color = palette::white, .bold = true});
    exp->outline = true;
    exp->wrap = false;
    links->expStatText = exp;

    // Where picked keys rest (ObjectLinks.KeyHolder sits on this spot).
    ui::Picture(bar, "KeysFrame", {.centre = {322, 46}, .size = {48, 48}, .sprite = "ui:button_dark"});
    ui::Label(bar, "KeysLabel",
              {.centre = {322, 78},
               .size = {48, 14},
               .text = Localisation::Get("UI_keys"),
               .fontSize = 11,
               .color = palette::softText});

    // 140 up is enough to hide the bar: its lower edge goes from 85 to -55. The strip behind it is
    // a child of the display and not of this bar, so it does not move along.
    menu->inGameStats = Slider(bar, 140);
}

// The floor-progress bar, the floor banner and the message box under the stats bar.
void BuildBannerAndMessages(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    // The bar's label on its left: which floor of the ten this is. The row's right half holds the
    // local quests.
    ui::Fill(hud, "FloorProgressBack",
             {.centre = {152, kProgressY}, .size = {92, 6}, .color = palette::black.WithAlpha(0.6f)});
    // Covers the dark back exactly. How much of it is filled is not decided here; the menu gets
    // the pointer for that.
    menu->dungeonInfo =
        ui::Fill(hud, "FloorProgress", {.centre = {152, kProgressY}, .size = {92, 6}, .color = palette::white});
    menu->dungeonInfoText = ui::Label(hud, "FloorProgressText",
                                      {.centre = {50, kProgressY},
                                       .size = {84, 16},
                                       .fontSize = 13,
                                       .color = palette::lightText,
                                       .bold = true,
                                       .outline = true});
    menu->dungeonInfoText->wrap = false;

    // The banner moves in its anchor's space: in from the left, out to the right.
    GameObject* anchor = ui::Node(hud, "FloorBannerAnchor", {.centre = {180, kBannerY}, .size = {10, 10}});
    // Wide enough for the longest floor line at a readable size; a longer one shrinks to fit.
    GameObject* banner = ui::Node(anchor, "FloorBanner", {.centre = {180, kBannerY}, .size = {320, 40}});
    // Children are given canvas coordinates, as their parents are, so back and label repeat the
    // banner's own centre.
    eng::Image* back = ui::Picture(banner, "Back", {.centre = {180, kBannerY}, .size = {320, 40}, .sprite = "ui:bar"});
    eng::Text* label = ui::Label(
        banner, "Text",
        {.centre = {180, kBannerY}, .size = {304, 34}, .fontSize = 20, .color = palette::title, .bold = true});
    label->outline = true;
    label->wrap = false;
    // The banner is both the object that moves and the one the script controls, while the anchor
    // above it stays put.
    auto* fade = banner->AddComponent<FadeScaleMove>();
    fade->rt = banner;
    fade->controlGO = banner;
    fade->duration = 0.3f;
    // A constant 1 switches off the scaling part of the script, leaving the fade and the move.
    fade->scaleCurve = eng::Curve::Constant(1);
    fade->fadedImages = {back};
    // The label goes into the list for outlined texts, as it has an outline; the back goes into
    // the list for images.
    fade->fadedOutlines = {label};
    menu->dungeonFloorInfo = fade;
    menu->dungeonFloorInfoText = label;
    // Hidden until a floor is announced.
    banner->SetActive(false);

    // The message box: a window without a dimming layer, so the grid stays playable under it.
    GameObject* root = ui::Node(hud, "DungeonMessage");
    auto* window = root->AddComponent<MenuWindow>();
    // With the move tween the window relies on moveScript, which is set further down once the
    // slide exists.
    window->tween = MenuWindow::TweenType::move;
    eng::Image* boxImage =
        ui::Picture(root, "Box", {.centre = {180, kMessageY}, .size = {330, 58}, .sprite = "ui:panel"});
    GameObject* box = boxImage->gameObject();
    window->content = box;
    window->contentImage = boxImage;
    // Read from the finished box instead of written as numbers, so moving kMessageY carries the
    // slide's end point along.
    window->onScreenPos = {box->localPosition().x, box->localPosition().y};
    auto* slide = box->AddComponent<MenuMoveTo>();
    slide->rt = box;
    slide->onScreenPos = window->onScreenPos;
    // A full canvas width to the left. The box is 330 wide around 180, so it then spans -345 to
    // -15, completely outside.
    slide->offScreenPos = {window->onScreenPos.x - eng::kCanvasWidth, window->onScreenPos.y};
    slide->duration = 0.25f;
    slide->motionCurveX = eng::CurveLibrary::Get("slideIn");
    slide->motionCurveY = eng::CurveLibrary::Get("slideIn");
    window->moveScript = slide;

    auto* message = parts.controllers->AddComponent<DungeonMessage>();
    message->window = window;
    message->messageMoveScript = slide;
    // A copy of the resting position, kept apart from the slide's own onScreenPos.
    message->origMessageOnPos = slide->onScreenPos;
    // The box carries two layouts. This text uses nearly the full width; the reward one is
    // narrower, from 28 to 264, to leave the right side for the picture and the amount.
    message->NoRewardText =
        ui::Label(box, "NoRewardText",
                  {.centre = {180, kMessageY}, .size = {310, 52}, .fontSize = 15, .color = palette::lightText});
    message->RewardText =
        ui::Label(box, "RewardText",
                  {.centre = {146, kMessageY}, .size = {236, 52}, .fontSize = 15, .color = palette::lightText});
    message->RewardImage =
        ui::Picture(box, "RewardImage", {.centre = {286, kMessageY}, .size = {30, 30}, .sprite = "art:coin"});
    message->RewardImage->preserveAspect = true;
    message->RewardAmount = ui::Label(
        box, "RewardAmount",
        {.centre = {320, kMessageY}, .size = {44, 26}, .fontSize = 16, .color = palette::goldText, .bold = true});
    message->RewardAmount->outline = true;
    message->RewardAmount->wrap = false;
    // The reward parts start hidden, so the box begins in its plain layout and the two texts do
    // not overlap.
    for (eng::Graphic* g : {static_cast<eng::Graphic*>(message->RewardText), static_cast<eng::Graphic*>(message->RewardImage),
                            static_cast<eng::Graphic*>(message->RewardAmount)})
        g->gameObject()->SetActive(false);
    // Other code reaches the message box through the links, so this comes after its fields have
    // been filled.
    parts.links->dungeonMessage = message;
}

// Bottom bar: the hero, four artefact slot frames, the bag and the pause button.
void BuildBottomBar(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    GameObject* bar = ui::Node(hud, "GameInfoPanel", {.centre = {180, kBottomBarY}, .size = {360, kBottomBarH}});
    menu->BottomBgr =
        ui::Picture(bar, "BottomBgr", {.centre = {180, kBottomBarY}, .size = {360, kBottomBarH}, .sprite = "ui:bar_bottom"});
    menu->BottomBgr->reachWindowEdges = true;
    // BuildHero reads this spot to place the figures, so the bottom bar has to be built before the
    // hero.
    menu->characterIcon = ui::Node(bar, "HeroSpot", {.centre = {36, kBottomBarY - 2}, .size = {56, 56}});
    // The slots are buttons that take a tap only while a slot-fired artefact is ready.
    for (int i = 0; i < 4; ++i) {
        // Centres at 92, 142, 192 and 242. Frames 44 wide leave gaps of 6, and the last ends at
        // 264, short of the bag at 270.
        const float x = 92 + 50.0f * static_cast<float>(i);
        // Made with an empty action, because the slot that a tap must reach is a component on this
        // very button and does not exist yet. onClick is set below.
        eng::Button* button = ui::MakeButton(bar, "hud.artefact." + std::to_string(i + 1),
                                             {.centre = {x, kBottomBarY}, .size = {44, 44}, .style = "dark"}, {});
        GameObject* frame = button->gameObject();
        auto* slot = frame->AddComponent<ArtefactSlot>();
        // Slots count from 1, in step with the button ids hud.artefact.1 to hud.artefact.4.
        slot->index = i + 1;
        slot->slotButton = button;
        button->onClick = [slot] { slot->TapArtefactInGame(); };
        // The tint has an alpha of 0, so the picture is there but cannot be seen.
        slot->emptyImage = ui::Picture(frame, "Empty", {.centre = {x, kBottomBarY}, .size = {30, 30}, .tint = {1, 1, 1, 0}});
        slot->artefactImage = ui::Picture(frame, "Artefact", {.centre = {x, kBottomBarY}, .size = {34, 34}});
        slot->artefactImage->preserveAspect = true;
        slot->artefactImage->gameObject()->SetActive(false);
        slot->artefactCoolDown = ui::Label(frame, "CoolDown", {.centre = {x + 12, kBottomBarY + 13}, .size = {26, 16}, .text = "",
                                                                .fontSize = 12, .bold = true, .outline = true});
        slot->artefactCoolDown->gameObject()->SetActive(false);
        // Starts closed to taps, since no artefact is ready when the display is built.
        button->SetInteractable(false);
        // Added in slot order, so position 0 in the player's list is the slot with index 1.
        // Without a Player the frames are still built but nobody is told of them.
        if (Player::instance) Player::instance->artefactSlots.push_back(slot);
    }
    eng::Image* bag = ui::Picture(bar, "Bag", {.centre = {290, kBottomBarY}, .size = {40, 40}, .sprite = "art:backpack"});
    bag->preserveAspect = true;
    parts.links->inventoryIcon = bag->gameObject();
    GameObject* warning =
        ui::Picture(bar, "QuestsWarning", {.centre = {306, kBottomBarY - 18}, .size = {18, 18}, .sprite = "art:exclamation-mark"})
            ->gameObject();
    warning->SetActive(false);
    parts.links->questsWarning = warning;
    menu->questsInGame = ui::Node(hud, "QuestsInGame", {.centre = {180, kBottomBarY - 52}, .size = {360, 30}});

    // The pause menu is looked up at the tap and not captured, because BuildPauseWindows creates
    // it only after this bar.
    eng::Button* pause = ui::MakeButton(
        bar, "hud.pause",
        {.centre = {336, kBottomBarY}, .size = {44, 44}, .text = "II", .style = "dark", .fontSize = 18}, [] {
            if (PauseMenu::instance) PauseMenu::instance->Show(0);
        });
    menu->backButton = pause;
    // 120 down takes the bar's upper edge from 574 to 694, below the canvas end at 640. The hero
    // figures are children of this bar and slide with it.
    menu->gameInfoPanel = Slider(bar, -120);

    // The artefacts' bolts, over the grid and the bars.
    if (ArtefactsManager* am = ArtefactsManager::instance) {
        GameObject* effects = parts.scene->CreateRoot("ArtefactEffects");
        // Lower than the 16 of the HudWindows root, so the pause and leave windows lie over the
        // bolts.
        effects->sortOrder = 12;
        effects->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
        // Pairs each effect with its colour. The effects are held by address, so the line made in
        // the loop ends up in the manager's own members and not in copies.
        const std::pair<LightningBolt*, eng::Color> bolts[] = {{&am->lightningEffect, {0.75f, 0.9f, 1, 0.95f}},
                                                               {&am->lightningEffect2, {0.75f, 0.9f, 1, 0.95f}},
                                                               {&am->lightningEffect3, {0.75f, 0.9f, 1, 0.95f}},
                                                               {&am->fireballEffect, {1, 0.55f, 0.15f, 0.95f}}};
        int n = 0;
        for (const auto& [bolt, colour] : bolts) {
            // Each effect gets a line object of its own, named Bolt1 to Bolt4, and it stays off
            // until the effect is used.
            bolt->line = ui::Fill(effects, "Bolt" + std::to_string(++n), {.size = {1, 4}, .color = colour})->gameObject();
            bolt->line->SetActive(false);
        }
        am->lokisSpell.sprite = ui::Picture(effects, "LokisSpark", {.size = {30, 30}, .sprite = "art:sparkles"})->gameObject();
        am->lokisSpell.sprite->SetActive(false);
    }
}

// Builds two windows that lead into each other: pause offers resume or leave, and leave asks once
// more before the dungeon is given up. PauseMenu is created first because the buttons and close
// actions capture it; the finished windows are handed to it afterwards.
void BuildPauseWindows(GameSceneParts& parts) {
    auto* pauseMenu = parts.controllers->AddComponent<PauseMenu>();
    GameObject* root = parts.scene->CreateRoot("HudWindows");
    root->sortOrder = 16;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    ui::WindowOptions pauseOptions;
    // Closing the window does the same as the resume button, so there is one way back into the
    // game.
    pauseOptions.onClose = [pauseMenu] { pauseMenu->Hide(); };
    MenuWindow* pause =
        ui::MakeWindow(root, "pause", {.size = {280, 250}, .tween = MenuWindow::TweenType::fadeScale}, pauseOptions);
    ui::Label(pause->content, "Title",
              {.centre = {180, 240},
               .size = {240, 34},
               .text = Localisation::Get("UI_paused"),
               .fontSize = 24,
               .color = palette::title,
               .bold = true});
    ui::MakeButton(pause->content, "pause.resume",
                   {.centre = {180, 306},
                    .size = {200, 48},
                    .text = Localisation::Get("UI_resume"),
                    .style = "gold",
                    .fontSize = 18},
                   [pauseMenu] { pauseMenu->Hide(); });
    // This does not leave the dungeon directly. It calls PauseGameButton, while LeaveDungeonYes is
    // reached from the yes button of the second window.
    ui::MakeButton(pause->content, "pause.leave",
                   {.centre = {180, 370},
                    .size = {200, 48},
                    .text = Localisation::Get("UI_leave_dungeon"),
                    .style = "red",
                    .fontSize = 16},
                   [pauseMenu] { pauseMenu->PauseGameButton(); });
    ui::FadeWithPanel(pause);
    pauseMenu->menuWindow = pause;

    ui::WindowOptions leaveOptions;
    // Closing the question counts as a no, so the dungeon is left only by an explicit yes.
    leaveOptions.onClose = [pauseMenu] { pauseMenu->LeaveDungeonNo(); };
    MenuWindow* leave =
        ui::MakeWindow(root, "leave", {.size = {300, 230}, .tween = MenuWindow::TweenType::fadeScale}, leaveOptions);
    ui::Label(
        leave->content, "Text",
        {.centre = {180, 290}, .size = {250, 80}, .text = Localisation::Get("UI_leave_question"), .fontSize = 16});
    eng::Button* stay = ui::MakeButton(
        leave->content, "leave.no",
        {.centre = {112, 374}, .size = {116, 48}, .text = Localisation::Get("UI_no"), .style = "dark", .fontSize = 18},
        [pauseMenu] { pauseMenu->LeaveDungeonNo(); });
    // Set on the no button and not on yes, in keeping with the close action above.
    stay->answersBack = true;
    ui::MakeButton(
        leave->content, "leave.yes",
        {.centre = {248, 374}, .size = {116, 48}, .text = Localisation::Get("UI_yes"), .style = "red", .fontSize = 18},
        [pauseMenu] { pauseMenu->LeaveDungeonYes(); });
    ui::FadeWithPanel(leave);
    pauseMenu->leaveDungeonWindow = leave;
}

// The hero in the dungeon: the figures, the numbers over them, the boost marks, the low-health
// flash and the shaking view.
void BuildHero(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    // Used without a check throughout this function, so the Player must exist before the display
    // is built.
    Player* player = Player::instance;
    GameObject* spot = menu->characterIcon;
    player->playerRT = spot;
    // One figure per hero, a body with a weapon; the selected one stands on the spot.
    struct Look {
        const char* body;
        const char* weapon;
    };
    // Index 0 is hero 1. The pairs are the same, in the same order, as heroLooks in the hero
    // panel, so a hero looks alike in the menu and in the dungeon; change both together.
    const std::array<Look, 4> looks{{{"art:fencer", "art:hero-sword"}, {"art:elf", "art:hero-bow"}, {"art:mage", "art:hero-wand"}, {"art:ninja", "art:hero-knife"}}};
    // Emptied before filling, so building the display again does not leave pointers to earlier
    // figures in front of the new ones.
    player->playerCharacters.clear();
    player->equipCharacters.clear();
    for (size_t i = 0; i < looks.size(); ++i) {
        // Added beside the spot, under the same parent, which is why the spot's local position can
        // be copied as it is.
        GameObject* figure = spot->parent()->AddChild("Hero" + std::to_string(i + 1));
        figure->SetSize({1, 1});  // scaled up to its place by the hero (Player.RefreshImages)
        figure->SetLocalPosition(spot->localPosition());
        auto* body = figure->AddComponent<eng::CharacterBody>();
        body->SetLayer(eng::CharacterBody::Layer::body, {looks[i].body});
        body->SetLayer(eng::CharacterBody::Layer::weapon, {looks[i].weapon});
        body->breathFor = 3;  // then still, so an idle floor redraws nothing
        // All four start hidden; none is chosen here.
        figure->SetActive(false);
        player->playerCharacters.push_back(figure);
        // Dressed in what the hero wears whenever that changes (Player.RefreshCharacters).
        EquipCharacter& dresser = figure->AddComponent<HeroDresser>()->character;
        dresser.dummy = body;
        // Filled in the same loop as playerCharacters, so one index gives both a hero's figure and
        // his dresser.
        player->equipCharacters.push_back(&dresser);
    }

    // Numbers over the hero: a floating label that rises from above the figure.
    player->hitInfoRT = ui::Node(hud, "HeroHitAnchor", {.centre = {48, 566}, .size = {10, 10}});
    // Two levels on purpose: the outer object is the one HitInfo works on, and the label inside is
    // what the fade moves. The rise is therefore relative to wherever the outer object has been
    // put.
    GameObject* heroHit = hud->AddChild("HeroHitInfo");
    heroHit->SetSize({160, 30});
    GameObject* heroHitLabel = heroHit->AddChild("Label");
    heroHitLabel->SetSize({160, 30});
    auto* heroHitText = heroHitLabel->AddComponent<eng::Text>();
    heroHitText->bold = true;
    heroHitText->outline = true;
    auto* heroHitFade = heroHit->AddComponent<FadeMove>();
    heroHitFade->rt = heroHitLabel;
    heroHitFade->controlGO = heroHit;
    heroHitFade->duration = 0.8f;
    // Value 0 at time 0 and -30 at time 1, with a slope of -30 at both ends, which gives a
    // straight line: halfway through, after 0.4 seconds, the label has risen by 15.
    heroHitFade->moveCurveY.keys = {{0, 0, -30, -30}, {1, -30, -30, -30}};  // rises by 30 canvas units
    heroHitFade->fadedTexts = {heroHitText};
    player->hitInfo = heroHit->AddComponent<HitInfo>();
    player->hitInfo->rt = heroHit;
    player->hitInfo->hitFadeMoveScript = heroHitFade;
    player->hitInfo->hitFadeMoveText = heroHitText;
    // Switched off only after both scripts have been given their parts.
    heroHit->SetActive(false);

    // Boost marks above the hero.
    player->ShieldIcon =
        ui::Picture(hud, "ShieldIcon", {.centre = {16, 556}, .size = {22, 22}, .sprite = "art:shield"});
    // Shield and invincibility have a number next to their icon; rage has an icon alone.
    player->ShieldText =
        ui::Label(hud, "ShieldText",
                  {.centre = {34, 556}, .size = {24, 18}, .fontSize = 14, .color = palette::white, .bold = true});
    player->RageIcon = ui::Picture(hud, "RageIcon", {.centre = {56, 556}, .size = {22, 22}, .sprite = "art:anger-symbol"});
    player->InvincibleIcon =
        ui::Picture(hud, "InvincibleIcon", {.centre = {80, 556}, .size = {22, 22}, .sprite = "art:sparkles"});
    player->InvincibleText =
        ui::Label(hud, "InvincibleText",
                  {.centre = {100, 556}, .size = {28, 18}, .fontSize = 14, .color = palette::white, .bold = true});
    for (eng::Text* t : {player->ShieldText, player->InvincibleText}) t->outline = true;
    // No boost is active at the start, so icons and numbers are all hidden.
    for (GameObject* o : {player->ShieldIcon->gameObject(), player->ShieldText->gameObject(), player->RageIcon->gameObject(),
                          player->InvincibleIcon->gameObject(), player->InvincibleText->gameObject()})
        o->SetActive(false);

    // Red flash over the dungeon view when health is low; it turns, so it is larger than the view.
    GameObject* flashRoot =
        ui::Node(parts.dungeon, "CriticalLowHP", {.centre = {180, parts.viewCentreY}, .size = {760, 760}});
    // Orders the flash within the dungeon view it belongs to, as it is a child of parts.dungeon
    // and not of the display.
    flashRoot->sortOrder = 8;
    // Why 760 is enough: even a full 360 x 640 canvas has a diagonal of about 734, so a square of
    // this side around its centre covers it at every angle.
    eng::Image* flashImage =
        ui::Fill(flashRoot, "Red",
                 {.centre = {180, parts.viewCentreY}, .size = {760, 760}, .color = palette::hurtFlash.WithAlpha(0)});
    // Start and end share one colour and differ in alpha, 0 to 0.45, so the flash swells without
    // changing hue and the grid stays visible through it.
    auto* flash = flashRoot->AddComponent<TweenColor>();
    flash->duration = 0.35f;
    flash->startColor = palette::hurtFlash.WithAlpha(0);
    flash->endColor = palette::hurtFlash.WithAlpha(0.45f);
    flash->coloredImages = {flashImage};
    player->criticalLowHP = flash;
    // The turning object is passed separately from the colour script, so the player can rotate it
    // while the tween runs.
    player->criticalLowHPRT = flashRoot;
    flashRoot->SetActive(false);
    // The view shakes when the hero is hurt.
    auto* shake = parts.view->AddComponent<TransformShake>();
    // A short jolt of a quarter second, set off through the player's cameraShake.
    shake->time = 0.25f;
    shake->strength = 6;
    player->cameraShake = shake;
}

}  // namespace

// Needs InGameMenu and Player to exist, and parts to have its display root, links, controllers,
// scene, dungeon and view filled in. The bottom bar must come before the hero, who stands on its
// characterIcon. The key holder is optional and is raised last, after the bars have been added, or
// they would cover the keys.
void BuildHud(GameSceneParts& parts) {
    InGameMenu* menu = InGameMenu::instance;
    menu->root = parts.hud;
    BuildStatsBar(parts, menu);
    BuildBannerAndMessages(parts, menu);
    BuildBottomBar(parts, menu);
    BuildPauseWindows(parts);
    BuildHero(parts, menu);
    // Picked keys rest on top of the stats bar.
    if (parts.links->KeyHolder) parts.links->KeyHolder->SetAsLastSibling();
}

}  // namespace korvun
