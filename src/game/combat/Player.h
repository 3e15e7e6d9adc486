#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/combat/FightManager.h"
#include "game/core/SingleInstance.h"

namespace eng {
class CharacterBody;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Artefact;
class ArtefactSlot;
class EquipCharacter;
class FadeMove;
class HitInfo;
class MonsterLocation;
class ParticleController;
class Spell;
class TransformShake;
class TweenColor;

// Hit sound of one hero figure.
struct CharacterParams {
    std::string HitSound;  // clip name; empty for the sound manager's default
    float VolumeCoef = 1.0f;
};

// The hero in the dungeon: the run's hit points, strength and initiative, experience and
// level-ups, the boosts of spells and artefacts, receiving blows, death and revival.
class Player : public eng::Component, public SingleInstance<Player> {
public:
    enum class LifeState { live = 0, dead = 1 };
    using Callback = FightManager::FinishedAttack;

    // Scene links.
    std::vector<eng::GameObject*> playerCharacters;  // one figure per character
    std::vector<EquipCharacter*> equipCharacters;    // equipment display (and level gains) per character
    std::vector<CharacterParams> characterParams;    // per character
    eng::GameObject* playerRT = nullptr;             // where the selected figure stands
    eng::GameObject* hitInfoRT = nullptr;            // anchor of the numbers shown over the hero
    HitInfo* hitInfo = nullptr;                      // label of those numbers
    ParticleController* levelUpPS = nullptr;
    FadeMove* levelUpText = nullptr;
    std::vector<ArtefactSlot*> artefactSlots;
    TweenColor* criticalLowHP = nullptr;
    eng::GameObject* criticalLowHPRT = nullptr;
    TransformShake* cameraShake = nullptr;
    eng::Image* ShieldIcon = nullptr;
    eng::Text* ShieldText = nullptr;
    eng::Image* RageIcon = nullptr;
    eng::Image* InvincibleIcon = nullptr;
    eng::Text* InvincibleText = nullptr;
    // The figures' bodies, built at launch from playerCharacters; they play the hero's motions.
    std::vector<eng::CharacterBody*> characterBodies;

    // Run state.
    LifeState lifeState = LifeState::live;
    int32_t HP = 0;  // never below 0
    int32_t strength = 0;
    int32_t initiative = 0;
    int32_t expForNextLevel = 0;
    int32_t reviveCount = 0;        // revivals bought in this dungeon
    int32_t revivedByArtefact = 0;  // revivals by the reincarnation artefact in this dungeon
    bool attackBlocked = false;     // set by an artefact to block the next monster blow
    bool isInvincible = false;      // the blow being received is absorbed by invincibility
    int32_t initialHP = 0;          // full hit points of this run (base + armour)
    int32_t rage1AddedStrength = 0;
    int32_t rage2AddedStrength = 0;
    int32_t shield1Added = 0;
    int32_t artefactShieldAdded = 0;

    // Counters with side effects; each falls by one per turn through its setter.
    int32_t invincibleFor() const { return invincibleFor_; }
    void SetInvincibleFor(int32_t _value);
    int32_t rage1() const { return rage1_; }
    void SetRage1(int32_t _value);
    int32_t rage2() const { return rage2_; }
    void SetRage2(int32_t _value);
    int32_t shield1() const { return shield1_; }
    void SetShield1(int32_t _value);
    int32_t artefactShield() const { return artefactShield_; }
    void SetArtefactShield(int32_t _value);

    void Init();
    void InitForGame(bool _reviving, Artefact* _revivingArtefact);

    // A monster's blow; ends by invoking _callback.
    void WasHit(MonsterLocation* _monsterLocation, Callback _callback);
    // Direct damage: no block, shield or invincibility.
    void HitPlayer(int32_t _strength, Callback _callback, bool _withSound, MonsterLocation* _monsterLocation);

    void GainExperience(int32_t _hitCount);
    void IncreaseLevel(bool _effects, int32_t _byHowMuch);

    void SetRageSpell(const Spell* _spell);
    void SetShield();
    void SetArtefactShield(const Artefact* _artefact);
    void CheckShieldUnderHP();

    void Die();
    void ReviveByArtefact(Artefact* _artefact);

    void RefreshCharacters(bool _all);
    void RefreshImages();
    void RefreshArtefactSlots();
    void ResetAnimation();
    // Plays a motion of the selected figure ("attack", "hit", "death", "revive", "idle").
    void PlayAnimation(const std::string& _animName);

private:
    eng::CharacterBody* SelectedBody() const;
    eng::Sequence FinishWasHit(MonsterLocation* _monsterLocation, Callback _callback, bool _blocked, bool _withSound,
                               int32_t _strength);
    void FlashLowHealth();
    bool LowHealth() const;

    int32_t invincibleFor_ = 0;
    int32_t rage1_ = 0;
    int32_t rage2_ = 0;
    int32_t shield1_ = 0;
    int32_t artefactShield_ = 0;
};

}  // namespace korvun
