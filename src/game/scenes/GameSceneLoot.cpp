#include <cmath>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Curve.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/anim/Animation.h"
#include "game/anim/FadeMove.h"
#include "game/anim/FadeScale.h"
#include "game/anim/FadeScaleMove.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/economy/TreasureManager.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

namespace {

constexpr int kPickIcons = 10;
// Canvas units per second: a flight from the middle of the view to the top bar takes about 0.4 s.
constexpr float kPickIconSpeed = 750;
constexpr float kChestY = 432;  // canvas y where the chest rests; even opened (x 1.32) it leaves the screen centre to chest.tap

// The chest's tap clip: a short squash and bounce of the chest while the clip plays.
class ChestPunch : public eng::Component {
public:
    Animation* clip = nullptr;
    GameObject* target = nullptr;
    float duration = 0.28f;

protected:
    void Update() override {
        if (!clip || !target || !clip->playing) return;
        clip->time += eng::Time::deltaTime;
        const float t = clip->time / duration;
        if (t >= 1) {
            clip->playing = false;
            target->SetLocalScale({1, 1, 1});
            return;
        }
        // Squash down, overshoot, settle.
        const float k = std::sin(t * 3.14159265f * 2) * (1 - t) * 0.16f;
        target->SetLocalScale({1 + k, 1 - k, 1});
    }
};

eng::ParticleSystem* Effect(GameObject* parent, const std::string& name, float cx, float cy) {
    GameObject* o = ui::Node(parent, name, {.centre = {cx, cy}, .size = {10, 10}});
    return o->AddComponent<eng::ParticleSystem>();
}

ParticleController* Controller(eng::ParticleSystem* ps) {
    auto* c = ps->gameObject()->AddComponent<ParticleController>();
    c->ps = ps;
    return c;
}

// A burst of sparkles with a golden tint: rewards arriving, the chest's contents.
ParticleController* SparkleBurst(GameObject* parent, const std::string& name, int count, float speed, float size) {
    eng::ParticleSystem* ps = Effect(parent, name, 180, 320);
    ps->duration = 0.1f;
    ps->burstCount = count;
    ps->rateOverTime = 0;
    ps->startLifetime = {0.5f, 0.9f};
    ps->startSpeed = {speed * 0.4f, speed};
    ps->startSize = {size * 0.5f, size};
    ps->angularVelocity = {-180, 180};
    ps->startColorMin = palette::sparkle;
    ps->startColorMax = palette::white;
    ps->gravity = {0, -160};
    ps->drag = 1.5f;
    ps->sizeOverLifetime = eng::Curve::Constant(1);
    ps->colorOverLifetimeEnd = palette::whiteClear;
    ps->picture = "art:sparkles";
    return Controller(ps);
}

// The flying pick icons: a spinning picture with a short trail of sparks.
void BuildPickIcons(GameSceneParts& parts, RewardsManager* rewards) {
    GameObject* layer = parts.scene->CreateRoot("PickIcons");
    layer->sortOrder = 12;  // over the dungeon view and the display, under the dungeon's windows
    layer->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    for (int i = 0; i < kPickIcons; ++i) {
        GameObject* obj = ui::Node(layer, "PickIcon" + std::to_string(i), {.centre = {180, 320}, .size = {30, 30}});
        eng::ParticleSystem* trail = obj->AddComponent<eng::ParticleSystem>();
        trail->worldSpace = true;
        trail->duration = 0.45f;
        trail->burstCount = 0;
        trail->rateOverTime = 40;
        trail->startLifetime = {0.2f, 0.35f};
        trail->startSpeed = {0, 12};
        trail->startSize = {3, 6};
        trail->startColorMin = palette::rewardText;
        trail->startColorMax = palette::coinTrail;
        trail->colorOverLifetimeEnd = palette::whiteClear;
        trail->maxParticles = 40;
        GameObject* pic = ui::Node(obj, "Icon", {.centre = {180, 320}, .size = {30, 30}});
        auto* image = pic->AddComponent<eng::Image>();
        image->preserveAspect = true;
        auto* move = obj->AddComponent<MoveTowardsObject>();
        move->movedTransform = pic;
        move->sprite = image;
        move->effectPS = trail;
        rewards->pickTreasureIcons.push_back(move);
    }
    rewards->ItemMoveSpeed = kPickIconSpeed;
    rewards->FadeEffect = false;

    // Green sparkles rising over the hero's picture in the bottom bar.
    eng::ParticleSystem* heal = Effect(layer, "HealPS", 40, 600);
    heal->duration = 0.5f;
    heal->burstCount = 10;
    heal->rateOverTime = 16;
    heal->startLifetime = {0.6f, 1.0f};
    heal->startSpeed = {20, 50};
    heal->startSize = {8, 14};
    heal->direction = 90;
    heal->spread = 70;
    heal->shapeRadius = 16;
    heal->startColorMin = palette::heal;
    heal->startColorMax = palette::healLight;
    heal->colorOverLifetimeEnd = palette::whiteClear;
    heal->picture = "art:green-heart";
    rewards->HealPS = Controller(heal);
}

// Crate splinters and the dust of a tile coming to light, over the dungeon view.
void BuildTileEffects(GameSceneParts& parts) {
    ParticlesManager* pm = ParticlesManager::instance;
    if (!pm) pm = parts.controllers->AddComponent<ParticlesManager>();
    GameObject* layer = ui::Node(parts.dungeon, "TileEffects", {.centre = {180, 320}, .size = {360, 640}});
    layer->sortOrder = 7;
    if (pm->crateDestroyPS.empty())
        for (int i = 0; i < 3; ++i) {
            eng::ParticleSystem* ps = Effect(layer, "CrateDestroy" + std::to_string(i), 180, 320);
            ps->duration = 0.1f;
            ps->burstCount = 14;
            ps->rateOverTime = 0;
            ps->startLifetime = {0.45f, 0.8f};
            ps->startSpeed = {60, 150};
            ps->startSize = {4, 9};
            ps->startRotation = {0, 360};
            ps->angularVelocity = {-360, 360};
            ps->shapeRadius = 10;
            ps->startColorMin = palette::woodDark;
            ps->startColorMax = palette::woodLight;
            ps->gravity = {0, -420};
            ps->colorOverLifetimeEnd = palette::whiteClear;
            pm->crateDestroyPS.push_back(Controller(ps));
        }
    // Several at once: one reveal makes a whole ring of neighbours reachable.
    if (pm->locationEnablePS.empty())
        for (int i = 0; i < 6; ++i) {
            eng::ParticleSystem* ps = Effect(layer, "LocationEnable" + std::to_string(i), 180, 320);
            ps->duration = 0.1f;
            ps->burstCount = 8;
            ps->rateOverTime = 0;
            ps->startLifetime = {0.35f, 0.6f};
            ps->startSpeed = {10, 35};
            ps->startSize = {3, 6};
            ps->direction = 90;
            ps->spread = 160;
            ps->shapeRadius = 18;
            ps->startColorMin = palette::dust.WithAlpha(0.7f);
            ps->startColorMax = palette::dustLight.WithAlpha(0.9f);
            ps->colorOverLifetimeEnd = palette::whiteClear;
            pm->locationEnablePS.push_back(Controller(ps));
        }
}

// The chest opening screen: a dimmed screen, the chest flying in from its tile, and each reward
// rising out of it with a burst of sparkles.
void BuildChestScreen(GameSceneParts& parts, TreasureManager* tm) {
    GameObject* root = parts.scene->CreateRoot("ChestScreen");
    root->sortOrder = 25;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions options;
    options.closeButton = false;
    MenuWindow* window =
        ui::MakeWindow(root, "chest", {.size = {360, 640}, .tween = MenuWindow::TweenType::none}, options);
    if (window->contentImage) window->contentImage->SetEnabled(false);
    tm->chestPickingWindow = window;
    // Everything lives on the dimming layer, so it comes and goes with the window.
    GameObject* stage = window->fader;
    if (auto* dim = stage->GetComponent<eng::Image>()) dim->SetColor(palette::spotlightShade.WithAlpha(0.82f));

    // Behind everything else on the screen: a tap anywhere advances the chest.
    GameObject* tapAll = ui::Node(stage, "chest.tap", {.centre = {180, 320}, .size = {360, 640}});
    auto* tapAllButton = tapAll->AddComponent<eng::Button>();
    tapAllButton->id = "chest.tap";
    tapAllButton->onClick = [tm] { tm->TapOpenedChest(); };
    tm->allScreenButton = tapAllButton;

    // The chest, resting at local (0, 0) of its anchor.
    GameObject* anchor = ui::Node(stage, "ChestAnchor", {.centre = {180, kChestY}, .size = {10, 10}});
    GameObject* chest = ui::Node(anchor, "Chest", {.centre = {180, kChestY}, .size = {200, 200}});
    tm->chestRT = chest;
    ui::Picture(chest, "Glow", {.centre = {180, kChestY}, .size = {300, 300}, .sprite = "ui:glow"});
    GameObject* punch = ui::Node(chest, "Punch", {.centre = {180, kChestY}, .size = {160, 160}});
    GameObject* picture = ui::Node(punch, "chest.chest", {.centre = {180, kChestY}, .size = {150, 150}});
    tm->chestPickingImageRT = picture;
    tm->chestPickingImage = picture->AddComponent<eng::Image>();
    tm->chestPickingImage->preserveAspect = true;
    auto* chestButton = picture->AddComponent<eng::Button>();
    chestButton->id = "chest.chest";
    chestButton->onClick = [tm] { tm->TapOpenedChest(); };
    tm->chestPickingButton = chestButton;
    tm->chestTapAnim = picture->AddComponent<Animation>();
    tm->chestTapAnim->clip = "chestTap";
    auto* punchFx = chest->AddComponent<ChestPunch>();
    punchFx->clip = tm->chestTapAnim;
    punchFx->target = punch;

    auto* bringIn = chest->AddComponent<FadeScaleMove>();
    bringIn->rt = chest;
    bringIn->controlGO = chest;
    bringIn->duration = 0.45f;
    bringIn->scaleCurve = eng::CurveLibrary::Get("windowPop");
    bringIn->fadedImages = {tm->chestPickingImage};
    tm->chestPickingEffect = bringIn;
    chest->SetActive(false);

    // The reward panel rises out of the chest to (0, 150) above it.
    GameObject* content = ui::Node(anchor, "ChestContent", {.centre = {180, kChestY}, .size = {170, 150}});
    ui::Picture(content, "Back", {.centre = {180, kChestY}, .size = {170, 150}, .sprite = "ui:panel"});
    eng::Image* glow =
        ui::Picture(content, "Glow", {.centre = {180, kChestY - 18}, .size = {150, 150}, .sprite = "ui:glow"});
    tm->rewardImage =
        ui::Picture(content, "RewardImage", {.centre = {180, kChestY - 20}, .size = {84, 84}, .sprite = ""});
    tm->rewardImage->preserveAspect = true;
    GameObject* amountRoot = ui::Node(content, "Amount", {.centre = {180, kChestY + 44}, .size = {160, 44}});
    tm->treasureAmountText = ui::Label(
        amountRoot, "AmountText",
        {.centre = {180, kChestY + 44}, .size = {160, 44}, .fontSize = 32, .color = palette::rewardText, .bold = true});
    tm->treasureAmountText->outline = true;
    tm->treasureAmountText->wrap = false;
    // What the card gives, named along its top edge.
    tm->rewardNameText = ui::Label(content, "RewardName",
                                   {.centre = {180, kChestY - 62},
                                    .size = {164, 20},
                                    .fontSize = 15,
                                    .color = palette::itemNameText,
                                    .bold = true,
                                    .outline = true});
    tm->rewardNameText->wrap = false;
    auto* amountFade = amountRoot->AddComponent<FadeMove>();
    amountFade->rt = tm->treasureAmountText->gameObject();
    amountFade->duration = 0.35f;
    // Played backwards: it rises 14 units into place while fading in.
    amountFade->moveCurveY.keys = {{0, 0, 0, 0}, {1, -14, 0, 0}};
    amountFade->fadedOutlines = {tm->treasureAmountText};
    tm->treasureAmount = amountFade;
    auto* rise = content->AddComponent<FadeScaleMove>();
    rise->rt = content;
    rise->controlGO = content;
    rise->duration = 0.35f;
    rise->scaleCurve = eng::CurveLibrary::Get("windowPop");
    // The card's own panel stays opaque as it pops up, so the open chest never shows through it.
    rise->fadedImages = {glow, tm->rewardImage};
    rise->fadedOutlines = {tm->rewardNameText};
    tm->chestContent = rise;
    content->SetActive(false);

    tm->chestRewardPS = SparkleBurst(stage, "ChestRewardPS", 26, 220, 16);

    // The banner naming a newly found piece of equipment.
    GameObject* banner = ui::Node(stage, "NewEquipment", {.centre = {180, 118}, .size = {320, 60}});
    ui::Picture(banner, "Back", {.centre = {180, 118}, .size = {320, 60}, .sprite = "ui:bar"});
    tm->equipmentRewardText = ui::Label(
        banner, "Text",
        {.centre = {180, 118}, .size = {300, 50}, .fontSize = 22, .color = palette::rewardText, .bold = true});
    tm->equipmentRewardText->outline = true;
    auto* bannerPop = stage->AddComponent<FadeScale>();
    bannerPop->contents = banner;
    bannerPop->scaleCurve = eng::CurveLibrary::Get("windowPop");
    bannerPop->duration = 0.3f;
    bannerPop->fadedOutlines = {tm->equipmentRewardText};
    tm->equipmentRewardEffect = bannerPop;
    banner->SetActive(false);

    // Between the chest and the bottom bar, clear of both.
    tm->hintText = ui::Label(stage, "Hint",
                             {.centre = {180, 556},
                              .size = {320, 28},
                              .text = eng::Localisation::Get("UI_chest_tap_open"),
                              .fontSize = 18,
                              .color = palette::itemNameText,
                              .bold = true});
    tm->hintText->gameObject()->SetActive(false);

    if (const TreasureCatalogue* treasures = parts.areas ? parts.areas->treasures : nullptr) {
        tm->gems = treasures->gems;
        tm->materials = treasures->materials;
        tm->dailyRewardTreasure = treasures->dailyRewardTreasure;
    }
}

}  // namespace

void BuildLoot(GameSceneParts& parts) {
    if (RewardsManager::instance) BuildPickIcons(parts, RewardsManager::instance);
    BuildTileEffects(parts);
    if (TreasureManager::instance) BuildChestScreen(parts, TreasureManager::instance);
}

}  // namespace korvun
