#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/gfx/Curve.h"
#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/combat/ArtefactPower.h"
#include "game/core/SingleInstance.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace korvun {

class Artefact;
class ArtefactSlot;
class Location;
class MonsterLocation;
struct Treasure;

enum class EffectType { nothing = 0, lightning = 1, fireball = 2, thorsHammer = 3 };

// A bolt drawn between two objects each time it is triggered.
struct LightningBolt {
    eng::GameObject* start = nullptr;
    eng::GameObject* end = nullptr;
    eng::GameObject* line = nullptr;  // a thin bar stretched from start to end; optional
    int32_t triggered = 0;            // frames drawn so far
    void Trigger();
    void Hide();
};

// The spark of Loki's spell: flies from the slain monster to the strength counter, speeding up.
class LokisSpell {
public:
    float speed = 3;
    eng::Vec3 pos{}, startPos{}, endPos{};
    float t = 0, actualSpeed = 0;
    bool emmissionModule1 = false, emmissionModule2 = false;
    bool running = false;
    eng::GameObject* sprite = nullptr;  // drawn at pos while it flies; optional
    void Go(eng::Vec3 _start, eng::Vec3 _end);
    // One frame; true on the frame it arrives.
    bool Step(float _dt);
};

// Fires the powers of equipped artefacts at fixed points of the fight, counts their turns and
// draws their effects.
class ArtefactsManager : public eng::Component, public SingleInstance<ArtefactsManager> {
public:
    using OnArtefactFired = void (*)(bool _success);

    eng::Curve upgradeCurve = eng::Curve::Linear();  // shapes artefact chances by level
    LightningBolt lightningEffect, lightningEffect2, lightningEffect3, fireballEffect;
    eng::Text* selectMonsterText = nullptr;
    LokisSpell lokisSpell;
    int32_t UpgradeRatioToGold = 100;
    EffectType currentlyPlaying = EffectType::nothing;
    bool poisonArtefactEquipped = false, clickableArtefactEquipped = false, countDownArtefactEquipped = false,
         stunArtefactEquipped = false, hitNewlyAppearedEquipped = false, seeingEyeEquipped = false;
    int32_t count = 0;
    std::array<Artefact*, 4> artefactsToFire{};
    Artefact* artefactReadyToFire = nullptr;
    ArtefactSlot* tappedArtefactSlot = nullptr;
    int32_t seeingEyeCountDown = 0;
    MonsterLocation *hitMonster1 = nullptr, *hitMonster2 = nullptr, *hitMonster3 = nullptr;

    int32_t addedStrengthToPlayer() const { return addedStrengthToPlayer_; }
    void SetAddedStrengthToPlayer(int32_t _value);

    // Hooks of the fight.
    void CheckArtefactsBeforePlayersAttack(MonsterLocation* _monster);
    void CheckArtefactsAfterPlayersAttack(MonsterLocation* _monster);
    void CheckArtefactsAfterMonsterDies(MonsterLocation* _monsterLocation);
    void CheckArtefactsBeforePlayersBeingHit(MonsterLocation* _monster);
    void CheckArtefactsAfterPlayersBeingHit(MonsterLocation* _monster);
    void CheckArtefactsWhenLocationShown(Location* _location);
    void CheckArtefactsBeforePlayerDies(MonsterLocation* _monsterLocation, OnArtefactFired _callback);

    void FireArtefactsWithPower(ArtefactPower _power, MonsterLocation* _monster);
    static Artefact* DetermineArtefactInSlot(int32_t _equippedArtefact, ArtefactPower _power);
    static Artefact* FindArtefactByIndex(int32_t _index);
    // The first of the selected hero's slots 1 to 4 holding an owned artefact with this power.
    Artefact* DoIHaveArfetact(ArtefactPower _artefactType) const;
    void RefreshArtefactsStates();
    void ActionsPerTurn(bool _fromFight);
    void CheckAddedStrength();
    void ShowDelayedHitInfo(Location* _location, const std::string& _text, eng::Color _color);
    static bool CanArtefactBeUpgraded(const Artefact* _artefact);
    // The material, with how much an upgrade takes and how much is stored; none without one.
    static Treasure* MaterialRequiredForArtefactUpgrade(const Artefact* _artefact, int32_t& _required, int32_t& _storage);

    // Slot-fired artefacts.
    void PrepareClickableArtefact(ArtefactSlot* _artefactSlot);
    void FireClickableArtefact(MonsterLocation* _monster);
    void LocationClicked();

    // Per-power actions.
    void FireCritical(Artefact* _artefact, MonsterLocation* _monster, ArtefactSlot* _slot);
    void FireReduceEnemyStr(Artefact* _artefact, MonsterLocation* _monster);
    void FireHealAfterAttack(Artefact* _artefact);
    void FirePoison(MonsterLocation* _monster);
    void FireReflectAttack(MonsterLocation* _monster);
    void FireStunEnemy(MonsterLocation* _monster);
    void FireDoubleHit(MonsterLocation* _monster);
    void FireHitMonstersAround(MonsterLocation* _monster);
    void FireNewlyAppearedMonsters(MonsterLocation* _monster);
    void FireThorsHammer(Artefact* _artefact, MonsterLocation* _monster, ArtefactSlot* _slot);
    void FirepLokisSpell(MonsterLocation* _monster);

    void Update() override;

private:
    void Apply(Artefact* _artefact, MonsterLocation* _monster, ArtefactSlot* _slot);
    void PlayEffect(EffectType _type);
    eng::Sequence DelayedHitInfo(Location* _location, std::string _text, eng::Color _color);
    eng::Sequence ReflectLater(MonsterLocation* _monster, float _percent);
    int32_t addedStrengthToPlayer_ = 0;
};

}  // namespace korvun
