/*
 * Decides when equipped artefacts act and carries out their powers. The Check methods are hooks
 * around blows, deaths and newly shown locations: each asks FireArtefactsWithPower to roll for
 * matching slots, and Apply sends a success to its Fire method. Slot-fired powers go through
 * PrepareClickableArtefact instead, and those needing a target wait for FireClickableArtefact.
 * ActionsPerTurn handles what recurs by turn, relying on flags that RefreshArtefactsStates must
 * have set from the current equipment. Update only animates bolts and the spark, except that the
 * spark's arrival grants its strength bonus.
 */
#include "game/combat/ArtefactsManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"
#include "game/ui/StatText.h"

namespace korvun {

namespace {

// Counted in calls of Update, not in seconds.
constexpr int32_t kEffectFrames = 15;
const eng::Color kWhite{1, 1, 1, 1};

int32_t R(float x) { return SaturatingRound(x); }

const std::vector<uint8_t>* SlotArray(int32_t slot) {
    const PlayerStats& p = Globals::playerStats;
    switch (slot) {
        case 1: return &p.equippedArtefact1;
        case 2: return &p.equippedArtefact2;
        case 3: return &p.equippedArtefact3;
        case 4: return &p.equippedArtefact4;
        default: return nullptr;
    }
}

// Each slot stores one artefact index per hero. 0 means empty and is also returned for an unknown
// slot or hero.
int32_t SlotValue(int32_t slot) {
    const std::vector<uint8_t>* a = SlotArray(slot);
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    return a && hero < a->size() ? (*a)[hero] : 0;
}

// Null is a normal result here, so callers must cope with a power that fires without a slot object
// to start from.
ArtefactSlot* SlotObject(int32_t slot) {
    Player* p = Player::instance;
    if (!p || slot < 1 || static_cast<size_t>(slot) > p->artefactSlots.size()) return nullptr;
    return p->artefactSlots[static_cast<size_t>(slot - 1)];
}

bool Alive(const MonsterLocation* m) { return m && m->monster && m->monsterHP > 0; }

// A blow that is a share of the monster's own initial hit points; no artefact hooks.
void PercentDamage(MonsterLocation* m, float percent) {
    if (!Alive(m)) return;
    // The callback keeps a plain pointer, so the location must still exist whenever WasHit calls
    // it.
    m->WasHit(false, [m] { m->FinishAttackOnMonster(); }, false, percent);
}

void PlayArtefactSound() {
    if (SoundManager::instance) SoundManager::instance->PlaySoundArtefactFired();
}

AreaManager* Grid() { return AreaManager::instance; }

}  // namespace

// ---- Bolts ----

void LightningBolt::Trigger() {
    ++triggered;
    if (!line) return;
    // A bolt with a missing end is hidden rather than drawn; the Fire methods rely on this when
    // they set an end to null.
    if (!start || !end) {
        Hide();
        return;
    }
    // The line is one sprite centred between the ends, stretched to their distance and turned to
    // their angle: from (0, 0) to (30, 40) it sits at (15, 20), is 50 long and is turned by about
    // 53 degrees.
    const eng::Vec3 a = start->position(), b = end->position();
    const float dx = b.x - a.x, dy = b.y - a.y;
    // A bolt flickers: its width is drawn anew every frame from the looks stream.
    line->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, a.z});
    line->SetSize({std::sqrt(dx * dx + dy * dy), eng::LookRandom::Range(3.0f, 7.0f)});
    // atan2 gives radians; the factor converts them to degrees.
    line->SetLocalRotation(std::atan2(dy, dx) * 57.29578f);
    line->SetActive(true);
}

void LightningBolt::Hide() {
    if (line) line->SetActive(false);
}

// ---- Loki's spark ----

void LokisSpell::Go(eng::Vec3 _start, eng::Vec3 _end) {
    startPos = _start;
    endPos = _end;
    t = 0;
    // Step raises actualSpeed while the spark flies, so each flight has to start again from the
    // configured speed.
    actualSpeed = speed;
    pos = startPos;
    emmissionModule1 = emmissionModule2 = true;
    running = true;
}

// Returns true just once per flight, on the step that passes the end, so the caller can tie the
// reward to the arrival.
bool LokisSpell::Step(float _dt) {
    if (!running) return false;
    t += _dt * actualSpeed;
    // t may overshoot 1 on the last step; clamping it keeps the spark on its end point.
    const float k = std::clamp(t, 0.0f, 1.0f);
    pos = {startPos.x + (endPos.x - startPos.x) * k, startPos.y + (endPos.y - startPos.y) * k,
           startPos.z + (endPos.z - startPos.z) * k};
    actualSpeed += 0.05f;
    if (t <= 1) return false;
    running = false;
    emmissionModule1 = emmissionModule2 = false;
    return true;
}

// ---- Finding equipped artefacts ----

Artefact* ArtefactsManager::FindArtefactByIndex(int32_t _index) {
    if (!EquipmentManager::instance) return nullptr;
    for (Artefact* a : EquipmentManager::instance->artefacts)
        if (a && a->index == _index) return a;
    return nullptr;
}

// Takes the catalogue index stored for the slot. A locked artefact counts as absent even when it
// is equipped.
Artefact* ArtefactsManager::DetermineArtefactInSlot(int32_t _equippedArtefact, ArtefactPower _power) {
    if (_equippedArtefact == 0) return nullptr;
    Artefact* a = FindArtefactByIndex(_equippedArtefact);
    return a && a->unlocked() && a->artefactPower == _power ? a : nullptr;
}

// Only asks whether the power is equipped and unlocked, without rolling its chance; the lowest
// slot number wins.
Artefact* ArtefactsManager::DoIHaveArfetact(ArtefactPower _artefactType) const {
    for (int32_t slot = 1; slot <= 4; ++slot)
        if (Artefact* a = DetermineArtefactInSlot(SlotValue(slot), _artefactType)) return a;
    return nullptr;
}

// ---- Hooks ----

void ArtefactsManager::FireArtefactsWithPower(ArtefactPower _power, MonsterLocation* _monster) {
    // Candidates of all four slots are gathered before the first is applied. Slots that do not
    // match are set to null, so nothing is left from an earlier call.
    for (int32_t slot = 1; slot <= 4; ++slot)
        artefactsToFire[static_cast<size_t>(slot - 1)] = DetermineArtefactInSlot(SlotValue(slot), _power);
    for (int32_t slot = 1; slot <= 4; ++slot) {
        Artefact* a = artefactsToFire[static_cast<size_t>(slot - 1)];
        if (!a) continue;
        // Each matching slot rolls for itself, so two artefacts of one power can both fire. With a
        // probability of 30 a draw of 29.9 fires and 30 does not; a probability still at -1 cannot
        // fire.
        const float r = eng::Random::Range(0.0f, 100.0f);
        if (!(r < a->probability)) continue;
        ArtefactSlot* s = SlotObject(slot);
        if (s) s->ArtefactFiredEffect();
        Apply(a, _monster, s);
    }
}

void ArtefactsManager::Apply(Artefact* a, MonsterLocation* m, ArtefactSlot* s) {
    using P = ArtefactPower;
    switch (a->artefactPower) {
        case P::p1_criticalStrike: FireCritical(a, m, s); break;
        case P::p2_reduceEnemySTR: FireReduceEnemyStr(a, m); break;
        case P::p3_healAfterAttack: FireHealAfterAttack(a); break;
        case P::p4_poison: FirePoison(m); break;
        case P::p5_reflectAttack: FireReflectAttack(m); break;
        case P::p7_stun: FireStunEnemy(m); break;
        case P::p8_doubleHit: FireDoubleHit(m); break;
        case P::p10_hitMonstersAround: FireHitMonstersAround(m); break;
        case P::p11_hitNewlyAppearedMonsters: FireNewlyAppearedMonsters(m); break;
        case P::p14_block:
            // Leaves only a mark on the player; no damage is changed here.
            if (Player::instance) Player::instance->attackBlocked = true;
            break;
        case P::p17_shield:
            if (Player::instance) Player::instance->SetArtefactShield(a);
            break;
        case P::p18_massStun:
            if (Grid()) Grid()->DoSomethingWithAllEnemies(a, 3, m);
            break;
        case P::p19_thorsHammer: FireThorsHammer(a, m, s); break;
        case P::p20_lokisSpell: FirepLokisSpell(m); break;
        default: break;  // no effect beyond the slot's sparkles
    }
}

void ArtefactsManager::CheckArtefactsBeforePlayersAttack(MonsterLocation* _monster) {
    // The order matters: a critical multiplies actualPlayersStrength, which the hammer reads
    // afterwards. With strength 40, a critical of 2 and a hammer of 50 per cent, the hammer works
    // with 40 instead of 20.
    for (ArtefactPower p : {ArtefactPower::p1_criticalStrike, ArtefactPower::p2_reduceEnemySTR, ArtefactPower::p17_shield,
                            ArtefactPower::p19_thorsHammer})
        FireArtefactsWithPower(p, _monster);
}

void ArtefactsManager::CheckArtefactsAfterPlayersAttack(MonsterLocation* _monster) {
    FireArtefactsWithPower(ArtefactPower::p3_healAfterAttack, _monster);
    // The condition is tested again before each power, so a poisoning or stun that has just landed
    // keeps the following ones from being rolled.
    for (ArtefactPower p : {ArtefactPower::p4_poison, ArtefactPower::p7_stun, ArtefactPower::p18_massStun})
        if (_monster && !_monster->poisoned() && _monster->stunnedFor() == 0) FireArtefactsWithPower(p, _monster);
    FireArtefactsWithPower(ArtefactPower::p10_hitMonstersAround, _monster);
}

void ArtefactsManager::CheckArtefactsAfterMonsterDies(MonsterLocation* _monsterLocation) {
    FireArtefactsWithPower(ArtefactPower::p20_lokisSpell, _monsterLocation);
}

void ArtefactsManager::CheckArtefactsBeforePlayersBeingHit(MonsterLocation* _monster) {
    if (_monster) FireArtefactsWithPower(ArtefactPower::p14_block, _monster);
}

void ArtefactsManager::CheckArtefactsAfterPlayersBeingHit(MonsterLocation* _monster) {
    if (!_monster) return;
    FireArtefactsWithPower(ArtefactPower::p5_reflectAttack, _monster);
    FireArtefactsWithPower(ArtefactPower::p8_doubleHit, _monster);
}

void ArtefactsManager::CheckArtefactsWhenLocationShown(Location* _location) {
    if (_location && _location->monsterLocation)
        FireArtefactsWithPower(ArtefactPower::p11_hitNewlyAppearedMonsters, _location->monsterLocation);
}

void ArtefactsManager::CheckArtefactsBeforePlayerDies(MonsterLocation* _monsterLocation, OnArtefactFired _callback) {
    (void)_callback;
    FireArtefactsWithPower(ArtefactPower::p21_reincarnate, _monsterLocation);
}

// ---- Powers ----

void ArtefactsManager::FireCritical(Artefact* _artefact, MonsterLocation* _monster, ArtefactSlot* _slot) {
    // The product is formed in 64 bits and then limited to the int range, so a large strength
    // cannot wrap. A magnitude below 1 counts as 1: strength 40 times 3 gives 120, times 0 stays
    // 40.
    Globals::actualPlayersStrength =
        SaturatingAdd(0, int64_t{Globals::actualPlayersStrength} * std::max(1, _artefact->strength), kStoredIntMin);
    lightningEffect.start = _slot ? _slot->gameObject() : nullptr;
    lightningEffect.end = _monster ? _monster->gameObject() : nullptr;
    PlayEffect(EffectType::lightning);
    if (SoundManager::instance) SoundManager::instance->PlaySoundLightningCritical();
    if (_monster) ShowDelayedHitInfo(_monster->location, "    critical", kWhite);
}

void ArtefactsManager::FireReduceEnemyStr(Artefact* _artefact, MonsterLocation* _monster) {
    if (!_monster) return;
    // The drain stops at 1: 10 less 4 leaves 6, but 3 less 5 leaves 1.
    _monster->monsterStrength = std::max(1, _monster->monsterStrength - _artefact->strength);
    _monster->RefreshStats(true, false);
    PlayArtefactSound();
    ShowDelayedHitInfo(_monster->location, "     strength drain", kWhite);
}

void ArtefactsManager::FireHealAfterAttack(Artefact* _artefact) {
    const int32_t hero = Globals::playerStats.selectedChar - 1;
    const auto& hp = Globals::playerStats.HP;
    const int32_t base = hero >= 0 && static_cast<size_t>(hero) < hp.size() ? hp[static_cast<size_t>(hero)] : 0;
    const int32_t armour = EquipmentManager::instance ? EquipmentManager::instance->ArmorPowerTotal() : 0;
    // The magnitude is a percentage of the hero's base hit points plus armour: 10 per cent of 200
    // and 50 heals 25. The sum is taken in 64 bits to avoid overflow.
    const int32_t heal = R(static_cast<float>(_artefact->strength) * 0.01f * static_cast<float>(int64_t{base} + armour));
    if (RewardsManager::instance) RewardsManager::instance->RewardHP(heal);
    PlayArtefactSound();
}

void ArtefactsManager::FirePoison(MonsterLocation* _monster) {
    if (!_monster) return;
    // Only marks the monster. The recurring hit of the poison artefact is started by
    // ActionsPerTurn.
    _monster->SetPoisoned(true);
    PlayArtefactSound();
}

void ArtefactsManager::FireReflectAttack(MonsterLocation* _monster) {
    if (!Alive(_monster)) return;
    // The blow is 1.1 to 2 times the monster's own strength, expressed as a share of its initial
    // hit points because PercentDamage expects one. Strength 20, 100 hit points and a draw of 1.5
    // give 0.3, passed on as 31 per cent; the added 1 keeps a tiny share from rounding to nothing.
    const float k = eng::Random::Range(1.1f, 2.0f) * static_cast<float>(_monster->monsterStrength) /
                    static_cast<float>(std::max(1, _monster->monsterInitialHP));
    PlayArtefactSound();
    ShowDelayedHitInfo(_monster->location, "    reflected", kWhite);
    StartSequence(ReflectLater(_monster, static_cast<float>(R(k * 100) + 1)));
}

eng::Sequence ArtefactsManager::ReflectLater(MonsterLocation* _monster, float _percent) {
    co_await eng::Wait(0.15f);
    // The monster may have died during the wait; PercentDamage checks again and then does nothing.
    PercentDamage(_monster, _percent);
}

void ArtefactsManager::FireStunEnemy(MonsterLocation* _monster) {
    if (!_monster) return;
    _monster->SetStunnedFor(4);
    PlayArtefactSound();
}

void ArtefactsManager::FireDoubleHit(MonsterLocation* _monster) {
    if (!Alive(_monster)) return;
    const float hp0 = static_cast<float>(std::max(1, _monster->monsterInitialHP));
    PlayArtefactSound();
    ShowDelayedHitInfo(_monster->location, "    double strike", kWhite);
    // Turns the player's current strength into a share of the monster's initial hit points: 30
    // against 120 is 25, plus 1 makes 26 per cent.
    PercentDamage(_monster, static_cast<float>(R(static_cast<float>(Globals::actualPlayersStrength) / hp0 * 100) + 1));
}

void ArtefactsManager::FireHitMonstersAround(MonsterLocation* _monster) {
    // Passes Player::strength, not the actualPlayersStrength that a critical multiplies.
    if (_monster && Grid() && Player::instance) Grid()->HitMonstersAround(_monster->location, Player::instance->strength);
    PlayArtefactSound();
}

void ArtefactsManager::FireNewlyAppearedMonsters(MonsterLocation* _monster) {
    if (!Alive(_monster)) return;
    const float hp0 = static_cast<float>(std::max(1, _monster->monsterInitialHP));
    const float p = static_cast<float>(Globals::actualPlayersStrength);
    PlayArtefactSound();
    ShowDelayedHitInfo(_monster->location, "    shadow strike", kWhite);
    PercentDamage(_monster, static_cast<float>(R(p / hp0 * 100) + 1));
    // The others in line get half the share, worked out from this monster's hit points and not
    // from their own: strength 40 against 100 gives 41 per cent here and 21 for them.
    if (Grid()) Grid()->HitMonstersInLine(_monster->location, nullptr, static_cast<float>(R(p / hp0 * 50) + 1));
}

void ArtefactsManager::FireThorsHammer(Artefact* _artefact, MonsterLocation* _monster, ArtefactSlot* _slot) {
    // Cleared before the search because Update reads these fields to choose which bolts to draw;
    // old targets would otherwise stay when there is no grid.
    hitMonster1 = hitMonster2 = hitMonster3 = nullptr;
    if (Grid()) Grid()->FindMonstersForSpell01(_monster, hitMonster1, hitMonster2, hitMonster3);
    std::vector<MonsterLocation*> others;
    for (MonsterLocation* o : {hitMonster1, hitMonster2, hitMonster3})
        if (o) others.push_back(o);
    LightningBolt* bolts[] = {&lightningEffect, &lightningEffect2, &lightningEffect3};
    // The magnitude is a percentage of the player's current strength: 50 per cent of 80 is a blow
    // of 40.
    const float x = static_cast<float>(_artefact->strength) * 0.01f * static_cast<float>(Globals::actualPlayersStrength);
    for (size_t i = 0; i < 3; ++i) {
        bolts[i]->start = _slot ? _slot->gameObject() : nullptr;
        bolts[i]->end = i < others.size() ? others[i]->gameObject() : nullptr;
    }
    // The same blow becomes a different share for each target: 40 is 41 per cent of a monster with
    // 100 initial hit points and 21 per cent of one with 200.
    for (MonsterLocation* o : others)
        PercentDamage(o, static_cast<float>(R(x / static_cast<float>(std::max(1, o->monsterInitialHP)) * 100) + 1));
    PlayEffect(EffectType::thorsHammer);
    if (SoundManager::instance) SoundManager::instance->PlaySoundLightningCritical();
}

void ArtefactsManager::FirepLokisSpell(MonsterLocation* _monster) {
    // Does not ask for remaining hit points, since this power is fired from the hook for a
    // monster's death.
    if (!_monster || !_monster->monster) return;
    eng::Vec3 end = _monster->gameObject()->position();
    if (ObjectLinks::instance && !ObjectLinks::instance->strengthIconsText.empty() && ObjectLinks::instance->strengthIconsText[0])
        end = ObjectLinks::instance->strengthIconsText[0]->gameObject()->position();
    // Starts the flight only. The bonus itself is granted in Update when the spark reaches its
    // end, which is the strength icon if there is one and otherwise the monster's own place.
    lokisSpell.Go(_monster->gameObject()->position(), end);
    PlayArtefactSound();
    ShowDelayedHitInfo(_monster->location, "    strength boost", kWhite);
}

// ---- Turns and run state ----

void ArtefactsManager::SetAddedStrengthToPlayer(int32_t _value) {
    if (_value > 0 && addedStrengthToPlayer_ == 0) {
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(_value);
    } else if (_value <= 0 && addedStrengthToPlayer_ > 0) {
        // Reads the stored bonus, so the field may be overwritten only after this.
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(-addedStrengthToPlayer_);
    }
    addedStrengthToPlayer_ = _value;
}

void ArtefactsManager::CheckAddedStrength() {
    if (addedStrengthToPlayer_ > 0) SetAddedStrengthToPlayer(0);
}

void ArtefactsManager::RefreshArtefactsStates() {
    // All flags are rebuilt from nothing, so this has to run again after the equipment changes;
    // otherwise ActionsPerTurn would skip or repeat work for the old set.
    poisonArtefactEquipped = clickableArtefactEquipped = countDownArtefactEquipped = stunArtefactEquipped =
        hitNewlyAppearedEquipped = seeingEyeEquipped = false;
    for (int32_t slot = 1; slot <= 4; ++slot) {
        const Artefact* a = InventoryManager::ArtefactInSlot(slot);
        if (!a) continue;
        const ArtefactPower p = a->artefactPower;
        if (p == ArtefactPower::p4_poison) poisonArtefactEquipped = true;
        if (a->triggeredByPlayer) clickableArtefactEquipped = true;
        if (a->countDown) countDownArtefactEquipped = true;
        if (p == ArtefactPower::p7_stun || p == ArtefactPower::p18_massStun) stunArtefactEquipped = true;
        if (p == ArtefactPower::p11_hitNewlyAppearedMonsters) hitNewlyAppearedEquipped = true;
        if (p == ArtefactPower::p12_seeingEye) seeingEyeEquipped = true;
    }
    // A bonus left from the last run is already gone with the fresh strength: drop it without
    // taking it off again.
    addedStrengthToPlayer_ = 0;
    seeingEyeCountDown = 0;
    // Also drops an artefact still waiting for its target, which may no longer be equipped.
    LocationClicked();
}

void ArtefactsManager::ActionsPerTurn(bool _fromFight) {
    // The slots are walked only if some equipped artefact has work by turn.
    // hitNewlyAppearedEquipped is left out because that power acts when a location is shown.
    if (poisonArtefactEquipped || clickableArtefactEquipped || stunArtefactEquipped || seeingEyeEquipped ||
        countDownArtefactEquipped) {
        for (int32_t slot = 1; slot <= 4; ++slot) {
            Artefact* a = InventoryManager::ArtefactInSlot(slot);
            if (!a) continue;
            if (a->triggeredByPlayer || a->countDown)
                if (ArtefactSlot* s = SlotObject(slot)) s->CountDown();
            if (a->artefactPower == ArtefactPower::p4_poison && Grid())
                Grid()->HitAllMOnsters(static_cast<float>(a->strength), a);
            if ((a->artefactPower == ArtefactPower::p7_stun || a->artefactPower == ArtefactPower::p18_massStun) && Grid())
                Grid()->DoSomethingWithAllEnemies(a, 1, nullptr);
        }
        // The count starts at the artefact's magnitude: with 3, enemies are hidden again on the
        // third turn.
        if (seeingEyeCountDown > 0) {
            --seeingEyeCountDown;
            if (seeingEyeCountDown == 0 && Grid()) Grid()->ShowHideEnemies(false);
        }
    }
    // Outside the check above, because the player's rages and shields run down whatever is
    // equipped.
    if (Player* p = Player::instance) {
        if (p->rage1() > 0) p->SetRage1(p->rage1() - 1);
        if (p->rage2() > 0) p->SetRage2(p->rage2() - 1);
        if (p->shield1() > 0) p->SetShield1(p->shield1() - 1);
        if (p->artefactShield() > 0) p->SetArtefactShield(p->artefactShield() - 1);
    }
    // A turn reported from a fight keeps the strength bonus; the first one from elsewhere takes it
    // off.
    if (!_fromFight && addedStrengthToPlayer_ > 0) SetAddedStrengthToPlayer(0);
}

// ---- Labels and effects ----

void ArtefactsManager::ShowDelayedHitInfo(Location* _location, const std::string& _text, eng::Color _color) {
    if (!_location) return;
    StartSequence(DelayedHitInfo(_location, _text, _color));
}

// The text is taken by value because the sequence outlives the call: a reference to the caller's
// temporary string would dangle after the wait.
eng::Sequence ArtefactsManager::DelayedHitInfo(Location* _location, std::string _text, eng::Color _color) {
    // The delay comes from the looks generator, not from the one used for the chance rolls.
    co_await eng::Wait(eng::LookRandom::Range(0.1f, 0.75f));
    if (MonstersManager::instance) MonstersManager::instance->ShowHitInfo(_location, 0, _text, false, _color, false);
}

void ArtefactsManager::PlayEffect(EffectType _type) {
    // A new effect started while another plays replaces it but keeps the remaining frames: after
    // 10 of the 15 it gets 5.
    if (currentlyPlaying == EffectType::nothing) count = kEffectFrames;
    currentlyPlaying = _type;
}

void ArtefactsManager::Update() {
    if (lokisSpell.running && lokisSpell.Step(eng::Time::deltaTime) && Player::instance)
        SetAddedStrengthToPlayer(Player::instance->strength);
    if (eng::GameObject* spark = lokisSpell.sprite) {
        // The sprite follows the running flag and is switched only when the two differ.
        if (spark->activeSelf() != lokisSpell.running) spark->SetActive(lokisSpell.running);
        if (lokisSpell.running) spark->SetPosition(lokisSpell.pos);
    }
    if (currentlyPlaying == EffectType::nothing) return;
    switch (currentlyPlaying) {
        case EffectType::thorsHammer:
            if (hitMonster1) lightningEffect.Trigger();
            if (hitMonster2) lightningEffect2.Trigger();
            if (hitMonster3) lightningEffect3.Trigger();
            break;
        case EffectType::fireball: fireballEffect.Trigger(); break;
        case EffectType::lightning: lightningEffect.Trigger(); break;
        case EffectType::nothing: break;
    }
    // A count of 15 reaches 0 on the fifteenth update, and then all bolts are hidden whichever
    // effect was playing, since one may have replaced another.
    if (--count <= 0) {
        currentlyPlaying = EffectType::nothing;
        for (LightningBolt* b : {&lightningEffect, &lightningEffect2, &lightningEffect3, &fireballEffect}) b->Hide();
    }
}

// ---- Upgrades ----

Treasure* ArtefactsManager::MaterialRequiredForArtefactUpgrade(const Artefact* _artefact, int32_t& _required, int32_t& _storage) {
    // Both out values are set even when null is returned, so the caller may read them without
    // checking first.
    _required = Calculations::ArtefactUpgradeRequired(_artefact);
    _storage = 0;
    Treasure* m = _artefact ? _artefact->UpgradeCurrency : nullptr;
    if (!m) return nullptr;
    const auto& materials = Globals::playerStats.materials;
    // Materials are stored by index - 1, so material 3 is read from position 2. One outside the
    // store is logged and counts as 0 held.
    if (m->index >= 1 && static_cast<size_t>(m->index) <= materials.size())
        _storage = materials[static_cast<size_t>(m->index - 1)];
    else
        eng::Log::Warn("artefacts: artefact %d names material %d, which the store does not hold; none counted",
                       _artefact->index, m->index);
    return m;
}

bool ArtefactsManager::CanArtefactBeUpgraded(const Artefact* _artefact) {
    int32_t required = 0, storage = 0;
    if (!_artefact || !MaterialRequiredForArtefactUpgrade(_artefact, required, storage)) return false;
    // Holding exactly the required amount is enough, but an artefact at the highest level is
    // refused whatever is in store.
    return storage >= required && _artefact->level() < Globals::maxArtefactLevel;
}

// ---- Slot-fired artefacts ----

void ArtefactsManager::PrepareClickableArtefact(ArtefactSlot* _artefactSlot) {
    if (!_artefactSlot) return;
    Artefact* a = InventoryManager::ArtefactInSlot(_artefactSlot->index);
    if (!a) return;
    switch (a->artefactPower) {
        case ArtefactPower::p6_fireball:
        case ArtefactPower::p22_instant_death:
            if (ObjectLinks::instance && ObjectLinks::instance->dungeonMessage)
                ObjectLinks::instance->dungeonMessage->Show(eng::Localisation::Get("message_select_monster"), 0);
            // These two powers need a target, so the artefact and its slot are only remembered
            // here. FireClickableArtefact reads them later and LocationClicked forgets them; the
            // other powers act at once.
            artefactReadyToFire = a;
            tappedArtefactSlot = _artefactSlot;
            break;
        case ArtefactPower::p9_demoralize:
            PlayArtefactSound();
            if (Grid()) Grid()->DoSomethingWithAllEnemies(a, 2, nullptr);
            break;
        case ArtefactPower::p12_seeingEye:
            seeingEyeCountDown = a->strength;
            if (Grid()) Grid()->ShowHideEnemies(true);
            PlayArtefactSound();
            break;
        case ArtefactPower::p15_massAttack:
            if (Grid()) Grid()->HitAllMOnsters(0, a);
            break;
        case ArtefactPower::p16_heal:
            if (RewardsManager::instance) RewardsManager::instance->RewardHP(a->strength);
            if (SoundManager::instance) SoundManager::instance->PlaySoundHealth();
            break;
        default: break;
    }
}

void ArtefactsManager::FireClickableArtefact(MonsterLocation* _monster) {
    Artefact* a = artefactReadyToFire;
    // Without a living target nothing happens and the pending artefact stays chosen.
    if (!a || !Alive(_monster)) return;
    if (a->artefactPower != ArtefactPower::p22_instant_death && a->artefactPower != ArtefactPower::p6_fireball) return;
    // Instant death uses the hit points still left. With 45 of 100 left, 46 per cent is passed
    // below; the added 1 outweighs what rounding can take away.
    const float amount = a->artefactPower == ArtefactPower::p22_instant_death ? static_cast<float>(_monster->monsterHP)
                                                                                : static_cast<float>(a->strength);
    fireballEffect.start = tappedArtefactSlot ? tappedArtefactSlot->gameObject() : nullptr;
    fireballEffect.end = _monster->gameObject();
    PlayEffect(EffectType::fireball);
    PercentDamage(_monster, static_cast<float>(R(amount / static_cast<float>(std::max(1, _monster->monsterInitialHP)) * 100) + 1));
}

void ArtefactsManager::LocationClicked() {
    if (selectMonsterText) selectMonsterText->gameObject()->SetActive(false);
    // Slot and artefact are cleared together, because FireClickableArtefact starts its bolt from
    // the remembered slot.
    artefactReadyToFire = nullptr;
    tappedArtefactSlot = nullptr;
}

}  // namespace korvun
