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
#include "game/combat/DungeonMessage.h"
#include "game/combat/HitInfo.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/PauseMenu.h"
#include "game/combat/Player.h"
#include "game/core/ObjectLinks.h"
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

// Canvas layout of the display (360 x 640, y down).
constexpr float kTopBarY = 45;      // stats bar: hit points, strength, gold; level and experience below
constexpr float kTopBarH = 80;
constexpr float kStatsRowY = 27;
constexpr float kLevelRowY = 64;
constexpr float kProgressY = 91;    // floor-progress bar
constexpr float kBannerY = 120;     // floor banner
constexpr float kMessageY = 160;    // message box
constexpr float kBottomBarY = 607;  // hero, artefact slots, bag, pause
constexpr float kBottomBarH = 66;
constexpr float kSlideDuration = 0.35f;
constexpr float kNumberSize = 17;

const Color kNumberColor{1, 1, 1, 1};
const Color kHPColor = Color::Hex(0xff8a8a);
const Color kStrengthColor = Color::Hex(0xffd166);
const Color kGoldColor = Color::Hex(0xffe066);
const Color kSoftText = Color::Hex(0xd9c7f0);

StatText* MakeStat(GameObject* parent, const std::string& name, float cx, float cy, float w, Color c,
                   eng::HAlign align = eng::HAlign::Center) {
    eng::Text* t = ui::Label(parent, name, cx, cy, w, 26, "", kNumberSize, c, true, align);
    t->outline = true;
    t->wrap = false;
    auto* stat = t->gameObject()->AddComponent<StatText>();
    stat->text = t;
    stat->punchScale = 1.2f;
    return stat;
}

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
    eng::Image* top = ui::Picture(hud, "TopBgr", 180, kTopBarY, 360, kTopBarH + 14, "ui:bar", Color::Hex(0x1c1626));
    menu->topBgrImage = top->gameObject();
    menu->TopBgr = top;

    GameObject* bar = ui::Node(hud, "InGameStats", 180, kTopBarY, 360, kTopBarH);
    menu->StatsBgr.push_back(ui::Picture(bar, "StatsBgr", 150, kStatsRowY, 292, 34, "ui:bar"));
    menu->StatsBgr.push_back(ui::Picture(bar, "LevelBgr", 150, kLevelRowY, 292, 30, "ui:bar"));

    ui::Picture(bar, "HPIcon", 24, kStatsRowY, 24, 24, "emoji:❤️");
    links->HPIconsText.push_back(MakeStat(bar, "HP", 54, kStatsRowY, 38, kHPColor, eng::HAlign::Right));
    ui::Label(bar, "HPSlash", 80, kStatsRowY, 12, 26, "/", 16, kSoftText, true);
    links->HPIconsText.push_back(MakeStat(bar, "HPMax", 118, kStatsRowY, 66, kNumberColor, eng::HAlign::Left));

    menu->SteroidsIcon = ui::Picture(bar, "StrengthIcon", 166, kStatsRowY, 24, 24, "emoji:💪");
    links->strengthIconsText.push_back(MakeStat(bar, "Strength", 198, kStatsRowY, 40, kStrengthColor));

    ui::Picture(bar, "GoldIcon", 232, kStatsRowY, 24, 24, "emoji:🪙");
    links->goldIconsText.push_back(MakeStat(bar, "Gold", 268, kStatsRowY, 50, kGoldColor));

    ui::Label(bar, "LevelLabel", 28, kLevelRowY, 36, 24, Localisation::Get("UI_level_short"), 14, kSoftText, true);
    links->levelIconsText.push_back(MakeStat(bar, "Level", 56, kLevelRowY, 28, kNumberColor));
    ui::Fill(bar, "ExpBack", 180, kLevelRowY, 204, 16, Color::Hex(0x000000, 0.55f));
    links->expStatProgressBar = ui::Fill(bar, "ExpFill", 180, kLevelRowY, 204, 16, Color::Hex(0x5fb8ff));
    links->expStatProgressBar->SetFillAmount(0);
    eng::Text* exp = ui::Label(bar, "ExpText", 180, kLevelRowY, 204, 22, "", 14, kNumberColor, true);
    exp->outline = true;
    exp->wrap = false;
    links->expStatText = exp;

    // Where picked keys rest (ObjectLinks.KeyHolder sits on this spot).
    ui::Picture(bar, "KeysFrame", 322, 46, 48, 48, "ui:button_dark");
    ui::Label(bar, "KeysLabel", 322, 78, 48, 14, Localisation::Get("UI_keys"), 11, kSoftText);

    menu->inGameStats = Slider(bar, 140);
}

// The floor-progress bar, the floor banner and the message box under the stats bar.
void BuildBannerAndMessages(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    ui::Fill(hud, "FloorProgressBack", 180, kProgressY, 300, 6, Color::Hex(0x000000, 0.6f));
    menu->dungeonInfo = ui::Fill(hud, "FloorProgress", 180, kProgressY, 300, 6, Color{1, 1, 1, 1});

    // The banner moves in its anchor's space: in from the left, out to the right.
    GameObject* anchor = ui::Node(hud, "FloorBannerAnchor", 180, kBannerY, 10, 10);
    GameObject* banner = ui::Node(anchor, "FloorBanner", 180, kBannerY, 220, 38);
    eng::Image* back = ui::Picture(banner, "Back", 180, kBannerY, 220, 38, "ui:bar");
    eng::Text* label = ui::Label(banner, "Text", 180, kBannerY, 210, 32, "", 20, Color::Hex(0xffd97a), true);
    label->outline = true;
    label->wrap = false;
    auto* fade = banner->AddComponent<FadeScaleMove>();
    fade->rt = banner;
    fade->controlGO = banner;
    fade->duration = 0.3f;
    fade->scaleCurve = eng::Curve::Constant(1);
    fade->fadedImages = {back};
    fade->fadedOutlines = {label};
    menu->dungeonFloorInfo = fade;
    menu->dungeonFloorInfoText = label;
    banner->SetActive(false);

    // The message box: a window without a dimming layer, so the grid stays playable under it.
    GameObject* root = ui::Node(hud, "DungeonMessage");
    auto* window = root->AddComponent<MenuWindow>();
    window->tween = MenuWindow::TweenType::move;
    eng::Image* boxImage = ui::Picture(root, "Box", 180, kMessageY, 330, 58, "ui:panel");
    GameObject* box = boxImage->gameObject();
    window->content = box;
    window->contentImage = boxImage;
    window->onScreenPos = {box->localPosition().x, box->localPosition().y};
    auto* slide = box->AddComponent<MenuMoveTo>();
    slide->rt = box;
    slide->onScreenPos = window->onScreenPos;
    slide->offScreenPos = {window->onScreenPos.x - eng::kCanvasWidth, window->onScreenPos.y};
    slide->duration = 0.25f;
    slide->motionCurveX = eng::CurveLibrary::Get("slideIn");
    slide->motionCurveY = eng::CurveLibrary::Get("slideIn");
    window->moveScript = slide;

    auto* message = parts.controllers->AddComponent<DungeonMessage>();
    message->window = window;
    message->messageMoveScript = slide;
    message->origMessageOnPos = slide->onScreenPos;
    message->NoRewardText = ui::Label(box, "NoRewardText", 180, kMessageY, 310, 52, "", 15, Color::Hex(0xfff2d6));
    message->RewardText = ui::Label(box, "RewardText", 146, kMessageY, 236, 52, "", 15, Color::Hex(0xfff2d6));
    message->RewardImage = ui::Picture(box, "RewardImage", 286, kMessageY, 30, 30, "emoji:🪙");
    message->RewardImage->preserveAspect = true;
    message->RewardAmount = ui::Label(box, "RewardAmount", 320, kMessageY, 44, 26, "", 16, kGoldColor, true);
    message->RewardAmount->outline = true;
    message->RewardAmount->wrap = false;
    for (eng::Graphic* g : {static_cast<eng::Graphic*>(message->RewardText), static_cast<eng::Graphic*>(message->RewardImage),
                            static_cast<eng::Graphic*>(message->RewardAmount)})
        g->gameObject()->SetActive(false);
    parts.links->dungeonMessage = message;
}

// Bottom bar: the hero, four artefact slot frames, the bag and the pause button.
void BuildBottomBar(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    GameObject* bar = ui::Node(hud, "GameInfoPanel", 180, kBottomBarY, 360, kBottomBarH);
    menu->BottomBgr = ui::Picture(bar, "BottomBgr", 180, kBottomBarY, 360, kBottomBarH, "ui:bar");
    menu->characterIcon = ui::Node(bar, "HeroSpot", 36, kBottomBarY - 2, 56, 56);
    for (int i = 0; i < 4; ++i) {
        const float x = 92 + 50.0f * static_cast<float>(i);
        ui::Picture(bar, "ArtefactSlot" + std::to_string(i + 1), x, kBottomBarY, 44, 44, "ui:button_dark");
    }
    eng::Image* bag = ui::Picture(bar, "Bag", 290, kBottomBarY, 40, 40, "emoji:🎒");
    bag->preserveAspect = true;
    parts.links->inventoryIcon = bag->gameObject();
    GameObject* warning = ui::Picture(bar, "QuestsWarning", 306, kBottomBarY - 18, 18, 18, "emoji:❗")->gameObject();
    warning->SetActive(false);
    parts.links->questsWarning = warning;
    menu->questsInGame = ui::Node(hud, "QuestsInGame", 180, kBottomBarY - 52, 360, 30);

    eng::Button* pause = ui::MakeButton(bar, "hud.pause", 336, kBottomBarY, 44, 44, "II", "dark",
                                        [] { if (PauseMenu::instance) PauseMenu::instance->Show(0); }, 18);
    menu->backButton = pause;
    menu->gameInfoPanel = Slider(bar, -120);
}

void BuildPauseWindows(GameSceneParts& parts) {
    auto* pauseMenu = parts.controllers->AddComponent<PauseMenu>();
    GameObject* root = parts.scene->CreateRoot("HudWindows");
    root->sortOrder = 16;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    ui::WindowOptions pauseOptions;
    pauseOptions.onClose = [pauseMenu] { pauseMenu->Hide(); };
    MenuWindow* pause = ui::MakeWindow(root, "pause", 280, 250, MenuWindow::TweenType::fadeScale, pauseOptions);
    ui::Label(pause->content, "Title", 180, 240, 240, 34, Localisation::Get("UI_paused"), 24, Color::Hex(0xffd97a), true);
    ui::MakeButton(pause->content, "pause.resume", 180, 306, 200, 48, Localisation::Get("UI_resume"), "gold",
                   [pauseMenu] { pauseMenu->Hide(); }, 18);
    ui::MakeButton(pause->content, "pause.leave", 180, 370, 200, 48, Localisation::Get("UI_leave_dungeon"), "red",
                   [pauseMenu] { pauseMenu->PauseGameButton(); }, 16);
    ui::FadeWithPanel(pause);
    pauseMenu->menuWindow = pause;

    ui::WindowOptions leaveOptions;
    leaveOptions.onClose = [pauseMenu] { pauseMenu->LeaveDungeonNo(); };
    MenuWindow* leave = ui::MakeWindow(root, "leave", 300, 230, MenuWindow::TweenType::fadeScale, leaveOptions);
    ui::Label(leave->content, "Text", 180, 290, 250, 80, Localisation::Get("UI_leave_question"), 16);
    ui::MakeButton(leave->content, "leave.no", 112, 374, 116, 48, Localisation::Get("UI_no"), "dark",
                   [pauseMenu] { pauseMenu->LeaveDungeonNo(); }, 18);
    ui::MakeButton(leave->content, "leave.yes", 248, 374, 116, 48, Localisation::Get("UI_yes"), "red",
                   [pauseMenu] { pauseMenu->LeaveDungeonYes(); }, 18);
    ui::FadeWithPanel(leave);
    pauseMenu->leaveDungeonWindow = leave;
}

// The hero in the dungeon: the figures, the numbers over them, the boost marks, the low-health
// flash and the shaking view.
void BuildHero(GameSceneParts& parts, InGameMenu* menu) {
    GameObject* hud = parts.hud;
    Player* player = Player::instance;
    GameObject* spot = menu->characterIcon;
    player->playerRT = spot;
    // One figure per hero, a body with a weapon; the selected one stands on the spot.
    struct Look {
        const char* body;
        const char* weapon;
    };
    const std::array<Look, 4> looks{{{"emoji:🤺", "emoji:🗡️"}, {"emoji:🧝", "emoji:🏹"}, {"emoji:🧙", "emoji:🪄"}, {"emoji:🥷", "emoji:🔪"}}};
    player->playerCharacters.clear();
    for (size_t i = 0; i < looks.size(); ++i) {
        GameObject* figure = spot->parent()->AddChild("Hero" + std::to_string(i + 1));
        figure->SetSize({1, 1});  // scaled up to its place by the hero (Player.RefreshImages)
        figure->SetLocalPosition(spot->localPosition());
        auto* body = figure->AddComponent<eng::CharacterBody>();
        body->SetLayer(eng::CharacterBody::Layer::body, {looks[i].body});
        body->SetLayer(eng::CharacterBody::Layer::weapon, {looks[i].weapon});
        figure->SetActive(false);
        player->playerCharacters.push_back(figure);
    }

    // Numbers over the hero: a floating label that rises from above the figure.
    player->hitInfoRT = ui::Node(hud, "HeroHitAnchor", 48, 566, 10, 10);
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
    heroHitFade->moveCurveY.keys = {{0, 0, -30, -30}, {1, -30, -30, -30}};  // rises by 30 canvas units
    heroHitFade->fadedTexts = {heroHitText};
    player->hitInfo = heroHit->AddComponent<HitInfo>();
    player->hitInfo->rt = heroHit;
    player->hitInfo->hitFadeMoveScript = heroHitFade;
    player->hitInfo->hitFadeMoveText = heroHitText;
    heroHit->SetActive(false);

    // Boost marks above the hero.
    player->ShieldIcon = ui::Picture(hud, "ShieldIcon", 16, 556, 22, 22, "emoji:🛡️");
    player->ShieldText = ui::Label(hud, "ShieldText", 34, 556, 24, 18, "", 14, Color{1, 1, 1, 1}, true);
    player->RageIcon = ui::Picture(hud, "RageIcon", 56, 556, 22, 22, "emoji:💢");
    player->InvincibleIcon = ui::Picture(hud, "InvincibleIcon", 80, 556, 22, 22, "emoji:✨");
    player->InvincibleText = ui::Label(hud, "InvincibleText", 100, 556, 28, 18, "", 14, Color{1, 1, 1, 1}, true);
    for (eng::Text* t : {player->ShieldText, player->InvincibleText}) t->outline = true;
    for (GameObject* o : {player->ShieldIcon->gameObject(), player->ShieldText->gameObject(), player->RageIcon->gameObject(),
                          player->InvincibleIcon->gameObject(), player->InvincibleText->gameObject()})
        o->SetActive(false);

    // Red flash over the dungeon view when health is low; it turns, so it is larger than the view.
    GameObject* flashRoot = ui::Node(parts.dungeon, "CriticalLowHP", 180, parts.viewCentreY, 760, 760);
    flashRoot->sortOrder = 8;
    eng::Image* flashImage = ui::Fill(flashRoot, "Red", 180, parts.viewCentreY, 760, 760, Color::Hex(0xff0000, 0));
    auto* flash = flashRoot->AddComponent<TweenColor>();
    flash->duration = 0.35f;
    flash->startColor = Color::Hex(0xff0000, 0);
    flash->endColor = Color::Hex(0xff0000, 0.45f);
    flash->coloredImages = {flashImage};
    player->criticalLowHP = flash;
    player->criticalLowHPRT = flashRoot;
    flashRoot->SetActive(false);
    // The view shakes when the hero is hurt.
    auto* shake = parts.view->AddComponent<TransformShake>();
    shake->time = 0.25f;
    shake->strength = 6;
    player->cameraShake = shake;
}

}  // namespace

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
