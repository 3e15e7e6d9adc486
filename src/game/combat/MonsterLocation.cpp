/*
 * Runs the fight on one dungeon tile, from placing a figure to leaving bones or a reward.
 * InitForGame takes a figure and works out its numbers, ShowMonster reveals it and locks the
 * neighbouring tiles, and WasHit starts a timed sequence that lowers monsterHP. At zero, Die
 * unlocks the neighbours, clears the tile and places any key or treasure, and FinishDying tidies
 * up a moment later. Figures come from a shared pool: the assigned flag marks one as taken, and
 * Reset gives it back. The same overlay also presents encounter characters and pictures.
 */
#include "game/combat/MonsterLocation.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/Animation.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/FightManager.h"
#include "game/combat/HitEffects.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterAnimator.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncountersManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationItems.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Treasure.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

// One world unit of the original layout in the grid's units (a tile is 150 across).
constexpr float kWorldUnit = 20.0f;

void QueueMessage(const std::string& _text, int _reward, const eng::Sprite& _sprite, bool _rewardGold) {
    if (ObjectLinks::instance && ObjectLinks::instance->dungeonMessage)
        ObjectLinks::instance->dungeonMessage->Show(_text, _reward, _sprite, _rewardGold);
}

}  // namespace

void MonsterLocation::SetStunnedFor(int _value) {
    _stunnedForTimes = _value;
    SetRedText();
}

void MonsterLocation::SetPoisoned(bool _value) {
    _poisoned = _value;
    SetRedText();
}

// Rebuilds the whole label from both states, so either setter can call it. The number shown is one
// less than the counter: a counter of 3 shows 2, and a counter of 1 shows no stun line. With
// nothing to report the label is hidden.
void MonsterLocation::SetRedText() {
    if (!redText) return;
    std::string text;
    if (_poisoned) text = eng::Localisation::Get("UI_poisoned");
    if (_stunnedForTimes > 1) {
        if (!text.empty()) text += "\n";
        text += eng::Localisation::Get("UI_stunned") + " " + std::to_string(_stunnedForTimes - 1);
    }
    redText->SetText(text);
    redText->gameObject()->SetActive(!text.empty());
}

// Prepares the tile without showing the numbers. A null _location keeps the tile from an earlier
// call; numbers, status and hit count are all set anew for the new monster.
void MonsterLocation::InitForGame(Location* _location, bool _dungeon, bool _boss) {
    if (_location) location = _location;
    HoldsKey = nullptr;
    boss = _boss;
    monster = nullptr;
    const LocationDef* def = Globals::ActualLocationDef;
    MonstersManager* mm = MonstersManager::instance;
    if (_boss && def && !def->BossMonsters.empty() && mm) {
        const Monster* kind = def->BossMonsters[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(def->BossMonsters.size())))];
        monster = mm->GetMonsterInstance(kind);
    }
    // Also reached by a boss when the dungeon's own list gave no figure, for example because it is
    // empty; the area then picks by weight.
    if (!monster && Globals::actualMenuArea && Globals::actualMenuArea->area)
        monster = Globals::actualMenuArea->area->FindMonsterByWeight(_dungeon, _boss);
    if (monster && location) {
        eng::GameObject* f = monster->gameObject();
        f->SetPosition(location->gameObject()->position());
        eng::Vec3 p = f->localPosition();
        // The figure has taken the tile's world position and now drops by 0.5 * 20 = 10 units in
        // its parent's space.
        p.y -= 0.5f * kWorldUnit;
        f->SetLocalPosition(p);
        // Marks the pooled figure as taken; without this GetMonsterInstance could hand the same
        // one to another tile.
        monster->assigned = true;
    }
    const int32_t row = location ? location->row : 0, column = location ? location->column : 0;
    monsterStrength = Calculations::EnemyStrength(monster, row, column, _boss);
    monsterHP = Calculations::EnemyHP(monster, row, column, _boss);
    monsterInitiative = Calculations::EnemyInitiative(monster, row, column, _boss);
    // Stays unchanged while monsterHP falls, because percentage damage and the heavy-blow test are
    // measured against full health.
    monsterInitialHP = monsterHP;
    RefreshStats(false, false);
    SetStunnedFor(0);
    SetPoisoned(false);
    hitCount = 0;
}

void MonsterLocation::RefreshStats(bool _withAnimation, bool _show) {
    if (_show && statsRoot && !statsRoot->activeSelf()) statsRoot->SetActive(true);
    if (monsterStrengthText) monsterStrengthText->SetText(Helpers::NumberToString(monsterStrength));
    if (monsterHPText) monsterHPText->SetText(Helpers::NumberToString(monsterHP));
    if (monsterStatsAnim) {
        // Rewinding and restoring full scale clears whatever an interrupted pop left behind, even
        // when no new one starts.
        monsterStatsAnim->Rewind();
        if (statsRoot) statsRoot->SetLocalScale({1, 1, 1});
        if (_withAnimation) monsterStatsAnim->Play("monsterStatsPop");
    }
}

void MonsterLocation::ShowOverlay() {
    gameObject()->SetActive(true);
    if (location && location->locationItems) location->locationItems->gameObject()->SetActive(true);
}

void MonsterLocation::ShowMonster() {
    if (statsRoot) statsRoot->SetActive(true);
    ShowOverlay();
    if (monster) {
        eng::GameObject* f = monster->gameObject();
        const eng::Vec3 s = f->localScale();
        // A pooled figure may have stood as a boss, larger; every figure starts at its own size.
        const float x = location && location->column == 0 ? 1.0f : -1.0f;
        // Columns other than 0 get a negative x scale, which mirrors the figure; a missing
        // location is treated the same way.
        f->SetLocalScale({x, 1, s.z});
        f->SetActive(true);
        if (monster->animator) monster->animator->ResetToDefault();
    }
    if (MonstersManager::instance) MonstersManager::instance->LockUnlockLocationsAround(location, true);
    if (boss && HitEffects::instance) HitEffects::instance->BossAppears(this);
    if (boss) QueueMessage(eng::Localisation::Get("UI_boss"), 0, {}, false);
}

void MonsterLocation::WasHit(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts, float _percentOfMonsterHP) {
    // The callback still runs when there is nothing to hit, so a caller waiting for the end of the
    // blow is not left hanging.
    if (!monster) {
        fighting = false;
        if (_callback) _callback();
        return;
    }
    StartSequence(HitSequence(_playerAttacks, std::move(_callback), _useArtefacts, _percentOfMonsterHP));
}

// Plays one blow in a fixed order: artefact effects, damage, hit label, more artefact effects,
// then death if HP is gone. The callback comes last, when Die has already cleared the tile but the
// delayed part of FinishDying is still to come.
eng::Sequence MonsterLocation::HitSequence(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts,
                                           float _percentOfMonsterHP) {
    FightManager* fight = FightManager::instance;
    ArtefactsManager* artefacts = ArtefactsManager::instance;
    if (_playerAttacks && fight) fight->fighting = true;
    if (_useArtefacts && artefacts) artefacts->CheckArtefactsBeforePlayersAttack(this);
    // Read after the artefact check above, so a change it makes to the player's strength counts
    // for this blow. Without artefacts the damage is a share of full health: 25 percent of 80 HP
    // is 20, however much is left.
    int strength = _useArtefacts ? Globals::actualPlayersStrength
                                 : SaturatingRound(_percentOfMonsterHP / 100.0f * static_cast<float>(monsterInitialHP));
    // A blow takes at least 1, even when the share rounds to nothing, as 1 percent of 30 HP does.
    if (strength <= 0) strength = 1;
    AddSaturating(Globals::playerStats.totalDamageDealt, strength);
    if (_playerAttacks) PlayPlayerAttackAnimation();
    co_await eng::Wait(0.05f);
    monsterHP = std::max(0, monsterHP - strength);
    if (MonstersManager* mm = MonstersManager::instance) {
        // A heavy blow reads as one: larger, golden and marked.
        const bool heavy = HitEffects::Heavy(strength, monsterInitialHP);
        mm->ShowHitInfo(location, strength, heavy ? Helpers::NumberToString(-strength) + "!" : "", true,
                        heavy ? palette::heavyHitText : mm->hitColor, true,
                        heavy && HitEffects::instance ? HitEffects::instance->heavyLabelScale : 1.0f);
    }
    if (HitEffects::instance) HitEffects::instance->MonsterStruck(this, strength);
    ++hitCount;
    if (monsterHPText) monsterHPText->SetText(Helpers::NumberToString(monsterHP));
    if (_useArtefacts && artefacts) artefacts->CheckArtefactsAfterPlayersAttack(this);
    if (_playerAttacks) co_await eng::Wait(0.25f);
    // Has to run before FinishAttackOnMonster, since Die resets this overlay and the monster would
    // no longer be there to examine.
    if (monsterHP <= 0 && _useArtefacts && artefacts) artefacts->CheckArtefactsAfterMonsterDies(this);
    FinishAttackOnMonster();
    if (_callback) _callback();
}

void MonsterLocation::FinishAttackOnMonster() {
    if (monsterHP > 0) return;
    // Experience equals the number of blows this monster took, so three blows give 3; a hero with
    // no HP left gets none.
    if (Player* player = Player::instance; player && player->HP > 0) player->GainExperience(hitCount);
    Die();
}

void MonsterLocation::Die() {
    // Once the tile has been cleared the monster is null, so a repeated call for the same death
    // stops here.
    if (!monster || !location) return;
    if (HitEffects::instance) HitEffects::instance->MonsterDied(this);
    Location* tile = location;
    if (ParticlesManager* pm = ParticlesManager::instance) pm->PlayParticle(pm->monsterDeathPS, gameObject()->position());
    if (MonstersManager::instance) MonstersManager::instance->LockUnlockLocationsAround(tile, false);
    // Copied now because Clear resets this overlay, after which monster and HoldsKey are null.
    const bool wasBoss = boss;
    Key* key = HoldsKey;
    Monster* figure = monster;
    ++Globals::monstersKilled;
    AddSaturating(Globals::playerStats.totalMonstersKilled, 1);
    fighting = false;
    if (FightManager::instance) FightManager::instance->fighting = false;
    tile->Clear(false);  // resets this overlay too
    bool showAgain = false;
    if (wasBoss) {
        tile->contains = Location::Contains::treasure;
        tile->interactable = true;
        if (tile->TileImage) tile->TileImage->raycastTarget = true;
        tile->Unlocked = true;
        if (AreaManager::instance && AreaManager::instance->ChestUnlockedEffect)
            AreaManager::instance->ChestUnlockedEffect->PlayPS(tile->gameObject()->position());
        tile->CreateTreasure(true, false, true, false);
        showAgain = true;
    }
    if (key) {
        // A key outranks treasure: it replaces the tile's content type, even one just set for a
        // boss, and the treasure check below is skipped.
        key->keyState = KeyState::found;
        tile->contains = Location::Contains::Key;
        tile->CreateKey(key);
        showAgain = true;
    } else if (Calculations::MonsterDiedShowTreasure(wasBoss)) {
        tile->contains = Location::Contains::treasure;
        tile->CreateTreasure(false, false, figure->boss, false);
        showAgain = true;
    }
    // Bosses are left out of the dungeon's monster count. When 1 ordinary monster is left, its
    // death brings the count to 0 and queues the reward message.
    if (!wasBoss && AreaManager::instance) {
        AreaManager* am = AreaManager::instance;
        am->SetTotalMonstersInDungeon(am->TotalMonstersInDungeon() - 1);
        if (am->TotalMonstersInDungeon() == 0) {
            const ObjectLinks* links = ObjectLinks::instance;
            const int gold = Calculations::GetTreasureAmount(links ? links->goldManyTreasure : nullptr);
            // Paid by the message when it shows, with the selected hero's gold picture.
            eng::Sprite goldPicture;
            // selectedChar counts from 1. A value of 0 would become a huge index here and fail the
            // size test, leaving the picture empty.
            const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
            if (links && hero < links->goldTreasures.size() && links->goldTreasures[hero])
                goldPicture = links->goldTreasures[hero]->treasureSprite;
            QueueMessage(eng::Localisation::Get("message_all_monsters_defeated"), gold, goldPicture, true);
        }
    }
    if (LocalQuestManager::instance) LocalQuestManager::instance->EvaluateQuests(figure->monsterIndex, nullptr, 1);
    StartSequence(FinishDying(tile, figure, showAgain));
}

eng::Sequence MonsterLocation::FinishDying(Location* _tile, Monster* _figure, bool _showAgain) {
    co_await eng::WaitReal(0.1f);
    // During the wait the freed figure may have been taken from the pool for another tile; hiding
    // it then would make that tile's monster vanish.
    if (_figure && !_figure->assigned) _figure->gameObject()->SetActive(false);
    if (_showAgain) {
        _tile->EnableLocation(false);
        _tile->ShowLocation(0.5f, true, false);
    }
    if (_tile->BonesSprite) {
        const std::vector<eng::Sprite>* bones = ObjectLinks::instance ? &ObjectLinks::instance->bonesSprites : nullptr;
        eng::Sprite pic{"art:bone"};
        if (bones && !bones->empty())
            pic = (*bones)[static_cast<size_t>(eng::LookRandom::Range(0, static_cast<int>(bones->size())))];
        _tile->BonesSprite->SetSprite(pic);
        _tile->BonesSprite->SetEnabled(true);
    }
}

// Hands the figure back to the pool but does not hide it, which FinishDying or ResetMonsters does.
// The boss flag, the numbers and the hit count stay as they were until InitForGame writes them
// again.
void MonsterLocation::Reset() {
    if (statsRoot) statsRoot->SetActive(false);
    if (redText) {
        redText->SetText("");
        redText->gameObject()->SetActive(false);
    }
    if (SEImage) SEImage->SetEnabled(false);
    // Must come before the pointer is dropped, or the figure would stay marked as taken until
    // ResetMonsters.
    if (monster) monster->assigned = false;
    gameObject()->SetActive(true);
    monster = nullptr;
    HoldsKey = nullptr;
    _stunnedForTimes = 0;
    _poisoned = false;
}

// Shows an encounter in place of a monster. The offer, wizard and quest characters are single
// objects shared through MonstersManager, so showing one here moves it from wherever it stood.
// Teleports are passed on to SpecialEncountersManager, and wells, fountains and calculations use
// this tile's own picture. A null encounter still hides the numbers and activates the overlay.
void MonsterLocation::ShowSpecialEncounter(SpecialEncounter* _specilEncounter) {
    MonstersManager* mm = MonstersManager::instance;
    auto standHere = [this](eng::GameObject* figure) {
        if (!figure) return;
        if (location) figure->SetPosition(location->gameObject()->position());
        figure->SetActive(true);
    };
    if (_specilEncounter) {
        switch (_specilEncounter->type) {
            case SpecialEncounterType::specialOffer: standHere(mm ? mm->specialOfferCharacter : nullptr); break;
            case SpecialEncounterType::wizard: standHere(mm ? mm->wizardCharacter : nullptr); break;
            case SpecialEncounterType::quest: standHere(mm ? mm->questCharacter : nullptr); break;
            case SpecialEncounterType::teleport2floors:
            case SpecialEncounterType::teleportToBottom:
                if (SpecialEncountersManager::instance)
                    SpecialEncountersManager::instance->ShowSETeleport(location, _specilEncounter);
                break;
            case SpecialEncounterType::well:
            case SpecialEncounterType::fountain:
            case SpecialEncounterType::calculations:
                if (SEImage && !_specilEncounter->specialEncounterSprite.empty()) {
                    SEImage->SetSprite(_specilEncounter->specialEncounterSprite);
                    SEImage->SetEnabled(true);
                }
                break;
            case SpecialEncounterType::none: break;
        }
    }
    if (statsRoot) statsRoot->SetActive(false);
    ShowOverlay();
}

void MonsterLocation::ShowSpriteWatchAd() {
    MonstersManager* mm = MonstersManager::instance;
    if (mm && mm->spriteWatchAdCharacter) {
        if (location) mm->spriteWatchAdCharacter->SetPosition(location->gameObject()->position());
        mm->spriteWatchAdCharacter->SetActive(true);
    }
    if (statsRoot) statsRoot->SetActive(false);
    ShowOverlay();
}

// The flag decides about the numbers alone; the figure is activated for either value.
void MonsterLocation::ShowMonstersShadow(bool _show) {
    if (statsRoot) statsRoot->SetActive(!_show);
    if (monster) monster->gameObject()->SetActive(true);
}

void MonsterLocation::PlayPlayerAttackAnimation() {
    if (Player::instance) Player::instance->PlayAnimation("attack");
}

}  // namespace korvun
