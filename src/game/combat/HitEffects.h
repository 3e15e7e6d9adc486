#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class MonsterLocation;
class TransformShake;

// How a blow looks: the view's shake, a flash on the struck figure, the hero's loss at the
// struck tile, a stronger look for a heavy blow, the burst of a dying monster, and the boss's
// entrance, glow and health bar. Looks only: every draw comes from the looks' stream, and
// nothing here changes what the rules deal.
class HitEffects : public eng::Component, public SingleInstance<HitEffects> {
public:
    // Scene links.
    TransformShake* shake = nullptr;          // the dungeon view's
    std::vector<eng::Image*> flashes;         // pool of glows over struck figures on the grid
    eng::Image* heroFlash = nullptr;          // glow over the hero's figure in the display
    eng::Image* bossGlow = nullptr;           // behind the boss's figure, on the grid
    eng::Image* bossRing = nullptr;           // the boss's frame, with the glow
    eng::GameObject* bossBar = nullptr;       // the boss's health bar in the display
    eng::Image* bossBarFill = nullptr;
    eng::Text* bossBarText = nullptr;

    // Canvas units of jitter.
    float lightShake = 3;
    float heavyShake = 9;
    float entranceShake = 12;
    float bossScale = 1.3f;          // the boss's figure against a monster's
    float entranceDuration = 0.6f;   // the boss grows into place
    float lightFlash = 0.18f;        // seconds
    float heavyFlash = 0.32f;
    float heavyLabelScale = 1.4f;

    // A blow that takes more than half of the struck side's full hit points.
    static bool Heavy(int _damage, int _fullHP) { return _fullHP > 0 && int64_t{_damage} * 2 > _fullHP; }

    // The hero's blow has landed on _monster (its hit points already lowered).
    void MonsterStruck(MonsterLocation* _monster, int _damage);
    // A monster's blow has landed on the hero; _from is null for traps and wells.
    void HeroStruck(MonsterLocation* _from, int _damage, int _fullHP);
    void MonsterDied(MonsterLocation* _monster);
    void BossAppears(MonsterLocation* _boss);
    // A new floor or the dungeon left: nothing of the last fight stays on screen.
    void Clear();

    // What is on screen, for the driver.
    struct FlashView {
        std::string target;  // "monster" or "hero"
        eng::Vec2 centre;    // canvas units
        float alpha = 0;
        bool heavy = false;
    };
    std::vector<FlashView> ActiveFlashes() const;
    bool shaking() const;
    float shakeStrength() const;
    const MonsterLocation* boss() const { return boss_; }
    bool bossBarShown() const;
    float bossBarFillAmount() const;
    bool bossEntering() const { return entranceT_ >= 0; }
    // The canvas size of a label, as it is drawn.
    static float CanvasFontSize(const eng::Text* _text);

protected:
    void Update() override;

private:
    struct Flash {
        eng::Image* image = nullptr;
        const char* target = "monster";
        float t = 0, duration = 0.2f;
        float peak = 1;
        float baseSize = 1;
        bool heavy = false;
    };
    void StartFlash(eng::Image* _image, const char* _target, eng::Vec3 _worldPos, eng::Color _color, bool _heavy,
                    float _size);
    void Shake(float _strength);
    void RefreshBossBar();
    void EndBoss();
    std::vector<Flash> active_;
    MonsterLocation* boss_ = nullptr;
    eng::GameObject* bossFigure_ = nullptr;
    float entranceT_ = -1;
    float glowT_ = 0;
    int bossHPShown_ = -1;
};

}  // namespace korvun
