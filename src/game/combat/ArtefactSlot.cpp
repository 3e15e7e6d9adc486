/*
 * Drives one artefact slot, from showing what is equipped to counting turns and handing a due
 * artefact to ArtefactsManager. Refresh loads the slot and restarts its count, CountDown runs it
 * down a turn at a time, and a tap on a ready slot restarts it before the power is used. Refresh
 * must come first, because CountDown relies on the flags and the count it sets.
 */
#include "game/combat/ArtefactSlot.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "game/anim/FadeScale.h"
#include "game/anim/ParticleController.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/core/Globals.h"
#include "game/economy/InventoryManager.h"

namespace korvun {

void ArtefactSlot::SetInteractable(bool _on) {
    // The state is kept here as well as on the button, so taps are still judged correctly when no
    // button is attached.
    ready_ = _on;
    if (slotButton) slotButton->SetInteractable(_on);
}

void ArtefactSlot::ShowCount(bool _visible) {
    if (!artefactCoolDown) return;
    artefactCoolDown->SetText(std::to_string(coolDown_));
    artefactCoolDown->gameObject()->SetActive(_visible);
}

void ArtefactSlot::Refresh(bool _refreshedFromInGame) {
    if (ps3) ps3->StopPS();
    const Artefact* a = InventoryManager::ArtefactInSlot(index);
    containsClickable_ = false;
    countDown_ = false;
    SetInteractable(false);
    if (a) {
        if (artefactImage) {
            artefactImage->SetSprite(a->artefaktSprite);
            artefactImage->gameObject()->SetActive(true);
        }
        if (emptyImage) emptyImage->gameObject()->SetActive(false);
        containsClickable_ = a->triggeredByPlayer;
        countDown_ = a->countDown;
        if (containsClickable_ || countDown_) coolDown_ = a->coolDown;
        ShowCount(_refreshedFromInGame && (containsClickable_ || countDown_));
    } else {
        if (emptyImage) emptyImage->gameObject()->SetActive(true);
        if (artefactImage) {
            artefactImage->SetSprite({});
            artefactImage->gameObject()->SetActive(false);
        }
        coolDown_ = 0;
        ShowCount(false);
    }
    // A selectedChar of 0 wraps to a huge value here and fails the size check below, so the slot
    // stays where it is.
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    if (_refreshedFromInGame && hero < AreaPositions.size()) {
        const eng::Vec3 p = gameObject()->localPosition();
        gameObject()->SetLocalPosition({AreaPositions[hero].x, AreaPositions[hero].y, p.z});
    }
}

void ArtefactSlot::CountDown() {
    // The count stops at 1 and the next call is the one that acts: from 3, two calls show 2 and 1,
    // and the third ends the count.
    if (coolDown_ > 1) {
        --coolDown_;
        ShowCount(true);
        return;
    }
    const Artefact* a = InventoryManager::ArtefactInSlot(index);
    if (containsClickable_) {
        // ready_ is still false only on the first call after the count ends, so the glow starts
        // once; it must be tested before SetInteractable sets it.
        if (ps3 && !ready_) ps3->Play();
        if (artefactCoolDown) artefactCoolDown->gameObject()->SetActive(false);
        SetInteractable(true);
        // A ready healing artefact waits for its tap; it heals when fired, not on every turn.
        return;
    }
    if (countDown_) {
        // Restarts the count before the effect. Of the count-down powers only healing is triggered
        // from here.
        Refresh(true);
        if (a && a->artefactPower == ArtefactPower::p16_heal && ArtefactsManager::instance)
            ArtefactsManager::instance->PrepareClickableArtefact(this);
    }
}

void ArtefactSlot::TapArtefactInGame() {
    if (FightManager::instance && FightManager::instance->fighting) return;
    if (!ready_) return;
    // Clears ready_ and restarts the count first, so a second tap does nothing until the new count
    // ends.
    Refresh(true);
    if (ArtefactsManager::instance) ArtefactsManager::instance->PrepareClickableArtefact(this);
}

void ArtefactSlot::SelectArtefact() {
    if (InventoryManager* inv = InventoryManager::instance) {
        inv->HideCategoryLabels();
        inv->ResetSlots();
        inv->ShowArtefacts(true, this);
    }
}

void ArtefactSlot::ArtefactFiredEffect() {
    ++firedEffects;
    const eng::Vec3 at = gameObject()->position();
    if (ps1) ps1->PlayPS(at);
    if (ps2) ps2->PlayPS(at);
    if (fadeScaleScript) fadeScaleScript->Go(true);
}

}  // namespace korvun
