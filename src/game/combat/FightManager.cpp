/*
 * Plays out one exchange of blows between the hero and a monster as a chain of callbacks.
 * StartAttack picks who strikes first and hands that blow the next step as its completion; the
 * other side then answers if it still can, and FinishAttack closes the exchange. The fighting flag
 * holds off new exchanges throughout, and when the hero dies it stays set until a game-over or
 * revival sequence clears it. Reset drops the steps still pending from an abandoned exchange.
 */
#include "game/combat/FightManager.h"

#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/combat/ArtefactPower.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/dungeon/Location.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

MonsterLocation* Fought(const Location* _location) { return _location ? _location->monsterLocation : nullptr; }

// The monster can still take or deal a blow; a hidden overlay could not run its blow to the end.
bool Standing(const MonsterLocation* _monster) {
    return _monster && _monster->monster && _monster->monsterHP > 0 && _monster->gameObject()->activeInHierarchy();
}

bool HeroAlive() { return Player::instance && Player::instance->HP > 0; }

}  // namespace

// The returned callback remembers the exchange number of its creation and does nothing if the
// number has moved on. A step made in exchange 4 is dead once Reset raises the counter to 5.
FightManager::FinishedAttack FightManager::Step(void (FightManager::*_step)()) {
    const uint64_t exchange = exchange_;
    return [this, exchange, _step] {
        if (exchange == exchange_) (this->*_step)();
    };
}

void FightManager::StartAttack(Location* _location) {
    if (fighting) return;
    MonsterLocation* monster = Fought(_location);
    Player* player = Player::instance;
    if (!monster || !player) {
        eng::Log::Warn("fight: a tap on a tile without a monster overlay or without the hero is ignored");
        return;
    }
    if (!Standing(monster)) {
        eng::Log::Warn("fight: the tapped tile has no living monster; no exchange starts");
        return;
    }
    // Raised before the first Step call below, so that the callbacks of this exchange carry the
    // new number.
    ++exchange_;
    killEndPending_ = true;
    location = _location;
    playerAttacksFirst = Calculations::PlayerAttacksFirst(monster);
    fighting = true;
    monster->fighting = true;
    Globals::actualPlayersStrength = player->strength;
    Globals::actualPlayersHP = player->HP;
    // A stunned monster cannot open the exchange, whatever the usual order says.
    if (monster->stunnedFor() > 0) playerAttacksFirst = true;
    if (playerAttacksFirst)
        monster->WasHit(true, Step(&FightManager::MonsterAttacks), true, 0);
    else
        player->WasHit(monster, Step(&FightManager::PlayerAttacks));
}

// Second half of an exchange the monster opened. If its blow killed the hero, or the monster can
// no longer fight, the exchange goes straight to its end.
void FightManager::PlayerAttacks() {
    MonsterLocation* monster = Fought(location);
    if (HeroAlive() && Standing(monster))
        monster->WasHit(true, Step(&FightManager::FinishAttack), true, 0);
    else
        FinishAttack();
}

void FightManager::MonsterAttacks() {
    MonsterLocation* monster = Fought(location);
    // The stun is tested again here, since a monster stunned at this point must not answer the
    // hero's blow.
    if (HeroAlive() && Standing(monster) && monster->stunnedFor() == 0)
        Player::instance->WasHit(monster, Step(&FightManager::FinishAttack));
    else
        FinishAttack();
}

// Also called after damage from outside an exchange, so location may still name an earlier
// monster, or none.
void FightManager::FinishAttack() {
    MonsterLocation* monster = Fought(location);
    if (monster) monster->fighting = false;
    Player* player = Player::instance;
    if (!player) {
        fighting = false;
        return;
    }
    if (player->HP <= 0) {
        // Input to the dungeon stays blocked until the game-over window or the revival takes over.
        if (!showingGameOver) {
            // Set before the sequence starts, so another ending that finds the hero at 0 hit
            // points does not start a second death or revival.
            showingGameOver = true;
            Artefact* reincarnate =
                ArtefactsManager::instance ? ArtefactsManager::instance->DoIHaveArfetact(ArtefactPower::p21_reincarnate) : nullptr;
            // The artefact revives only while the hero's count is 0; after that a death leads to
            // the game-over window even if the artefact is still owned.
            if (player->revivedByArtefact == 0 && reincarnate) {
                player->revivedByArtefact += 1;
                player->Die();
                StartSequence(ReviveByArtefactSequence(reincarnate));
            } else {
                player->Die();
                StartSequence(GameOverSequence());
            }
        }
    } else {
        fighting = false;
        if (ArtefactsManager::instance) ArtefactsManager::instance->CheckAddedStrength();
    }
    // The monster dies even if the hero fell in the same exchange, but experience goes only to a
    // living hero.
    if (monster && monster->monsterHP <= 0 && killEndPending_) {
        if (player->HP > 0) player->GainExperience(monster->hitCount);
        monster->Die();
    }
    killEndPending_ = false;
}

// Stopped sequences never reach their last lines, so the window and both flags they would have
// tidied up are put right here. Otherwise fighting could stay set and block StartAttack.
void FightManager::Reset() {
    ++exchange_;
    killEndPending_ = false;
    StopAllSequences();
    if (reviveByArtefactWindow && reviveByArtefactWindow->isOpen()) reviveByArtefactWindow->Hide(0);
    fighting = false;
    showingGameOver = false;
}

eng::Sequence FightManager::GameOverSequence() {
    if (GameOverMenu::instance) GameOverMenu::instance->Show(0.3f);
    co_await eng::Wait(0.3f);
    fighting = false;
    showingGameOver = false;
}

// fighting stays set from the death until a second after the revival, so no new exchange can start
// while the window is up.
eng::Sequence FightManager::ReviveByArtefactSequence(Artefact* _artefact) {
    if (reviveByArtefactWindow) reviveByArtefactWindow->Show(0);
    if (reviveEffect) reviveEffect->Play();
    if (Player* player = Player::instance; player && player->hitInfo)
        player->hitInfo->Go(player->hitInfoRT, 0, eng::Localisation::Get("UI_reviving"), true, eng::Color{1, 1, 1, 1}, false);
    co_await eng::Wait(0);
    if (Player::instance) Player::instance->ReviveByArtefact(_artefact);
    co_await eng::Wait(1);
    if (reviveByArtefactWindow) reviveByArtefactWindow->Hide(0);
    fighting = false;
    showingGameOver = false;
}

}  // namespace korvun
