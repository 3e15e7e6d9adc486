// Reveal and interaction; keys, doors and sector travel.
#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/ImpWatchAd.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Bridge.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/LocationInfo.h"
#include "game/dungeon/MoveKey.h"
#include "game/dungeon/OpenDoorEffect.h"
#include "game/dungeon/Sector.h"
#include "game/dungeon/SwitchSectorMove.h"
#include "game/economy/Treasure.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {

const Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }
// Infinite dungeons are not excluded here, so callers for whom that matters test for them
// separately.
bool LastFloor() {
    return Globals::ActualLocationDef && Globals::actualDungeonFloor == Globals::ActualLocationDef->Floors();
}
bool IsDoor(const Location* l) {
    return l->contains == Location::Contains::localDoorLeft || l->contains == Location::Contains::localDoorRight;
}

}  // namespace

// Moves a tile one step per call: hidden becomes enabled, enabled becomes shown, and a shown tile
// performs its action. Code that wants to open a hidden tile therefore calls this twice in a row.
// Locked tiles and null are ignored.
void AreaManager::EvaluateSelectedLocation(Location* _selectedLocation, bool _ignoreSector) {
    Location* tile = _selectedLocation;
    if (!tile) return;
    ArtefactsManager* artefacts = ArtefactsManager::instance;
    switch (tile->state) {
        case Location::State::hidden: tile->EnableLocation(true); break;
        case Location::State::enabled: {
            if (tile->isDungeon) FindLocationsAround(tile, _ignoreSector);
            tile->ShowLocation(0, true, true);
            // The entrance is revealed by the floor setup and not by the player, so it uses up no
            // artefact turn and shows no hint.
            if (tile->contains == Location::Contains::first) break;
            if (artefacts) {
                artefacts->ActionsPerTurn(false);
                if (artefacts->hitNewlyAppearedEquipped && tile->contains == Location::Contains::monster)
                    artefacts->CheckArtefactsWhenLocationShown(tile);
            }
            // Step 0 means no hint. Only gold, material and monsters have one here, and a treasure
            // tile without a treasure object stays at 0.
            int step = 0;
            if (tile->contains == Location::Contains::treasure && tile->treasure) {
                if (tile->treasure->treasureType == Treasure::TreasureType::gold) step = 10;
                if (tile->treasure->treasureType == Treasure::TreasureType::material) step = 11;
            } else if (tile->contains == Location::Contains::monster) {
                step = 4;
            }
            if (step && tutorial) tutorial->EvaluateAndShow(step, 0.1f, tile->gameObject());
            break;
        }
        case Location::State::shown: {
            auto lockedMessage = [&] {
                if (locationLockedInfo) locationLockedInfo->ShowMessage(tile, LastFloor());
            };
            switch (tile->contains) {
                case Location::Contains::stairsOrChest:
                    // UnlockSingleDoor sets this flag once the exit key has reached the stairs;
                    // until then a tap only shows the locked message.
                    if (tile->Unlocked)
                        NextDungeonFloor();
                    else
                        lockedMessage();
                    break;
                case Location::Contains::treasure:
                    if (artefacts) artefacts->ActionsPerTurn(false);
                    tile->PickTreasure(true);
                    break;
                case Location::Contains::monster:
                    if (FightManager* fight = FightManager::instance) {
                        // A tap during a running fight still reaches StartAttack but does not
                        // count as another artefact turn.
                        if (!fight->fighting && artefacts) artefacts->ActionsPerTurn(true);
                        fight->StartAttack(tile);
                    }
                    break;
                case Location::Contains::Key:
                    tile->PickKey(tile->HoldsKey);
                    if (artefacts) artefacts->ActionsPerTurn(false);
                    break;
                case Location::Contains::specialEncounter: tile->ShowSpecialEncounter(); break;
                case Location::Contains::spell:
                    if (artefacts) artefacts->ActionsPerTurn(false);
                    tile->FireSpell();
                    break;
                case Location::Contains::watchAd:
                    if (ImpWatchAd::instance) ImpWatchAd::instance->Show(tile);
                    break;
                case Location::Contains::localDoorLeft:
                    if (tile->Unlocked)
                        SkipToNextSector(-1);
                    else
                        lockedMessage();
                    break;
                case Location::Contains::localDoorRight:
                    if (tile->Unlocked)
                        SkipToNextSector(1);
                    else
                        lockedMessage();
                    break;
                default: break;
            }
            break;
        }
        case Location::State::locked: break;
    }
}

// Enables one neighbour if it is hidden and either playable or wall. Coordinates outside the grid
// are ignored, so callers need not treat edge tiles separately. Unless _ignoreSector is set, tiles
// across the sector border stay closed, which keeps the next sector hidden until its door opens.
void AreaManager::EnableLocationAround(Location*, int32_t row, int32_t column, bool _ignoreSector) {
    if (row < 0 || column < 0 || row >= TotalRows() || column >= TotalCollumns()) return;
    Location* tile = FindLocation(row, column);
    if (!_ignoreSector && (!Globals::ActualSector || tile->Sector != Globals::ActualSector->Index)) return;
    if ((tile->type == Location::Type::active || tile->type == Location::Type::upperWall) &&
        tile->state == Location::State::hidden)
        tile->EnableLocation(true);
}

// Acts only on tiles of the current sector and ignores coordinates outside the grid;
// UnLockLocation applies the same limits.
void AreaManager::LockLocation(int32_t _row, int32_t _column) {
    if (_row < 0 || _column < 0 || _row >= TotalRows() || _column >= TotalCollumns()) return;
    Location* tile = FindLocation(_row, _column);
    if (!Globals::ActualSector || tile->Sector != Globals::ActualSector->Index) return;
    tile->LockLoc();
}

void AreaManager::UnLockLocation(int32_t _row, int32_t _column) {
    if (_row < 0 || _column < 0 || _row >= TotalRows() || _column >= TotalCollumns()) return;
    Location* tile = FindLocation(_row, _column);
    if (!Globals::ActualSector || tile->Sector != Globals::ActualSector->Index) return;
    tile->UnlockLoc();
}

// Sends the key to its door. The door itself opens in the callback, when the key has arrived, or
// at once if the key has no move script.
void AreaManager::UnlockDoor(Key* _key) {
    if (!_key || !_key->unlocksLocation) return;
    Location* door = _key->unlocksLocation;
    // The tile takes no taps while the key is on its way; UnlockSingleDoor turns the trigger back
    // on for doors and stairs.
    door->SetEventTrigger(false, 0);
    if (SoundManager::instance) SoundManager::instance->PlaySoundPickKey();
    auto& picked = Globals::PickedKeys;
    // Once removed from the list, the key cannot be used a second time by SwitchSectorFinished.
    picked.erase(std::remove(picked.begin(), picked.end(), _key), picked.end());
    // The exit is a chest only on the last floor of a normal dungeon, the same condition
    // GenerateExitLocation uses. Anywhere else it is a staircase and opens like a door.
    const bool chest =
        LastFloor() && !Globals::infiniteDungeon && door->contains == Location::Contains::stairsOrChest;
    Key::KeyMoveFinished next = chest ? Key::KeyMoveFinished([this](Key* k) { FinishUnlockingChest(k); })
                                      : Key::KeyMoveFinished([this](Key* k) { FinishUnlockingDoor(k); });
    eng::GameObject* holder = ObjectLinks::instance ? ObjectLinks::instance->OriginalKeyHolder : nullptr;
    if (_key->MoveScript)
        _key->MoveScript->Go(door->gameObject(), 0, holder, 5, std::move(next));
    else
        next(_key);
    // Uses the local door pointer, because without a move script the callback has already reset
    // the key.
    VerticalScroll(door);
}

void AreaManager::FinishUnlockingDoor(Key* _key) {
    // The link is read before the key is reset, as the rest of the opening works on the door
    // alone.
    Location* door = _key->unlocksLocation;
    _key->Reset();
    if (!door) return;
    if (openDoorEffect) openDoorEffect->Go(door);
    if (SoundManager::instance) {
        const Area* area = CurrentArea();
        SoundManager::instance->PlaySoundDoorOpen(area ? area->OpenDoorClip : std::string{});
    }
    StartSequence(FinishUnlockingDoorSequence(door));
}

// Opens the door after a short wait, then reveals and unlocks its counterpart in the neighbouring
// sector. With both sides unlocked, the way back needs no key. Stairs have no counterpart and skip
// that part.
eng::Sequence AreaManager::FinishUnlockingDoorSequence(Location* _location) {
    co_await eng::Wait(0.25f);
    UnlockSingleDoor(_location);
    Location* facing = nullptr;
    Sector* current = Globals::ActualSector;
    const auto sectorAt = [](int32_t i) -> Sector* {
        // A door at the end of the row may ask for sector -1 or one past the last; both give null,
        // and no facing door is opened.
        return i >= 0 && i < static_cast<int32_t>(Globals::Sectors.size()) ? Globals::Sectors[static_cast<size_t>(i)]
                                                                            : nullptr;
    };
    if (_location->contains == Location::Contains::localDoorRight) {
        if (Sector* next = sectorAt(_location->Sector + 1)) facing = next->DoorLeft;
        if (current && current->BridgeToTheRight) current->BridgeToTheRight->Show();
    } else if (_location->contains == Location::Contains::localDoorLeft) {
        if (Sector* prev = sectorAt(_location->Sector - 1)) facing = prev->DoorRight;
        if (current && current->BridgeToTheLeft) current->BridgeToTheLeft->Show();
    }
    if (facing) {
        // Two calls take the facing door from hidden through enabled to shown. The sector is
        // ignored because that tile lies outside the current one.
        EvaluateSelectedLocation(facing, true);
        EvaluateSelectedLocation(facing, true);
        UnlockSingleDoor(facing);
    }
    if (IsDoor(_location) && tutorial) tutorial->EvaluateAndShow(9, 0.1f, _location->gameObject());
}

// Marks the tile as unlocked and lets it take taps again. The pictures come from the current area;
// without an area, or with an empty sprite, the old picture stays but the tile still opens.
void AreaManager::UnlockSingleDoor(Location* _location) {
    const Area* area = CurrentArea();
    eng::Sprite picture;
    if (area) {
        if (_location->contains == Location::Contains::stairsOrChest) picture = area->stairsDownUnlocked;
        if (_location->contains == Location::Contains::localDoorRight) picture = area->DoorRightTileUnlocked;
        if (_location->contains == Location::Contains::localDoorLeft) picture = area->DoorLeftTileUnlocked;
    }
    if (!picture.empty()) {
        _location->locationSprite = picture;
        _location->SetLocationSprite(picture, true, false);
    }
    _location->SetEventTrigger(true, 0);
    _location->Unlocked = true;
    if (IsDoor(_location) && area)
        for (Wall* wall : {_location->wallLeft, _location->wallRight})
            if (wall && wall->image) wall->image->SetSprite(area->LocalDoorUnlocked);
}

// Moves one sector left (-1) or right (1). Nothing happens during a fight or when the target lies
// outside the sectors used by this floor, which can be fewer than the grid holds.
void AreaManager::SkipToNextSector(int32_t _direction) {
    if (FightManager::instance && FightManager::instance->fighting) return;
    if (!Globals::ActualSector) return;
    const int32_t target = Globals::ActualSector->Index + _direction;
    if (target < 0 || target >= Globals::NumberOfActualSectors) return;
    // The sector changes before the movement starts, so SwitchSectorFinished compares doors with
    // the sector just entered.
    Globals::ActualSector = Globals::Sectors[static_cast<size_t>(target)];
    if (SoundManager::instance) SoundManager::instance->PlaySoundChangeSector();
    if (switchSectorMove)
        switchSectorMove->Go([this] { SwitchSectorFinished(); });
    else
        SwitchSectorFinished();
}

// Uses keys that were picked up away from their door. A key found in sector 0 for a door in sector
// 1 is used on arrival in sector 1, provided that door is already shown; otherwise it stays in the
// list.
void AreaManager::SwitchSectorFinished() {
    // Copy first: UnlockDoor removes the key from the list.
    const std::vector<Key*> waiting = Globals::PickedKeys;
    for (Key* key : waiting) {
        Location* door = key->unlocksLocation;
        if (door && Globals::ActualSector && door->state == Location::State::shown && door->Sector == Globals::ActualSector->Index)
            UnlockDoor(key);
    }
}

}  // namespace korvun
