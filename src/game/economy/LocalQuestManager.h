#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class LocalQuest;
struct Treasure;

// Short timed quests.
class LocalQuestManager : public eng::Component, public SingleInstance<LocalQuestManager> {
public:
    void Init() { initialised = true; }
    void Refresh() {}
    // The quest giver's offer; the local quests fill this in.
    void ShowNewQuest(Location* _location, LocalQuest* _quest) {
        (void)_location;
        (void)_quest;
    }
    // A free quest slot, or none; the quests fill this in.
    LocalQuest* FindSlotForQuest() const { return nullptr; }
    // Counts a kill or a pickup towards the running quests; the local quests fill this in.
    void EvaluateQuests(int _monsterIndex, Treasure* _treasure, int _amount) {
        (void)_monsterIndex;
        (void)_treasure;
        (void)_amount;
    }
    bool initialised = false;
};

}  // namespace korvun
