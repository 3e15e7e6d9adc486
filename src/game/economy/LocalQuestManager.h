#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Short timed quests.
class LocalQuestManager : public eng::Component, public SingleInstance<LocalQuestManager> {
public:
    void Init() { initialised = true; }
    void Refresh() {}
    bool initialised = false;
};

}  // namespace korvun
