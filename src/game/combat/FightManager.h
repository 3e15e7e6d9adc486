#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The exchange of blows between the hero and a monster.
class FightManager : public eng::Component, public SingleInstance<FightManager> {
public:
    bool fighting = false;
    bool showingGameOver = false;
    void Reset() { fighting = false; }
};

}  // namespace korvun
