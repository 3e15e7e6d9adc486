#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"
#include "game/economy/LocalQuest.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Location;
class MenuWindow;
class Monster;
struct Treasure;

// One quest slot of the dungeon display: the target's picture, the progress and the minutes left.
class LocalQuestInGame : public eng::Component {
public:
    int index = 1;  // slot number, also the quest's store key
    eng::Image* image = nullptr;
    eng::Image* back = nullptr;  // the slot's box, shown with its quest
    eng::Text* timer = nullptr;
    eng::Text* progress = nullptr;
    LocalQuest localQuest;
    Monster* monster = nullptr;    // kill quests: the target kind
    Treasure* treasure = nullptr;  // collect quests: the target kind

    // The slot takes the accepted quest: an hour from now, stored at once.
    void NewQuest(const LocalQuest& _quest);
    // Drops a quest that ran out while nobody looked and redraws the slot.
    void Refresh();
    // Counts a kill (monster index, no treasure) or a pickup (-1, the kind, how many).
    void Evaluate(int _monsterIndex, const Treasure* _treasure, int _amount);
    void CompleteQuest();
    void HideQuest();
    void Update() override;
    // "N min", the minutes left as last drawn; empty for an idle slot.
    const std::string& timerText() const { return timerText_; }
    const std::string& progressText() const { return progressText_; }

private:
    void Save() const;
    int lastMinutes_ = -1;
    std::string timerText_;
    std::string progressText_;
};

// Short timed quests: the quest giver's offer window and the quest slots of the dungeon display.
class LocalQuestManager : public eng::Component, public SingleInstance<LocalQuestManager> {
public:
    static constexpr int collectAmountMin = 7, collectAmountMax = 11;
    static constexpr int draws = 100;

    // Each slot's stored quest, or a fresh one when none is stored or it does not fit the lists.
    void Init();
    void Refresh();
    // The quest giver's offer; with no quest a new one is drawn.
    void ShowNewQuest(Location* _location, LocalQuest* _quest);
    LocalQuest GenerateQuest();
    static int CollectAmount();
    // Position in treasuresForLocalQuests, or none for a treasure the list lacks.
    std::optional<int> FindTreasureIndex(const Treasure* _treasure) const;
    // A slot whose quest is not running, or none.
    LocalQuestInGame* FindSlotForQuest() const;
    void AcceptNewQuest();
    // Closes the offer from its buttons; the tile can be touched again.
    void HideNewQuest();
    void Hide();
    // Counts a kill or a pickup towards the running quests.
    void EvaluateQuests(int _monsterIndex, Treasure* _treasure, int _amount);

    // Kill quests choose among the hero's own area's kinds he can meet by now.
    std::vector<Monster*> MonstersForQuests() const;
    // Why a stored quest cannot be used, empty when it can.
    std::string CheckStored(const LocalQuest& _quest) const;
    Treasure* TreasureAt(int _index) const;
    Monster* MonsterTemplate(int _monsterIndex) const;
    bool offerShown() const;

    bool initialised = false;
    MenuWindow* menuWindow = nullptr;
    eng::Image *titleImage = nullptr, *rewardImage = nullptr;
    eng::Text *titleText = nullptr, *rewardText = nullptr, *mainText = nullptr;
    eng::Button *acceptButton = nullptr, *rejectButton = nullptr;
    std::vector<LocalQuestInGame*> localQuestsInGame;
    std::vector<Treasure*> treasuresForLocalQuests;
    Treasure* StrengthTreasure = nullptr;
    LocalQuest newQuest;
    Location* location = nullptr;
    bool offerOpen = false;  // the offer's window is up (also without a window object)
};

}  // namespace korvun
