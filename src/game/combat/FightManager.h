#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;

// The exchange of blows between the hero and a monster.
class FightManager : public eng::Component, public SingleInstance<FightManager> {
public:
    bool fighting = false;
    bool showingGameOver = false;
    void Reset() { fighting = false; }
    // Until blows are exchanged, the tapped monster dies at once.
    void StartAttack(Location* _location);
};

}  // namespace korvun
