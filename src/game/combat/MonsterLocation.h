#pragma once
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/Component.h"

namespace korvun {

class Animation;
class Monster;
class Location;
class Key;
class SpecialEncounter;

// Holder of a monster or encounter figure on a tile, with the overlay's labels. The monster
// Part fills in kinds, numbers, blows and death; until then a placeholder figure stands here.
class MonsterLocation : public eng::Component {
public:
    eng::Text* monsterStrengthText = nullptr;
    eng::Text* monsterHPText = nullptr;
    eng::Text* redText = nullptr;
    eng::GameObject* statsRoot = nullptr;
    Animation* monsterStatsAnim = nullptr;
    eng::Image* SEImage = nullptr;
    eng::Image* figure = nullptr;  // the monster's picture on the tile
    Monster* monster = nullptr;
    Location* location = nullptr;
    Key* holdsKey = nullptr;
    bool boss = false;
    int HP = 0;
    int strength = 0;
    bool alive = false;  // a figure stands here; there is no monster record yet

    // Places a figure on the tile and sets its numbers.
    void InitForGame(Location* _location, bool _dungeon, bool _boss);
    void Reset();
    // Revealed: show the figure and lock the hidden neighbours.
    void ShowMonster();
    void ShowSpecialEncounter(SpecialEncounter* _specilEncounter);
    void ShowSpriteWatchAd();
    // Death: unlock the neighbours, count the kill, drop the key or leave bones.
    void Die();

private:
    eng::Sequence FinishDying(Location* _tile, bool _showAgain);
};

}  // namespace korvun
