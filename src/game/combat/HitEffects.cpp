/*
 * Turns combat events into short-lived visuals and sounds. A blow goes through StartFlash, which
 * records a flash in active_; Update then ages each record, fades its image and deactivates it at
 * the end. The boss takes a second path: BossAppears sets up the figure, marks and bar, Update
 * grows and pulses them, and EndBoss puts everything back once the boss no longer stands. An
 * image's active flag doubles as the pool's busy mark, so images and records have to be released
 * together.
 */
#include "game/combat/HitEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/anim/TransformShake.h"
#include "game/audio/SoundManager.h"
#include "game/combat/HitInfo.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Helpers.h"
#include "game/dungeon/Location.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

// Grid units: a tile is 150 across.
constexpr float kFlashSize = 170;
constexpr float kHeavyFlashSize = 240;
constexpr float kHeroFlashSize = 96;  // canvas units, in the display

// Overshoots a little, then settles: the boss lands rather than slides in.
float EaseOutBack(float u) {
    // Runs from 0 at u = 0 to 1 at u = 1, peaking at about 1.1 near u = 0.58, which is the
    // overshoot.
    const float c = 1.7f, v = u - 1;
    return 1 + (c + 1) * v * v * v + c * v * v;
}

// Replaces the x and y scale instead of multiplying it. The sign of x is kept, so a mirrored
// figure stays mirrored; z is left alone.
void SetFigureSize(eng::GameObject* _figure, float _size) {
    const eng::Vec3 s = _figure->localScale();
    _figure->SetLocalScale({s.x < 0 ? -_size : _size, _size, s.z});
}

}  // namespace

float HitEffects::CanvasFontSize(const eng::Text* _text) {
    if (!_text || !_text->gameObject()) return 0;
    return _text->fontSize * std::fabs(_text->gameObject()->lossyScale().y);
}

void HitEffects::Shake(float _strength) {
    if (shake) shake->Go(_strength);
}

// Restarts the image from time 0 even if it is still busy with an earlier flash.
void HitEffects::StartFlash(eng::Image* _image, const char* _target, eng::Vec3 _worldPos, eng::Color _color,
                            bool _heavy, float _size) {
    if (!_image) return;
    eng::GameObject* o = _image->gameObject();
    o->SetActive(true);
    o->SetPosition(_worldPos);
    o->SetSize({_size, _size});
    // Each flash turns a little, so two in a row do not look stamped.
    o->SetLocalRotation(eng::LookRandom::Range(0.0f, 360.0f));
    _image->SetColor(_color);
    // Drops the image's old record first. With two records for one image, the older would run out
    // sooner and switch off the newer flash.
    std::erase_if(active_, [_image](const Flash& f) { return f.image == _image; });
    // The colour's alpha is stored as the peak, because Update overwrites the image's own alpha
    // every frame.
    active_.push_back({_image, _target, 0, _heavy ? heavyFlash : lightFlash, _color.a, _size, _heavy});
}

void HitEffects::MonsterStruck(MonsterLocation* _monster, int _damage) {
    if (!_monster || !_monster->location) return;
    // Measured against the monster's starting hit points, not those left: 6 of 10 is heavy,
    // exactly 5 of 10 is not.
    const bool heavy = Heavy(_damage, _monster->monsterInitialHP);
    eng::Image* free = nullptr;
    for (eng::Image* f : flashes)
        if (f && !f->gameObject()->activeSelf()) {
            free = f;
            break;
        }
    // With every glow busy the first in the pool is taken over, cutting its flash short. An empty
    // pool leaves this null, and StartFlash then does nothing while shake and sound still follow.
    if (!free && !flashes.empty()) free = flashes.front();
    StartFlash(free, "monster", _monster->location->gameObject()->position(),
               (heavy ? palette::heavyFlash : palette::hitFlash).WithAlpha(heavy ? 0.95f : 0.75f), heavy,
               heavy ? kHeavyFlashSize : kFlashSize);
    Shake(heavy ? heavyShake : lightShake);
    if (heavy && SoundManager::instance) SoundManager::instance->PlaySoundHitHeavy();
}

void HitEffects::HeroStruck(MonsterLocation* _from, int _damage, int _fullHP) {
    const bool heavy = Heavy(_damage, _fullHP);
    // The hero's glow stays at its own place in the display; a heavy blow only enlarges it, from
    // 96 to 124.8.
    if (heroFlash)
        StartFlash(heroFlash, "hero", heroFlash->gameObject()->position(), palette::heroFlash.WithAlpha(0.8f), heavy,
                   heavy ? kHeroFlashSize * 1.3f : kHeroFlashSize);
    // The loss shows where the player looks: on the tile of the monster that struck.
    MonstersManager* mm = MonstersManager::instance;
    if (mm && _from && _from->location) {
        HitInfo* label = mm->ShowHitInfo(_from->location, 0, Helpers::NumberToString(-_damage) + "♥", true,
                                         palette::heroHurtText, false, heavy ? heavyLabelScale : 1.0f);
        // Beside the monster's own number, which rises from the middle of the tile.
        if (label && label->rt) {
            eng::GameObject* self = label->rt;
            // The offset is in the parent's units but the position is in world space, so it is
            // scaled: under a parent scaled by 0.5 the label moves 44 right and 15 up.
            const eng::Vec2 scale = self->parent() ? self->parent()->lossyScale() : eng::Vec2{1, 1};
            const eng::Vec3 p = self->position();
            self->SetPosition({p.x + 88 * scale.x, p.y + 30 * scale.y, p.z});
        }
    }
    // Unlike MonsterStruck, a light blow on the hero does not shake the view.
    if (heavy) {
        Shake(heavyShake);
        if (SoundManager::instance) SoundManager::instance->PlaySoundHitHeavy();
    }
}

void HitEffects::MonsterDied(MonsterLocation* _monster) {
    if (SoundManager::instance) SoundManager::instance->PlaySoundMonsterBurst();
    // The boss's look ends here at once, without waiting for Update to notice the death.
    if (_monster && _monster == boss_) {
        Shake(heavyShake);
        EndBoss();
    }
}

void HitEffects::BossAppears(MonsterLocation* _boss) {
    if (!_boss || !_boss->monster || !_boss->location) return;
    // Another boss's figure must get its size back before the pointers are overwritten. The same
    // boss appearing again just restarts its entrance.
    if (boss_ && boss_ != _boss) EndBoss();
    boss_ = _boss;
    bossFigure_ = _boss->monster->gameObject();
    entranceT_ = 0;
    glowT_ = 0;
    // Shown hit points are never below 0, so -1 forces RefreshBossBar to write the label.
    bossHPShown_ = -1;
    SetFigureSize(bossFigure_, 0.05f);
    for (eng::Image* mark : {bossGlow, bossRing})
        if (mark) {
            eng::GameObject* g = mark->gameObject();
            g->SetActive(true);
            g->SetPosition(_boss->location->gameObject()->position());
            // Starts transparent; Update raises the alpha along with the entrance.
            mark->SetColor(palette::bossGlow.WithAlpha(0));
        }
    if (bossBar) bossBar->SetActive(true);
    RefreshBossBar();
    Shake(entranceShake);
    if (SoundManager::instance) SoundManager::instance->PlaySoundBossEntrance();
}

// Also runs with no boss, as from Clear, and then only hides the marks and the bar and resets the
// state.
void HitEffects::EndBoss() {
    if (bossFigure_) SetFigureSize(bossFigure_, 1);
    for (eng::Image* mark : {bossGlow, bossRing})
        if (mark) mark->gameObject()->SetActive(false);
    if (bossBar) bossBar->SetActive(false);
    boss_ = nullptr;
    bossFigure_ = nullptr;
    entranceT_ = -1;
    bossHPShown_ = -1;
}

void HitEffects::Clear() {
    // Images are switched off before their records go. One left active without a record would
    // never fade, and MonsterStruck would take it for busy.
    for (const Flash& f : active_)
        if (f.image) f.image->gameObject()->SetActive(false);
    active_.clear();
    EndBoss();
}

void HitEffects::RefreshBossBar() {
    if (!boss_) return;
    // Overkill reads as 0, so -4 of 50 shows "0 / 50"; a full value of at least 1 keeps the
    // division below defined.
    const int hp = std::max(0, boss_->monsterHP);
    const int full = std::max(1, boss_->monsterInitialHP);
    if (bossBarFill) bossBarFill->SetFillAmount(std::clamp(static_cast<float>(hp) / static_cast<float>(full), 0.0f, 1.0f));
    // The fill is set on each call, but the label is rebuilt only when the hit points change.
    if (bossBarText && hp != bossHPShown_) {
        std::string text = boss_->monster ? boss_->monster->monsterName : std::string();
        if (!text.empty()) text += "  ";
        text += Helpers::NumberToString(hp) + " / " + Helpers::NumberToString(full);
        bossBarText->SetText(text);
    }
    bossHPShown_ = hp;
}

void HitEffects::Update() {
    const float dt = eng::Time::deltaTime;
    for (Flash& f : active_) {
        f.t += dt;
        // The floor of 0.01 s keeps a zero duration from dividing by zero.
        const float u = std::min(1.0f, f.t / std::max(0.01f, f.duration));
        eng::GameObject* o = f.image->gameObject();
        // Bright at once, then fading as it spreads.
        f.image->SetAlpha(f.peak * (1 - u) * (1 - u));
        // Grows from 0.8 to 1.25 of the base size, so a 170 flash goes from 136 to 212.5. Halfway
        // through, the alpha is down to a quarter of its peak.
        const float s = f.baseSize * (0.8f + 0.45f * u);
        o->SetSize({s, s});
        if (u >= 1) o->SetActive(false);
    }
    // Swept after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(active_, [](const Flash& f) { return !f.image->gameObject()->activeSelf(); });

    if (!boss_) return;
    // Comparing the figure catches a tile that has since been given another one; hiding any parent
    // of the tile ends the boss's look too.
    const bool standing = boss_->boss && boss_->monster && boss_->monster->gameObject() == bossFigure_ &&
                          boss_->monsterHP > 0 && boss_->gameObject()->activeInHierarchy();
    if (!standing) {
        EndBoss();
        return;
    }
    if (entranceT_ >= 0) {
        entranceT_ += dt;
        const float u = std::min(1.0f, entranceT_ / std::max(0.01f, entranceDuration));
        // The floor of 0.05 also protects the mirroring: at size 0 the sign of x would be lost and
        // SetFigureSize could not restore it.
        SetFigureSize(bossFigure_, bossScale * std::max(0.05f, EaseOutBack(u)));
        // A negative time means no entrance is running. The figure stays at bossScale until
        // EndBoss.
        if (u >= 1) entranceT_ = -1;
    }
    // Kept apart from entranceT_ because the marks go on pulsing after the entrance is over.
    glowT_ += dt;
    // Both marks come up with the entrance, then breathe.
    const float grow = std::min(1.0f, glowT_ / std::max(0.01f, entranceDuration));
    const float breath = std::sin(glowT_ * 4.0f);
    // Once fully grown, the glow swings between 0.45 and 0.95 alpha and the ring between 0.55 and
    // 0.95, about every 1.6 s.
    if (bossGlow) bossGlow->SetAlpha(grow * (0.7f + 0.25f * breath));
    if (bossRing) {
        bossRing->SetAlpha(grow * (0.75f + 0.2f * breath));
        // Ranges from about 165 to 176, so the frame stays a little larger than the 150 tile.
        const float s = 176 * (0.97f + 0.03f * breath);
        bossRing->gameObject()->SetSize({s, s});
    }
    RefreshBossBar();
}

std::vector<HitEffects::FlashView> HitEffects::ActiveFlashes() const {
    std::vector<FlashView> out;
    for (const Flash& f : active_)
        if (f.image && f.image->gameObject()->activeSelf())
            out.push_back({f.target, f.image->gameObject()->CanvasRect().Center(), f.image->color().a, f.heavy});
    return out;
}

bool HitEffects::shaking() const { return shake && shake->shaking(); }
float HitEffects::shakeStrength() const { return shaking() ? shake->modifiedStrength : 0.0f; }
bool HitEffects::bossBarShown() const { return bossBar && bossBar->activeSelf(); }
float HitEffects::bossBarFillAmount() const { return bossBarFill ? bossBarFill->fillAmount() : 0.0f; }

}  // namespace korvun
