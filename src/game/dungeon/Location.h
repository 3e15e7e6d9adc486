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
struct Treasure;
class Spell;
class SpecialEncounter;

// One square of the dungeon grid.
class Location : public eng::Component {
public:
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
    eng::Sprite locationSprite;
    bool DialogStarter = false;
    Wall* wallLeft = nullptr;
    Wall* wallRight = nullptr;
    Wall* wallUp = nullptr;
    Wall* wallBottom = nullptr;
    Treasure* treasure = nullptr;
    Spell* spell = nullptr;
    SpecialEncounter* specialEncounter = nullptr;
    Key* HoldsKey = nullptr;
    Key* KeyThatUlocksMe = nullptr;
    bool Unlocked = false;
    int32_t Sector = 0;
    int32_t row = 0;
    int32_t column = 0;
    bool isDungeon = false;
    LocationItems* locationItems = nullptr;
    State lastState = State::hidden;
    int32_t locksCount = 0;
    bool lastEventTriggerEnabled = false;

    // Picture of the tile, bright or greyed.
    void SetLocationSprite(const eng::Sprite& _sprite, bool _enable, bool _faded);
    void LocationClicked();
};

}  // namespace korvun
