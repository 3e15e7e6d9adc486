#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Lasting quests over the lifetime statistics; the quests fill this in.
class QuestsManager : public eng::Component, public SingleInstance<QuestsManager> {
public:
    // A finished quest waits for its reward.
    bool ExistsClaimableQuest() const { return false; }
    // Bound to the main menu's quests button; the quests screen fills it in.
    void Show() {}
};

}  // namespace korvun
