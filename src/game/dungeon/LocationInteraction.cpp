// Taps on a tile, its reveal and the use of what it holds.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/ParticlesManager.h"
#include "game/anim/RectTransformFloat.h"
#include "game/audio/SoundManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/ImpWatchAd.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncounterCalculations.h"
#include "game/combat/EncounterTeleport.h"
#include "game/combat/EncounterWell.h"
#include "game/combat/EncounterWizard.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/MoveKey.h"
#include "game/dungeon/Wall.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Offer.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/StoryUI.h"

namespace korvun {

namespace {

SoundManager* Sound() { return SoundManager::instance; }
ArtefactsManager* Artefacts() { return ArtefactsManager::instance; }

const Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }

// False when no LocationDef is set, so a missing definition never counts as the last floor.
bool LastFloor() {
    return Globals::ActualLocationDef && Globals::actualDungeonFloor == Globals::ActualLocationDef->Floors();
}

// The on-tile picture of a treasure, chest or spell: shown, floating when the kind asks for it.
void ShowTreasureImage(RectTransformFloat* image, bool floating) {
    if (!image) return;
    image->gameObject()->SetActive(true);
    if (floating)
        image->PlayEffect(false);
    else
        image->Resett();
}

}  // namespace

// Chooses the sound for a tap and passes the tile to AreaManager, which evaluates the selection. A
// covered but enabled tile sounds according to its content; a revealed one either takes an armed
// artefact or is evaluated as usual.
void Location::LocationClicked() {
    if (!Globals::ActualSector) return;  // no floor yet
    if (interactable) {
        if (state == State::enabled) {
            if (SoundManager* s = Sound()) {
                if (contains == Contains::watchAd) {
                    s->PlayImpSound();
                } else if (contains == Contains::specialEncounter) {
                    // A missing encounter counts as none and stays silent, as do the teleport
                    // types.
                    switch (specialEncounter ? specialEncounter->type : SpecialEncounterType::none) {
                        case SpecialEncounterType::specialOffer: s->PlaySoundHi(); break;
                        case SpecialEncounterType::wizard:
                        case SpecialEncounterType::quest: s->PlaySoundWizardCough(); break;
                        case SpecialEncounterType::well: s->PlaySoundWell(); break;
                        case SpecialEncounterType::fountain: s->PlaySoundFountain(); break;
                        case SpecialEncounterType::calculations: s->PlaySoundCalculations(); break;
                        default: break;
                    }
                } else {
                    s->PlaySoundLocationEnable();
                }
            }
            if (Artefacts()) Artefacts()->LocationClicked();
            AreaManager::instance->EvaluateSelectedLocation(this, false);
        } else if (contains == Contains::monster && Artefacts() && Artefacts()->artefactReadyToFire) {
            Artefacts()->FireClickableArtefact(monsterLocation);
            Artefacts()->LocationClicked();
        } else {
            if (contains == Contains::stairsOrChest && Sound()) {
                if (Unlocked)
                    Sound()->PlaySoundLocationLeft();
                else
                    Sound()->PlaySoundLocationLocked();
            }
            if (Artefacts()) Artefacts()->LocationClicked();
            AreaManager::instance->EvaluateSelectedLocation(this, false);
        }
    }
    // Outside the interactable check, so a tap on a locked or spent tile still scrolls the view.
    AreaManager::instance->VerticalScroll(this);
}

void Location::EnableLocation(bool _enableEventTrigger) {
    state = State::enabled;
    // The empty sprite keeps the cover picture; only the grey tint goes, which marks the tile as
    // reachable.
    SetLocationSprite(eng::Sprite{}, true, false);
    // Passing false leaves interactable as it was rather than clearing it.
    if (_enableEventTrigger) interactable = true;
}

// Reveals the tile: taps are blocked first, the final picture is drawn, and the branch for the
// content then decides when taps are accepted again. Contents that leave interactable false, such
// as an empty tile, can no longer be tapped. The method can run again on a shown tile, as
// PickTreasure does after a crate.
void Location::ShowLocation(float _eventTriggerDelay, bool _showEffect1, bool _showEffect2) {
    interactable = false;
    if (state == State::enabled) {
        // The starting tile gets its picture without particles and stays untappable.
        if (contains == Contains::first) {
            state = State::shown;
            SetLocationSprite(locationSprite, true, false);
            return;
        }
        if (isDungeon && ParticlesManager::instance) {
            const eng::Vec3 at = gameObject()->position();
            if (_showEffect1) ParticlesManager::instance->PlayParticle(ParticlesManager::instance->locationEnablePS, at);
            if (_showEffect2) ParticlesManager::instance->PlayParticle(ParticlesManager::instance->locationEnable2PS, at);
        }
    }
    state = State::shown;
    // special and city tiles keep the picture they already have.
    if (contains != Contains::special && contains != Contains::city) SetLocationSprite(locationSprite, true, false);
    switch (contains) {
        case Contains::nothing: break;
        case Contains::stairsOrChest:
            // The exit has a treasure picture only when it is the final chest; on other floors the
            // stairs are part of the tile's own sprite.
            if (LastFloor() && !Globals::infiniteDungeon && locTreasureImage)
                ShowTreasureImage(locTreasureImage, treasure && treasure->floatAnimation);
            // If the player already carries the key, the exit opens on reveal. Otherwise it
            // accepts taps while still locked, so that a tap can be answered.
            if (KeyThatUlocksMe) {
                if (KeyThatUlocksMe->keyState == KeyState::picked)
                    AreaManager::instance->UnlockDoor(KeyThatUlocksMe);
                else
                    interactable = true;
            }
            break;
        case Contains::treasure:
            ShowTreasureImage(locTreasureImage, treasure && treasure->floatAnimation);
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::monster:
            if (monsterLocation) monsterLocation->ShowMonster();
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::Key:
            if (HoldsKey) HoldsKey->keyState = KeyState::found;
            // The one branch that uses the caller's delay; the other delayed branches wait a fixed
            // 0.5.
            SetEventTrigger(true, _eventTriggerDelay);
            break;
        case Contains::specialEncounter:
            if (monsterLocation) monsterLocation->ShowSpecialEncounter(specialEncounter);
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::spell:
            if (locTreasureImage) {
                // A poison cloud goes off as soon as it is revealed instead of waiting for a tap,
                // so the method returns before showing the picture or enabling taps.
                if (spell && spell->spellPower == ArtefactPower::malus01_poisonCloud) {
                    FireSpell();
                    return;
                }
                ShowTreasureImage(locTreasureImage, spell && spell->floatAnimation);
                SetEventTrigger(true, 0.5f);
            }
            break;
        case Contains::watchAd:
            if (monsterLocation) monsterLocation->ShowSpriteWatchAd();
            SetEventTrigger(true, 0.5f);
            break;
        case Contains::localDoorLeft:
        case Contains::localDoorRight: {
            // The door is drawn on the side wall it stands in, and its sprite replaces the plain
            // wall only now, so the wall does not give the door away earlier.
            Wall* wall = contains == Contains::localDoorLeft ? wallLeft : wallRight;
            if (wall && wall->image && CurrentArea()) wall->image->SetSprite(CurrentArea()->LocalDoor);
            if (KeyThatUlocksMe && KeyThatUlocksMe->keyState == KeyState::picked)
                AreaManager::instance->UnlockDoor(KeyThatUlocksMe);
            interactable = true;
            break;
        }
        case Contains::special:
        case Contains::city: break;
        default: interactable = true; break;
    }
}

void Location::SetEventTrigger(bool _state, float _delay) {
    if (_delay > 0 && gameObject()->activeInHierarchy() && interactable != _state)
        StartSequence(SetEventTriggerLater(_state, _delay));
    else
        interactable = _state;
    if (TileImage) TileImage->raycastTarget = true;
}

eng::Sequence Location::SetEventTriggerLater(bool _state, float _delay) {
    co_await eng::Wait(_delay);
    interactable = _state;
}

// Hands the treasure to RewardsManager and then empties the tile. Chests are the exception: they
// need _pickChest, may play a story first, and are not cleared here.
void Location::PickTreasure(bool _pickChest) {
    if (!treasure) return;
    using TT = Treasure::TreasureType;
    const TT kind = treasure->treasureType;
    if (kind == TT::chest) {
        if (!_pickChest) return;
        if (Sound()) {
            if (Unlocked)
                Sound()->PlaySoundPickChest();
            else
                Sound()->PlaySoundLocationLocked();
        }
        LocationDef* def = Globals::ActualLocationDef;
        if (def && !def->story.empty() && AreaManager::instance->storyUI)
            AreaManager::instance->storyUI->Show(def, treasure, [this](Treasure* t) { ShowChestAfterStory(t); });
        else if (RewardsManager::instance)
            RewardsManager::instance->PickTreasure(this, treasure);
        return;
    }
    if (SoundManager* s = Sound()) {
        switch (kind) {
            case TT::gold: s->PlaySoundPickGold(); break;
            case TT::gems: s->PlaySoundPickGems(); break;
            case TT::health: s->PlaySoundPickPotion(); break;
            case TT::strength: s->PlaySoundPickSomething(); break;
            case TT::material: s->PlaySoundPickTreasure(); break;
            case TT::crate: s->PlaySoundPickCrate(); break;
            default: break;
        }
    }
    // The reward must be given before the crate step below, because CreateTreasure replaces the
    // treasure pointer.
    if (RewardsManager::instance) RewardsManager::instance->PickTreasure(this, treasure);
    // A roll above the threshold puts a new treasure on the tile. With a threshold of 0.6, a roll
    // of 0.8 refills it and 0.5 falls through to Clear.
    if (kind == TT::crate && eng::Random::value() > Globals::crateIsNotEmptyProbab) {
        CreateTreasure(false, false, false, false);
        // ShowLocation branches on contains, which CreateTreasure leaves alone, so it is set in
        // between.
        contains = Contains::treasure;
        ShowLocation(0.25f, false, false);
        return;
    }
    Clear(false);
}

// Unlocks the hero tied to this dungeon, if any, and then gives the chest's reward whether or not
// a hero was unlocked.
void Location::ShowChestAfterStory(Treasure* _treasure) {
    const LocationDef* def = Globals::ActualLocationDef;
    const int32_t hero = def ? def->UnlockCharacter : 0;
    auto& unlocked = Globals::playerStats.unlockedCharacter;
    // UnlockCharacter counts from 1 and 0 means no hero: a value of 3 checks and sets entry 2. The
    // size check guards against a number beyond the list, and a hero already unlocked is not saved
    // again.
    if (hero > 0 && static_cast<size_t>(hero) <= unlocked.size() && unlocked[static_cast<size_t>(hero - 1)] == 0) {
        LoadSave::SetInt("CharacterUnlocked", hero);
        unlocked[static_cast<size_t>(hero - 1)] = 1;
        LoadSave::SaveUnlockedCharacter(hero, true);
    }
    if (RewardsManager::instance) RewardsManager::instance->PickTreasure(this, _treasure);
}

// Uses the key at once if its door is already revealed in the current sector. Otherwise the key is
// kept in PickedKeys and sent towards the key holder; its picked state then makes ShowLocation
// open the door when that tile is revealed.
void Location::PickKey(Key* _key) {
    if (!_key) return;
    // Set before the door is handled, so the key counts as picked on both paths.
    _key->keyState = KeyState::picked;
    if (Sound()) Sound()->PlaySoundPickKey();
    Location* door = _key->unlocksLocation;
    if (door && Globals::ActualSector && door->Sector == Globals::ActualSector->Index && door->state == State::shown) {
        AreaManager::instance->UnlockDoor(_key);
    } else {
        Globals::PickedKeys.push_back(_key);
        eng::GameObject* holder = ObjectLinks::instance ? ObjectLinks::instance->KeyHolder : nullptr;
        if (_key->MoveScript) _key->MoveScript->Go(holder, 0, holder, 50, {});
    }
    // Drops this tile's reference to the key; a key still waiting for its door stays in
    // PickedKeys.
    Clear(false);
}

// Passes the encounter to the object that runs its kind. If that object does not exist the tap has
// no effect, and the tile is not cleared here, so ending the encounter is left to the handler.
void Location::ShowSpecialEncounter() {
    if (!specialEncounter) return;
    switch (specialEncounter->type) {
        case SpecialEncounterType::specialOffer:
            if (SpecialOffer::instance) SpecialOffer::instance->Show(this, monsterLocation);
            break;
        case SpecialEncounterType::wizard:
            if (SpecialEncounterWizard::instance) SpecialEncounterWizard::instance->Show(this);
            break;
        case SpecialEncounterType::well:
            if (SpecialEncounterWell::instance) SpecialEncounterWell::instance->Show(this);
            break;
        case SpecialEncounterType::fountain:
            if (SpecialEncountersManager::instance) SpecialEncountersManager::instance->DrinkFromFountain(this);
            break;
        case SpecialEncounterType::quest:
            if (LocalQuestManager::instance) LocalQuestManager::instance->ShowNewQuest(this, nullptr);
            break;
        // Both teleports share one handler, which is given the encounter as well as the tile.
        case SpecialEncounterType::teleport2floors:
        case SpecialEncounterType::teleportToBottom:
            if (SpecialEncounterTeleport::instance) SpecialEncounterTeleport::instance->Show(this, specialEncounter);
            break;
        case SpecialEncounterType::calculations:
            if (SpecialEncounterCalculations::instance)
                SpecialEncounterCalculations::instance->Show(this, specialEncounter);
            break;
        case SpecialEncounterType::none: break;
    }
}

}  // namespace korvun
