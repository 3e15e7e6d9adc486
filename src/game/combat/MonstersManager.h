#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Pools of monster figures.
class MonstersManager : public eng::Component, public SingleInstance<MonstersManager> {
public:
    void ResetMonsters() {}
};

}  // namespace korvun
