/*
 * Builds the scene's combat effects ahead of use and hands them to the objects that hold them.
 * BuildHitEffects fills one HitEffects component with a camera shake, flashes, boss glows and a
 * boss bar, then gives ParticlesManager its death bursts and each spell kind its own bursts. A
 * group is built only if the scene part or singleton it hangs on exists; otherwise its fields are
 * left untouched. Player and InGameMenu must therefore exist before the call if their parts are
 * wanted.
 */
#include "engine/gfx/Image.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/anim/TransformShake.h"
#include "game/combat/HitEffects.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Player.h"
#include "game/combat/SpellCatalogue.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/ui/Palette.h"

namespace korvun {

using eng::GameObject;

namespace {

constexpr float kBossBarY = 108;  // canvas y, under the floor-progress bar
constexpr int kFlashes = 4;
constexpr int kDeathBursts = 4;

// Grid objects are laid out in tile units around their own centre.
eng::Image* GridGlow(GameObject* parent, const std::string& name, float size, const std::string& picture) {
    GameObject* o = parent->AddChild(name);
    o->SetSize({size, size});
    auto* image = o->AddComponent<eng::Image>();
    image->SetSprite({picture});
    // Starts inactive, so the glow stays unseen until the holder of the returned image activates
    // its object.
    o->SetActive(false);
    return image;
}

// A puff of embers where a monster falls.
ParticleController* DeathBurst(GameObject* layer, int i) {
    GameObject* o = ui::Node(layer, "MonsterDeath" + std::to_string(i), {.centre = {180, 320}, .size = {10, 10}});
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.1f;
    // With no steady rate, the whole puff is this one burst: 22 particles, which fit under the cap
    // of 32.
    ps->burstCount = 22;
    ps->rateOverTime = 0;
    ps->maxParticles = 32;
    ps->startLifetime = {0.3f, 0.65f};
    ps->startSpeed = {70, 210};
    ps->startSize = {8, 20};
    ps->shapeRadius = 12;
    ps->startColorMin = palette::deathBurst;
    ps->startColorMax = palette::deathBurstLight;
    ps->gravity = {0, -180};
    ps->drag = 2.5f;
    ps->colorOverLifetimeEnd = palette::whiteClear;
    ps->picture = "ui:glow";
    auto* controller = o->AddComponent<ParticleController>();
    controller->ps = ps;
    return controller;
}

// One burst of a spell, as its catalogue entry describes it.
ParticleController* SpellBurst(GameObject* layer, const std::string& name, const Spell::Burst& b) {
    GameObject* o = ui::Node(layer, name, {.centre = {180, 320}, .size = {10, 10}});
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.1f;
    ps->burstCount = b.count;
    ps->rateOverTime = 0;
    // The cap follows the burst size, so an entry with 40 particles gets room for 48 and a single
    // burst is never cut short.
    ps->maxParticles = b.count + 8;
    ps->startLifetime = {b.lifetime.x, b.lifetime.y};
    ps->startSpeed = {b.speed.x, b.speed.y};
    ps->startSize = {b.size.x, b.size.y};
    ps->shapeRadius = 16;
    ps->startColorMin = b.color;
    ps->startColorMax = b.colorLight;
    ps->gravity = {0, b.gravity};
    ps->drag = 2.0f;
    ps->colorOverLifetimeEnd = palette::whiteClear;
    ps->picture = "ui:glow";
    auto* controller = o->AddComponent<ParticleController>();
    controller->ps = ps;
    return controller;
}

void BuildBossBar(GameObject* hud, HitEffects* fx) {
    GameObject* bar = ui::Node(hud, "BossBar", {.centre = {180, kBossBarY}, .size = {270, 20}});
    // Children are placed in canvas coordinates, not relative to the bar. The back spans x 66 to
    // 306 and the fill 70 to 302, which leaves a rim of 4 at each end; the skull spans 46 to 70
    // and so ends where the fill begins.
    ui::Picture(bar, "Back", {.centre = {186, kBossBarY}, .size = {240, 18}, .sprite = "ui:bar", .tint = palette::bossBarBack});
    fx->bossBarFill = ui::Fill(bar, "Fill", {.centre = {186, kBossBarY}, .size = {232, 12}, .color = palette::bossBar});
    ui::Picture(bar, "Skull", {.centre = {58, kBossBarY}, .size = {24, 24}, .sprite = "emoji:💀"});
    fx->bossBarText = ui::Label(bar, "Text",
                                {.centre = {186, kBossBarY},
                                 .size = {232, 18},
                                 .fontSize = 13,
                                 .color = palette::white,
                                 .bold = true,
                                 .outline = true});
    fx->bossBarText->wrap = false;
    // HitEffects gets the bar's parent node, so switching that one object shows or hides back,
    // fill, skull and text together.
    fx->bossBar = bar;
    bar->SetActive(false);
}

}  // namespace

void BuildHitEffects(GameSceneParts& parts) {
    auto* fx = parts.controllers->AddComponent<HitEffects>();
    // The player's own shake is preferred and keeps its settings. Only when there is none does the
    // view get a new one, with a time of 0.25.
    if (Player* player = Player::instance) fx->shake = player->cameraShake;
    if (!fx->shake && parts.view) {
        fx->shake = parts.view->AddComponent<TransformShake>();
        fx->shake->time = 0.25f;
    }
    if (parts.flashRoot)
        for (int i = 0; i < kFlashes; ++i)
            fx->flashes.push_back(GridGlow(parts.flashRoot, "HitFlash" + std::to_string(i), 170, "ui:flash"));
    if (parts.underFiguresRoot) {
        fx->bossGlow = GridGlow(parts.underFiguresRoot, "BossGlow", 260, "ui:glow");
        fx->bossRing = GridGlow(parts.underFiguresRoot, "BossRing", 176, "ui:ring");
    }

    // Over the hero's figure, which stands beside its spot in the bottom bar.
    if (InGameMenu* menu = InGameMenu::instance; menu && menu->characterIcon && menu->characterIcon->parent()) {
        GameObject* spot = menu->characterIcon;
        // A sibling of the icon rather than a child: both share a parent, so the icon's local
        // position can be copied as it is. It is copied once, here.
        GameObject* o = spot->parent()->AddChild("HeroFlash");
        o->SetSize({96, 96});
        o->SetLocalPosition(spot->localPosition());
        fx->heroFlash = o->AddComponent<eng::Image>();
        fx->heroFlash->SetSprite({"ui:flash"});
        o->SetActive(false);
    }
    if (parts.hud) BuildBossBar(parts.hud, fx);

    ParticlesManager* pm = ParticlesManager::instance;
    // An existing manager is reused; one is added only when the scene has none.
    if (!pm) pm = parts.controllers->AddComponent<ParticlesManager>();
    // A list that is already filled is kept, so a second build on the same manager does not add
    // four more bursts.
    if (pm->monsterDeathPS.empty() && parts.dungeon) {
        GameObject* layer = ui::Node(parts.dungeon, "DeathBursts", {.centre = {180, 320}, .size = {360, 640}});
        layer->sortOrder = 7;
        for (int i = 0; i < kDeathBursts; ++i) pm->monsterDeathPS.push_back(DeathBurst(layer, i));
    }
    // The spell kinds outlive the scene: their effects are this scene's, made afresh.
    if (parts.areas && parts.areas->spells && parts.dungeon) {
        GameObject* layer = ui::Node(parts.dungeon, "SpellEffects", {.centre = {180, 320}, .size = {360, 640}});
        layer->sortOrder = 7;
        for (const auto& spell : parts.areas->spells->spells) {
            // Clearing first drops the pointers to an earlier scene's effects. The loop then adds
            // one controller per burst in catalogue order, so effectPS[i] belongs to bursts[i].
            spell->effectPS.clear();
            for (size_t i = 0; i < spell->bursts.size(); ++i)
                spell->effectPS.push_back(SpellBurst(layer, "Spell_" + spell->id + std::to_string(i), spell->bursts[i]));
        }
    }
}

}  // namespace korvun
