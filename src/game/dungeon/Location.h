/*
 * Holds what one dungeon square is, what lies on it and how far it has been revealed. type,
 * contains and state are independent: the first gives its role, the second selects the content
 * that Generate creates, and the third moves on as the tile is enabled and shown. interactable is
 * separate again and decides whether LocationClicked acts on a tap. The pointers to walls, keys
 * and managers' objects are plain references that this class does not delete in its shown methods.
 */
#pragma once
#include <cstdint>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/scene/Component.h"

namespace korvun {

class MonsterLocation;
class LocationItems;
class Wall;
class Key;
class RectTransformFloat;
struct Treasure;
struct Area;
class Spell;
class SpecialEncounter;

// One square of the dungeon grid: its role, content, visibility and pictures.
class Location : public eng::Component {
public:
    // active and upperWall are the roles that Generate gives a picture and that LockLoc and
    // UnlockLoc accept.
    enum class Type {
        none = 0,
        leftRightBorderNormal = 1,
        bottomBorderNormal = 2,
        upperBorderNormal = 3,
        leftRightBorderDungeon = 4,
        bottomBorderDungeon = 5,
        upperBorderDungeon = 6,
        nonActive = 7,
        active = 8,
        upperWall = 9,
    };
    enum class Contains {
        nothing = 0,
        first = 1,
        stairsOrChest = 2,
        treasure = 3,
        material = 4,
        monster = 5,
        special = 6,
        city = 7,
        Key = 8,
        specialEncounter = 9,
        spell = 10,
        watchAd = 11,
        localDoorLeft = 12,
        localDoorRight = 13,
    };
    // A tile goes from hidden to enabled to shown. locked is laid over an unrevealed tile and
    // gives way to lastState when the last lock is removed.
    enum class State { hidden = 0, enabled = 1, shown = 2, locked = 3 };

    eng::EventTrigger* EventTrigger = nullptr;
    eng::Image* TileImage = nullptr;
    eng::GameObject* TileRT = nullptr;
    eng::SpriteRenderer* TileSprite = nullptr;
    eng::SpriteRenderer* BonesSprite = nullptr;
    eng::GameObject* lockImage = nullptr;
    eng::GameObject* rt = nullptr;
    MonsterLocation* monsterLocation = nullptr;
    bool interactable = false;
    Type type = Type::none;
    Contains contains = Contains::nothing;
    State state = State::hidden;
    // The picture for the revealed tile; in a dungeon a cover sprite is drawn until then.
    eng::Sprite locationSprite;
    eng::Sprite specialLocationSprite;
    bool DialogStarter = false;
    Wall* wallLeft = nullptr;
    Wall* wallRight = nullptr;
    Wall* wallUp = nullptr;
    Wall* wallBottom = nullptr;
    Treasure* treasure = nullptr;
    Spell* spell = nullptr;
    SpecialEncounter* specialEncounter = nullptr;
    // The key lying on this tile, whereas KeyThatUlocksMe opens the door or exit that this tile
    // is.
    Key* HoldsKey = nullptr;
    Key* KeyThatUlocksMe = nullptr;
    // Selects between the locked sounds and those for leaving or opening a chest; Clear resets it.
    bool Unlocked = false;
    int32_t index = 0;
    int32_t Sector = 0;
    int32_t row = 0;
    int32_t column = 0;
    bool isDungeon = false;
    // Borrowed picture for either a treasure or a spell, null when the tile has none.
    RectTransformFloat* locTreasureImage = nullptr;
    LocationItems* locationItems = nullptr;
    // lastState and lastEventTriggerEnabled are valid while locksCount is above 0; they hold what
    // the first lock replaced.
    State lastState = State::hidden;
    int32_t locksCount = 0;
    bool lastEventTriggerEnabled = false;

    // Look and content for a new floor.
    void Generate(Area* _area, bool _dungeon);
    void GenerateStairsOrChest(bool _dungeon, Area* _area, bool _upperWall);
    // Picture of the tile, bright or greyed; an empty sprite keeps the current picture.
    void SetLocationSprite(const eng::Sprite& _sprite, bool _enable, bool _faded);
    void CreateTreasure(bool _chest, bool _crate, bool _boss, bool __dialogStarter);
    void CreateSpell();
    void CreateSpecialEncounter();
    void CreateKey(Key* _key);
    void Clear(bool _clearFgrImage);
    void LockLoc();
    void UnlockLoc();

    // Taps and reveal.
    void LocationClicked();
    void EnableLocation(bool _enableEventTrigger);
    void ShowLocation(float _eventTriggerDelay, bool _showEffect1, bool _showEffect2);
    void SetEventTrigger(bool _state, float _delay);
    void PickTreasure(bool _pickChest);
    void ShowChestAfterStory(Treasure* _treasure);
    void PickKey(Key* _key);
    void ShowSpecialEncounter();
    // Casts the tile's spell, if any, and empties the tile.
    void FireSpell();
    // Flies the spell's picture from the tile to the inventory icon.
    static void ShowSpellEffect(Location* _location, const Spell* _spell);

private:
    eng::Sequence SetEventTriggerLater(bool _state, float _delay);
    void Floor(Area* _area, bool rotate);
    void HiddenLook(Area* _area);
};

}  // namespace korvun
