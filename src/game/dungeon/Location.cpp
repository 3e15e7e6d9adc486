/*
 * Fills a dungeon square with pictures and content, empties it again and handles its locks.
 * Generate resets the tile, then uses type and contains, which must already be set, to choose the
 * final picture and create what the tile holds. In a dungeon that picture waits in locationSprite
 * behind a greyed cover until the tile is revealed. Treasures and spells share one picture object
 * borrowed from TreasureManager, held in locTreasureImage until Clear marks it free.
 */
#include "game/dungeon/Location.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/RectTransformFloat.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Key.h"
#include "game/dungeon/Wall.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"

namespace korvun {

namespace {

const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const eng::Color kWhite{1, 1, 1, 1};

Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }

void ShowOn(RectTransformFloat* image, const eng::Sprite& sprite) {
    if (image && image->imageRenderer) image->imageRenderer->SetSprite(sprite);
}

}  // namespace

// The grey or white tint also goes to the bottom, left and right walls, but not to wallUp. Passing
// an empty sprite therefore changes brightness and visibility alone, which EnableLocation relies
// on.
void Location::SetLocationSprite(const eng::Sprite& _sprite, bool _enable, bool _faded) {
    if (TileSprite) {
        if (!_sprite.empty()) TileSprite->SetSprite(_sprite);
        TileSprite->SetEnabled(_enable);
    }
    if (TileImage) TileImage->SetEnabled(_enable);
    const eng::Color c = _faded ? kGrey : kWhite;
    if (TileSprite) TileSprite->SetColor(c);
    for (Wall* w : {wallBottom, wallLeft, wallRight})
        if (w && w->image) w->image->SetColor(c);
}

// Draws a cover without touching locationSprite, so the picture chosen for the reveal survives.
void Location::HiddenLook(Area* _area) { SetLocationSprite(Area::GetSprite(_area->accessibleSpritesDungeon), true, true); }

// pickPicture false keeps the exit's picture and only turns and hides it.
void Location::Floor(Area* _area, bool pickPicture) {
    if (pickPicture) locationSprite = Area::GetSprite(_area->basicSpritesDungeon);
    // Quarter turns so that neighbouring floor stones do not repeat.
    if (TileRT) TileRT->SetLocalRotation(90.0f * static_cast<float>(eng::LookRandom::Range(0, 4)));
    HiddenLook(_area);
}

void Location::Generate(Area* _area, bool _dungeon) {
    if (!_area) return;
    state = State::hidden;
    lastState = State::hidden;
    lastEventTriggerEnabled = false;
    // Clears the quarter turn left by an earlier floor; otherwise stairs and doors, which do not
    // go through Floor, could appear rotated.
    if (TileRT) TileRT->SetLocalRotation(0);

    // Outside a dungeon nothing is covered or created: the preset locationSprite is shown bright.
    if (!_dungeon) {
        if (type == Type::active || type == Type::upperWall) SetLocationSprite(locationSprite, true, false);
    } else if (type == Type::active) {
        switch (contains) {
            case Contains::first:
                locationSprite = _area->stairsUp;
                HiddenLook(_area);
                break;
            case Contains::stairsOrChest:
                GenerateStairsOrChest(true, _area, false);
                // GenerateStairsOrChest has just painted the real picture, so Floor must follow it
                // to put the cover on top. Passing false keeps the exit in locationSprite.
                Floor(_area, false);
                break;
            case Contains::treasure:
                CreateTreasure(false, true, false, false);
                Floor(_area, true);
                break;
            case Contains::specialEncounter:
                CreateSpecialEncounter();
                Floor(_area, true);
                break;
            case Contains::spell:
                // If no spell is found, this turns contains into nothing, and the Floor call below
                // still makes the tile a plain floor stone.
                CreateSpell();
                Floor(_area, true);
                break;
            case Contains::localDoorLeft:
                locationSprite = _area->DoorLeftTile;
                HiddenLook(_area);
                break;
            case Contains::localDoorRight:
                locationSprite = _area->DoorRightTile;
                HiddenLook(_area);
                break;
            default: Floor(_area, true); break;
        }
    } else if (type == Type::upperWall) {
        if (contains == Contains::stairsOrChest)
            GenerateStairsOrChest(true, _area, true);
        else
            locationSprite = Area::GetSprite(_area->upperWalls);
        // Covers the wall after its final picture has been stored, for exits and plain walls
        // alike.
        SetLocationSprite(Area::GetSprite(_area->accessibleUpperWallDungeon), true, true);
    }

    const int32_t rows = Globals::RowsInArea, cols = Globals::CollumnsInArea;
    // Rows and columns run on across areas, so the edges are found by remainder. With 5 columns
    // per area, columns 0, 4, 5 and 9 are edges and get corner sprites, while 1 to 3 and 6 to 8
    // get the centre one.
    const bool innerColumn = column % cols != 0 && (column + 1) % cols != 0;
    const bool topRow = (row + 1) % rows == 0;
    if (wallBottom && wallBottom->image)
        wallBottom->image->SetSprite(innerColumn ? _area->WallSpriteCenter : _area->WallSpriteLowerCorner);
    if (wallUp && wallUp->image)
        wallUp->image->SetSprite(innerColumn ? _area->WallSpriteCenter : _area->WallSpriteUpperCorner);
    for (Wall* w : {wallLeft, wallRight})
        if (w && w->image) w->image->SetSprite(topRow ? _area->WallSpriteUpperCorner : _area->WallSpriteCenter);
}

// Every floor but the last gets locked stairs; the last gets a chest on an ordinary floor or wall
// picture. An infinite dungeon has stairs everywhere, and so does a dungeon without a LocationDef.
// The first parameter is ignored.
void Location::GenerateStairsOrChest(bool, Area* _area, bool _upperWall) {
    const LocationDef* def = Globals::ActualLocationDef;
    const bool lastFloor = def && Globals::actualDungeonFloor == def->Floors();
    if (!lastFloor || Globals::infiniteDungeon) {
        locationSprite = _area->stairsDownLocked;
    } else {
        locationSprite = Area::GetSprite(_upperWall ? _area->upperWalls : _area->basicSpritesDungeon);
        CreateTreasure(true, false, false, _upperWall);
    }
    SetLocationSprite(locationSprite, true, true);
}

// Claims a picture object, then chooses a treasure and its sprite. The picture is not activated
// here; ShowLocation does that when the tile is revealed. This does not set contains, so callers
// must have it right themselves.
void Location::CreateTreasure(bool _chest, bool _crate, bool _boss, bool __dialogStarter) {
    DialogStarter = __dialogStarter;
    RectTransformFloat* image = TreasureManager::instance ? TreasureManager::instance->GetTreasureImage() : nullptr;
    if (!image) return;
    image->SetAssigned(true);
    image->gameObject()->SetPosition(gameObject()->position());
    locTreasureImage = image;

    Area* area = CurrentArea();
    if (_chest) {
        treasure = area ? Area::FindTreasureByWeight(area->chestsInArea) : nullptr;
        // A story chest looks like the story image or locked stairs, yet its treasure has already
        // been chosen above and is what the player receives.
        if (DialogStarter) {
            const LocationDef* def = Globals::ActualLocationDef;
            if (def && !def->mainStoryImageLocked.empty())
                ShowOn(image, def->mainStoryImageLocked);
            else if (area)
                ShowOn(image, area->stairsDownLocked);
            return;
        }
        if (treasure) ShowOn(image, _boss ? treasure->treasureSpriteOpened : treasure->treasureSprite);
        return;
    }

    Treasure* chosen = nullptr;
    const ObjectLinks* links = ObjectLinks::instance;
    // The boss reward comes before any roll. The crate roll is drawn only when _crate is set, so a
    // caller passing false cannot get one from this branch.
    if (_boss) {
        chosen = links ? links->goldManyTreasure : nullptr;
    } else if (_crate && eng::Random::value() > 0.7f && links && !links->treasureCrates.empty()) {
        chosen = links->treasureCrates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(links->treasureCrates.size())))];
    } else if (area) {
        // If the rolls are uniform from 0 to 1, about 70% give gold, health or strength. The
        // second roll splits the remaining 30%: a quarter of it, 7.5% overall, gives gems and
        // 22.5% gives materials.
        if (eng::Random::value() > 0.3f)
            chosen = Area::FindTreasureByWeight(area->goldHealthStrengthInArea);
        else if (eng::Random::value() > 0.75f)
            chosen = Area::FindTreasureByWeight(area->gemsInArea);
        else
            chosen = Area::FindTreasureByWeight(area->materialsInArea);
    }
    treasure = chosen;
    if (treasure) ShowOn(image, treasure->treasureSprite);
}

void Location::CreateSpell() {
    Area* area = CurrentArea();
    spell = area ? Area::FindSpellByWeight(area->spellsInArea) : nullptr;
    // Checked before a picture is requested, so a tile without a spell does not occupy one.
    if (!spell) {
        Clear(false);
        return;
    }
    RectTransformFloat* image = TreasureManager::instance ? TreasureManager::instance->GetTreasureImage() : nullptr;
    if (!image) return;
    image->SetAssigned(true);
    image->gameObject()->SetPosition(gameObject()->position());
    locTreasureImage = image;
    ShowOn(image, spell->spellSprite);
}

void Location::CreateSpecialEncounter() {
    Area* area = CurrentArea();
    specialEncounter = area ? Area::FindSpecialEncounterByWeight(area->specialEncounterInArea) : nullptr;
    if (!specialEncounter) Clear(false);
}

void Location::CreateKey(Key* _key) {
    HoldsKey = _key;
    if (_key) _key->Show(this);
}

// Empties the tile but leaves its type, state, locationSprite and the treasure and spell pointers
// alone. _clearFgrImage decides whether the bones disappear too; the pick-up paths pass false and
// keep them.
void Location::Clear(bool _clearFgrImage) {
    if (_clearFgrImage && BonesSprite) BonesSprite->SetEnabled(false);
    contains = Contains::nothing;
    Unlocked = false;
    DialogStarter = false;
    interactable = false;
    specialEncounter = nullptr;
    HoldsKey = nullptr;
    if (TileImage) TileImage->raycastTarget = true;
    if (monsterLocation) monsterLocation->Reset();
    if (lockImage) lockImage->SetActive(false);
    locksCount = 0;
    if (locTreasureImage) {
        // The picture is released and hidden before the pointer is dropped, as this tile has no
        // other reference to it.
        locTreasureImage->SetAssigned(false);
        locTreasureImage->gameObject()->SetActive(false);
        locTreasureImage = nullptr;
    }
}

// Locks nest. Only the first saves interactable and state; saving again on a second lock would
// record the locked values, and the tile could never return to its earlier condition. Shown tiles
// are left alone.
void Location::LockLoc() {
    if (type != Type::active && type != Type::upperWall) return;
    if (state == State::shown) return;
    if (locksCount == 0) {
        if (lockImage) lockImage->SetActive(true);
        lastEventTriggerEnabled = interactable;
        lastState = state;
        interactable = false;
        state = State::locked;
    }
    ++locksCount;
}

void Location::UnlockLoc() {
    if (type != Type::active && type != Type::upperWall) return;
    // A surplus unlock must stop here, or it would restore saved values that no longer apply.
    if (locksCount <= 0) return;
    // After two locks the count goes from 2 to 1 and the tile stays locked; the next call reaches
    // 0 and restores it.
    if (--locksCount == 0) {
        if (lockImage) lockImage->SetActive(false);
        interactable = lastEventTriggerEnabled;
        state = lastState;
    }
}

}  // namespace korvun
