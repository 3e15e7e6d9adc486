/*
 * Keeps the hero's state during a run: hit points, strength, initiative, temporary boosts,
 * level-ups, death and revival. Init collects the bodies, then InitForGame derives the run's
 * values from the stored record plus equipment. Monster blows go through WasHit, which applies
 * invincibility, blocking and shields, while HitPlayer deals a given amount directly; both end in
 * the FinishWasHit sequence, which lowers HP and calls back. The boost counters are changed
 * through their setters, because these also keep bonuses and icons in step.
 */
#include "game/combat/Player.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/FadeMove.h"
#include "game/anim/ParticleController.h"
#include "game/anim/TransformShake.h"
#include "game/anim/TweenColor.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/HitEffects.h"
#include "game/combat/HitInfo.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterAnimator.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Spell.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/RewardsManager.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

namespace {

int32_t Rounded(float _value) { return SaturatingRound(_value); }

int32_t Selected() { return Globals::playerStats.selectedChar; }

// The selected character's entry of a per-character array of the record; a dummy when out of range.
int32_t& Entry(std::vector<int32_t>& _array) {
    // Cleared on each out-of-range access, so a value written to the dummy is gone by the next
    // call. selectedChar counts from 1; 0 becomes a huge index and ends up here.
    static int32_t none = 0;
    const size_t i = static_cast<size_t>(Selected() - 1);
    if (i >= _array.size()) return none = 0;
    return _array[i];
}

void Show(eng::Image* _image, bool _show) {
    if (_image) _image->gameObject()->SetActive(_show);
}
void Show(eng::Text* _text, bool _show) {
    if (_text) _text->gameObject()->SetActive(_show);
}

}  // namespace

// ---- Counters ----

void Player::SetInvincibleFor(int32_t _value) {
    const int32_t old = invincibleFor_;
    invincibleFor_ = _value;
    // Icon and text are switched when the count leaves or reaches zero; going from 3 to 2 changes
    // just the text.
    if (old == 0 && _value > 0) {
        Show(InvincibleText, true);
        Show(InvincibleIcon, true);
    } else if (old > 0 && _value <= 0) {
        Show(InvincibleText, false);
        Show(InvincibleIcon, false);
    }
    if (_value > 0 && InvincibleText) InvincibleText->SetText(std::to_string(_value) + "x");
}

void Player::SetRage1(int32_t _value) {
    const int32_t old = rage1_;
    // The bonus is half the strength at the moment rage starts: strength 40 gives 20. A new
    // positive count during rage keeps that amount, so it does not compound.
    if (old == 0 && _value > 0) {
        rage1AddedStrength = Rounded(static_cast<float>(strength) * 0.5f);
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(rage1AddedStrength);
    } else if (_value <= 0 && old >= 0) {
        // Takes back the amount that was added, not half of the current strength, which may have
        // changed since. If rage was not running the amount is 0.
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(-rage1AddedStrength);
        rage1AddedStrength = 0;
        Show(RageIcon, false);
    }
    rage1_ = _value;
}

// Works like SetRage1 with a counter and bonus of its own, at three quarters of strength: 40 gives
// 30.
void Player::SetRage2(int32_t _value) {
    const int32_t old = rage2_;
    if (old == 0 && _value > 0) {
        rage2AddedStrength = Rounded(static_cast<float>(strength) * 0.75f);
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(rage2AddedStrength);
    } else if (_value <= 0 && old >= 0) {
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(-rage2AddedStrength);
        rage2AddedStrength = 0;
        Show(RageIcon, false);
    }
    rage2_ = _value;
}

void Player::SetShield1(int32_t _value) {
    const int32_t old = shield1_;
    shield1_ = _value;
    // The amount is fetched when the shield starts; renewing the count while it runs keeps the old
    // amount.
    if (old == 0 && _value > 0) {
        shield1Added = Calculations::Shield();
        SetShield();
    } else if (_value <= 0 && old >= 0) {
        shield1Added = 0;
        SetShield();
    }
}

// Handles the count and the end of the shield. Unlike SetShield1 it does not fetch an amount, so
// callers that raise the count fill artefactShieldAdded themselves.
void Player::SetArtefactShield(int32_t _value) {
    const int32_t old = artefactShield_;
    artefactShield_ = _value;
    if (_value <= 0 && old >= 0) {
        artefactShieldAdded = 0;
        SetShield();
    }
}

// ---- Run set-up ----

void Player::Init() {
    // Keeps one entry per figure, null included, so an index into playerCharacters also fits
    // characterBodies. It has to be filled before InitForGame, which already resets the selected
    // body's animation.
    characterBodies.clear();
    for (eng::GameObject* figure : playerCharacters)
        characterBodies.push_back(figure ? figure->GetComponent<eng::CharacterBody>() : nullptr);
    InitForGame(false, nullptr);
    if (criticalLowHPRT) criticalLowHPRT->SetActive(false);
    // InitForGame has just shown the selected hero through RefreshImages, so the figures are
    // hidden again here.
    for (eng::GameObject* figure : playerCharacters)
        if (figure) figure->SetActive(false);
    RefreshCharacters(true);
}

// Starts a run or brings a fallen hero back. A revival keeps strength and initiative and restores
// part of the HP; a new run rebuilds all three from the record and equipment.
void Player::InitForGame(bool _reviving, Artefact* _revivingArtefact) {
    SetInvincibleFor(0);
    SetRage1(0);
    SetRage2(0);
    SetShield1(0);
    // The literal 0 picks the int32_t overload, not the one taking an artefact pointer.
    SetArtefactShield(0);

    // Must be set before RefreshImages, which returns at once for a hero who is not alive.
    lifeState = LifeState::live;
    PlayerStats& ps = Globals::playerStats;
    if (_reviving) {
        AddSaturating(ps.totalRevived, 1);
        LoadSave::SaveStatistics(true);
        RefreshImages();
    } else {
        RefreshImages();
        RefreshArtefactSlots();
    }

    const EquipmentManager* em = EquipmentManager::instance;
    const int32_t weapons = em ? em->WeaponsPower() : 0;
    const int32_t armour = em ? em->ArmorPowerTotal() : 0;
    const int32_t baseHP = Entry(ps.HP);
    // A record at its tops still gives a hero standing, not one wrapped below zero.
    const int32_t fullHP = SaturatingAdd(baseHP, armour, kStoredIntMin);
    initialHP = fullHP;
    if (!_reviving) {
        initiative = Entry(ps.initiative);
        strength = SaturatingAdd(Entry(ps.strength), weapons, kStoredIntMin);
        HP = fullHP;
    } else if (_revivingArtefact) {
        // The artefact's strength is a percentage here: 30 with a fullHP of 200 gives 60. A
        // revival without an artefact gives half, 100.
        HP = Rounded(static_cast<float>(_revivingArtefact->strength) * 0.01f * static_cast<float>(fullHP));
    } else {
        HP = Rounded(static_cast<float>(fullHP) * 0.5f);
    }

    expForNextLevel = Calculations::ExperienceForNextLevel(Selected());
    if (RewardsManager::instance) RewardsManager::instance->RefreshAll(false);
    // A revived hero gets up from where it fell; a new run starts standing.
    if (_reviving)
        PlayAnimation("revive");
    else
        ResetAnimation();
}

// ---- Experience and levels ----

void Player::GainExperience(int32_t _hitCount) {
    int32_t& exp = Entry(Globals::playerStats.exp);
    AddSaturating(exp, _hitCount);
    // Raises one level at most per call. With a threshold of 10, 8 points plus 3 blows make 11, so
    // the level goes up and 1 point remains.
    if (exp >= expForNextLevel) {
        IncreaseLevel(true, 1);
        // expForNextLevel still holds the threshold just passed; recomputing it before this line
        // would subtract the wrong amount.
        Entry(Globals::playerStats.exp) -= expForNextLevel;
        expForNextLevel = Calculations::ExperienceForNextLevel(Selected());
    }
    LoadSave::SaveExp(Selected(), true);
    if (RewardsManager::instance) RewardsManager::instance->RefreshExp();
}

// Raises the stored values, then adds the same gains to the running ones. When base HP goes from
// 100 to 110, a hero at 40 HP gets 50, so damage taken and equipment bonuses carry over.
void Player::IncreaseLevel(bool _effects, int32_t _byHowMuch) {
    PlayerStats& ps = Globals::playerStats;
    const int32_t hero = Selected();
    int32_t& level = Entry(ps.level);
    AddSaturating(level, _byHowMuch, 1);
    LoadSave::SaveLevel(hero, true);

    int32_t& baseInitiative = Entry(ps.initiative);
    int32_t& baseStrength = Entry(ps.strength);
    int32_t& baseHP = Entry(ps.HP);
    const int32_t oldInitiative = baseInitiative, oldStrength = baseStrength, oldHP = baseHP;
    // The level was raised above, so gains are looked up for the new one. The product is made in
    // 64 bits so it cannot overflow before AddSaturating limits it; the strength gain is given the
    // number of levels instead.
    AddSaturating(baseInitiative, int64_t{_byHowMuch} * Calculations::GainPerLevelInitiative(hero, level));
    AddSaturating(baseStrength, Calculations::GainPerLevelStrength(hero, level, _byHowMuch));
    AddSaturating(baseHP, int64_t{_byHowMuch} * Calculations::GainPerLevelHP(hero, level));
    LoadSave::SaveInitiative(hero, true);
    LoadSave::SaveHP(hero, true);
    LoadSave::SaveStrength(hero, true);

    AddSaturating(HP, int64_t{baseHP} - oldHP, kStoredIntMin);
    AddSaturating(strength, int64_t{baseStrength} - oldStrength, kStoredIntMin);
    AddSaturating(initiative, int64_t{baseInitiative} - oldInitiative, kStoredIntMin);

    if (SoundManager::instance) SoundManager::instance->PlaySoundLevelUp();
    if (_effects) {
        if (RewardsManager::instance) RewardsManager::instance->RefreshAll(true);
        if (levelUpPS && playerRT) levelUpPS->PlayPS(playerRT->position());
        if (levelUpText) levelUpText->Go(true);
    }
}

// ---- Boosts ----

void Player::SetRageSpell(const Spell* _spell) {
    if (!_spell) return;
    if (_spell->spellPower == ArtefactPower::spell_rage1)
        SetRage1(10);
    else if (_spell->spellPower == ArtefactPower::spell_rage2)
        SetRage1(20);
    else
        return;
    if (RageIcon) {
        RageIcon->SetSprite(_spell->spellSprite);
        Show(RageIcon, true);
    }
}

void Player::SetShield() {
    const int32_t total = artefactShieldAdded + shield1Added;
    Show(ShieldIcon, total > 0);
    Show(ShieldText, total > 0);
    if (total > 0 && ShieldText) ShieldText->SetText(std::to_string(total));
}

void Player::SetArtefactShield(const Artefact* _artefact) {
    // Ignored while an artefact shield is already counting, so a second one neither adds to it nor
    // extends it.
    if (!_artefact || artefactShield_ != 0) return;
    SetArtefactShield(3);
    artefactShieldAdded = _artefact->strength;
    SetShield();
}

// Strictly below a quarter: with an initialHP of 80, 19 is low and 20 is not. The first test
// avoids dividing by zero.
bool Player::LowHealth() const {
    return initialHP > 0 && static_cast<float>(HP) / static_cast<float>(initialHP) < 0.25f;
}

// Switches the artefact's shield on or off according to current health, which is why FinishWasHit
// runs it after a blow has landed.
void Player::CheckShieldUnderHP() {
    const Artefact* a =
        ArtefactsManager::instance ? ArtefactsManager::instance->DoIHaveArfetact(ArtefactPower::p23_shield_when_under) : nullptr;
    if (!a) return;
    if (LowHealth()) {
        artefactShieldAdded = a->strength;
        SetArtefactShield(20000);
    } else {
        artefactShieldAdded = 0;
        SetArtefactShield(0);
    }
    SetShield();
}

// ---- Blows ----

void Player::WasHit(MonsterLocation* _monsterLocation, Callback _callback) {
    // Cleared first so that a block from an earlier blow does not carry over; it is read again
    // after the artefact check below.
    attackBlocked = false;
    if (ArtefactsManager::instance) ArtefactsManager::instance->CheckArtefactsBeforePlayersBeingHit(_monsterLocation);
    isInvincible = false;
    bool blocked = true;
    int32_t damage = 0;
    // Invincibility is tested before blocking and uses up one count, even if the same blow was
    // also blocked.
    if (invincibleFor_ > 0) {
        isInvincible = true;
        SetInvincibleFor(invincibleFor_ - 1);
    } else if (!attackBlocked) {
        damage = Calculations::MonsterHitStrength(_monsterLocation ? _monsterLocation->monsterStrength : 0);
        if (shield1_ > 0) damage -= shield1Added;
        if (artefactShield_ > 0) damage -= artefactShieldAdded;
        // Shields cannot bring a blow to nothing: 10 damage against shields of 6 and 7 would be -3
        // and becomes 1.
        damage = std::max(1, damage);
        blocked = false;
    }
    StartSequence(FinishWasHit(_monsterLocation, std::move(_callback), blocked, true, damage));
}

// Takes the amount as given, past invincibility, blocks and shields. Without a monster location
// there is no attack animation, no wait for it and no artefact check afterwards.
void Player::HitPlayer(int32_t _strength, Callback _callback, bool _withSound, MonsterLocation* _monsterLocation) {
    StartSequence(FinishWasHit(_monsterLocation, std::move(_callback), false, _withSound, _strength));
}

void Player::FlashLowHealth() {
    if (!criticalLowHPRT) return;
    criticalLowHPRT->SetActive(true);
    criticalLowHPRT->SetLocalRotation(eng::LookRandom::Range(0.0f, 360.0f));
    if (criticalLowHP) {
        eng::GameObject* overlay = criticalLowHPRT;
        criticalLowHP->Go(false, [overlay] { overlay->SetActive(false); });
    }
}

eng::Sequence Player::FinishWasHit(MonsterLocation* _monsterLocation, Callback _callback, bool _blocked, bool _withSound,
                                   int32_t _strength) {
    const bool monsterStrikes = _monsterLocation && _monsterLocation->monster;
    if (monsterStrikes) {
        Monster* monster = _monsterLocation->monster;
        if (monster->animator) monster->animator->Play(monster->attackAnimationName);
        co_await eng::Wait(0.1f);
    }
    if (_blocked) {
        if (hitInfo)
            hitInfo->Go(hitInfoRT, 0, "     " + eng::Localisation::Get(isInvincible ? "msg_invinsible" : "msg_blocked"), true,
                        eng::Color{1, 1, 1, 1}, false);
        if (SoundManager::instance) SoundManager::instance->PlaySoundBlock();
        // This path leaves early, so it has to report the end of the blow itself.
        if (_callback) _callback();
        co_return;
    }
    HP = std::max(0, HP - _strength);
    if (RewardsManager::instance) RewardsManager::instance->RefreshHP(true);
    if (hitInfo)
        hitInfo->Go(hitInfoRT, _strength, "", true,
                    MonstersManager::instance ? MonstersManager::instance->hitColor : eng::Color{1, 0, 0, 1}, true);
    if (cameraShake) cameraShake->Go();
    if (HitEffects::instance) HitEffects::instance->HeroStruck(_monsterLocation, _strength, initialHP);
    PlayAnimation("hit");
    if (LowHealth()) FlashLowHealth();
    if (_withSound && SoundManager::instance) {
        const size_t i = static_cast<size_t>(Selected() - 1);
        const CharacterParams params = i < characterParams.size() ? characterParams[i] : CharacterParams{};
        SoundManager::instance->PlaySoundHit(params.HitSound, params.VolumeCoef);
    }
    co_await eng::Wait(0.05f);
    // The body animates on its own each frame; the recoil started above runs on.
    if (monsterStrikes && ArtefactsManager::instance)
        ArtefactsManager::instance->CheckArtefactsAfterPlayersBeingHit(_monsterLocation);
    // Checked after the damage is taken, so a shield raised here first helps against the next
    // blow.
    CheckShieldUnderHP();
    if (_callback) _callback();
}

// ---- Death and revival ----

void Player::Die() {
    if (SoundManager::instance) SoundManager::instance->PlaySoundPlayerDied();
    // Until InitForGame sets this back to live, RefreshImages leaves the figures alone.
    lifeState = LifeState::dead;
    PlayAnimation("death");
}

void Player::ReviveByArtefact(Artefact* _artefact) {
    InitForGame(true, _artefact);
    if (levelUpPS && playerRT) levelUpPS->PlayPS(playerRT->position());
}

// ---- Display ----

void Player::RefreshImages() {
    if (lifeState != LifeState::live) return;
    const size_t i = static_cast<size_t>(Selected() - 1);
    // Only the selected hero stands in the dungeon.
    for (size_t k = 0; k < playerCharacters.size(); ++k)
        if (playerCharacters[k] && k != i) playerCharacters[k]->SetActive(false);
    if (i < playerCharacters.size() && playerCharacters[i]) {
        playerCharacters[i]->SetLocalScale({55, 55, 1});
        if (playerRT) playerCharacters[i]->SetPosition(playerRT->position());
        playerCharacters[i]->SetActive(true);
    }
}

void Player::RefreshCharacters(bool _all) {
    for (size_t i = 0; i < equipCharacters.size(); ++i) {
        EquipCharacter* c = equipCharacters[i];
        if (!c) continue;
        if (_all) {
            c->Init();
            c->Refresh(static_cast<int32_t>(i));
        } else if (static_cast<int32_t>(i) == Selected() - 1) {
            c->Refresh(static_cast<int32_t>(i));
        }
    }
}

void Player::RefreshArtefactSlots() {
    for (ArtefactSlot* slot : artefactSlots)
        if (slot) slot->Refresh(true);
}

// Gives null when the selection is out of range or the figure has no body, and the two animation
// methods below then do nothing.
eng::CharacterBody* Player::SelectedBody() const {
    const size_t i = static_cast<size_t>(Selected() - 1);
    return i < characterBodies.size() ? characterBodies[i] : nullptr;
}

void Player::ResetAnimation() {
    if (eng::CharacterBody* body = SelectedBody()) body->ResetToDefault();
}

void Player::PlayAnimation(const std::string& _animName) {
    if (eng::CharacterBody* body = SelectedBody()) body->Play(_animName);
}

}  // namespace korvun
