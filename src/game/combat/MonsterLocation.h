/*
 * Holds what one tile knows about its monster and offers the steps of a fight as methods. The
 * state is filled by InitForGame, worn down by blows and partly cleared by Reset, so the same
 * overlay can serve one monster after another. Stun and poison are private and go through setters,
 * because a change must also redraw redText.
 */
#pragma once
#include <string>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"
#include "game/combat/FightManager.h"

namespace korvun {

class Animation;
class Monster;
class Location;
class Key;
class SpecialEncounter;

// The monster overlay of one tile: the figure standing on it, its numbers and status label,
// and the pictures of encounters shown on the tile.
class MonsterLocation : public eng::Component {
public:
    // Editor links.
    Location* location = nullptr;
    eng::Text* monsterStrengthText = nullptr;
    eng::Text* monsterHPText = nullptr;
    eng::Text* redText = nullptr;
    eng::Image* SEImage = nullptr;
    eng::GameObject* statsRoot = nullptr;
    Animation* monsterStatsAnim = nullptr;

    // State.
    Monster* monster = nullptr;
    bool boss = false;
    int monsterStrength = 0;
    int monsterHP = 0;
    int monsterInitialHP = 0;
    int monsterInitiative = 0;
    // Blows taken so far; this becomes the experience granted at death.
    int hitCount = 0;
    // The key left on the tile when this monster dies, or null.
    Key* HoldsKey = nullptr;
    bool fighting = false;
    int stunnedFor() const { return _stunnedForTimes; }
    void SetStunnedFor(int _value);
    bool poisoned() const { return _poisoned; }
    void SetPoisoned(bool _value);

    // A blow's completion notification.
    using FinishedAttack = FightManager::FinishedAttack;

    void InitForGame(Location* _location, bool _dungeon, bool _boss);
    void ShowMonster();
    void RefreshStats(bool _withAnimation, bool _show);
    void WasHit(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts, float _percentOfMonsterHP);
    // Does nothing while the monster has HP left.
    void FinishAttackOnMonster();
    void Die();
    void Reset();
    void ShowSpecialEncounter(SpecialEncounter* _specilEncounter);
    void ShowSpriteWatchAd();
    void ShowMonstersShadow(bool _show);
    void PlayPlayerAttackAnimation();

private:
    void SetRedText();
    void ShowOverlay();
    eng::Sequence HitSequence(bool _playerAttacks, FinishedAttack _callback, bool _useArtefacts, float _percentOfMonsterHP);
    eng::Sequence FinishDying(Location* _tile, Monster* _figure, bool _showAgain);
    // The label shows one less than this, so at 1 there is no stun left to display.
    int _stunnedForTimes = 0;
    bool _poisoned = false;
};

}  // namespace korvun
