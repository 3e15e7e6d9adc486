#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class GameObject;
}

namespace korvun {

class HitInfo;
class Location;
class Monster;

// The monster controller: the pool of figures on the grid, the encounter figures and the
// floating hit labels.
class MonstersManager : public eng::Component, public SingleInstance<MonstersManager> {
public:
    eng::GameObject* specialOfferCharacter = nullptr;
    eng::GameObject* wizardCharacter = nullptr;
    eng::GameObject* spriteWatchAdCharacter = nullptr;
    eng::GameObject* questCharacter = nullptr;
    std::vector<HitInfo*> hitInfo;
    eng::Color hitColor = eng::Color::Hex(0xff4040);
    std::vector<Monster*> monsterTemplates;
    eng::GameObject* monstersRoot = nullptr;
    // Created figures, only ever grown.
    std::vector<Monster*> monsters;

    // A free figure of the template's kind; the caller marks it assigned.
    Monster* GetMonsterInstance(const Monster* _template);
    Monster* CreateMonsterInstance(const Monster* _template);
    void ResetMonsters();
    void LockUnlockLocationsAround(const Location* _location, bool _lock);
    // The label used, or nullptr when all are busy.
    HitInfo* ShowHitInfo(const Location* _location, int _amount, const std::string& _text, bool _largeFont, eng::Color _color,
                         bool _playHitPS, float _sizeScale = 1.0f);
    void PlayAnimation(const std::string& _animName);
};

}  // namespace korvun
