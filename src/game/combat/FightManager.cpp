#include "game/combat/FightManager.h"

#include "engine/platform/Localisation.h"
#include "game/anim/ParticleController.h"
#include "game/combat/ArtefactPower.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/dungeon/Location.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

void FightManager::StartAttack(Location* _location) {
    if (_location && _location->monsterLocation) _location->monsterLocation->Die();
}

void FightManager::FinishAttack() {
    Player* player = Player::instance;
    if (!player) return;
    if (player->HP <= 0) {
        // Input to the dungeon stays blocked until the game-over window or the revival takes over.
        if (showingGameOver) return;
        showingGameOver = true;
        Artefact* reincarnate =
            ArtefactsManager::instance ? ArtefactsManager::instance->DoIHaveArfetact(ArtefactPower::p21_reincarnate) : nullptr;
        if (player->revivedByArtefact == 0 && reincarnate) {
            player->revivedByArtefact += 1;
            player->Die();
            StartSequence(ReviveByArtefactSequence(reincarnate));
        } else {
            player->Die();
            StartSequence(GameOverSequence());
        }
        return;
    }
    fighting = false;
    if (ArtefactsManager::instance) ArtefactsManager::instance->CheckAddedStrength();
}

eng::Sequence FightManager::GameOverSequence() {
    if (GameOverMenu::instance) GameOverMenu::instance->Show(0.3f);
    co_await eng::Wait(0.3f);
    fighting = false;
    showingGameOver = false;
}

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
