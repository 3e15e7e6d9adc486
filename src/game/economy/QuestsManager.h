#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class DataReader;
class GameObject;
class Image;
class Text;
}

namespace korvun {

class MenuWindow;

// One lasting quest: its text (a text key whose text holds "%quest%") and the threshold of each level.
struct QuestDef {
    std::string description;
    std::vector<int32_t> levels;
};

// The lasting quests' content: thresholds, rewards and texts, from data/catalogues/quests.json.
struct QuestCatalogue {
    static constexpr int kQuestCount = 9;
    static constexpr int kLevelCount = 5;
    // Every problem is one line of the reader's report; a quest with fewer than five levels is
    // kept but never claimable. True without problems.
    bool Read(const eng::DataReader& data);
    bool Load(const std::string& file);

    std::array<QuestDef, kQuestCount> quests;
    std::vector<int32_t> goldRewards;  // gold for completing level L
};

// The nine lasting quests over the lifetime statistics, five levels each, paid in gold level by
// level.
class QuestsManager : public eng::Component, public SingleInstance<QuestsManager> {
public:
    static constexpr int kQuestCount = QuestCatalogue::kQuestCount;
    static constexpr int kLevelCount = QuestCatalogue::kLevelCount;

    // Quest 1 to 9 in the order of the record's statistics; null outside.
    static int32_t* LevelCounter(int _index);
    static int32_t Statistic(int _index);

    // The statistic reached the threshold of the quest's current level.
    bool ClaimableQuest(int _index) const;
    bool ExistsClaimableQuest() const;
    // Raises the quest by one level and pays that level's gold; refused (with a log line) for an
    // index outside 1 to 9 or a quest that is not claimable. True when paid.
    bool ClaimReward(int _index);
    // Gold paid for the quest's current level; 0 when there is none.
    int32_t Reward(int _index) const;
    // Threshold of the current level, -1 when done or the quest is incomplete.
    int32_t Threshold(int _index) const;
    // The row's texts: the description with the threshold, the statistic against it.
    std::string Description(int _index) const;
    std::string Status(int _index) const;

    void Show();
    // Closing refreshes the main menu's quest badge.
    void Hide();
    // Redraws the nine rows and the main menu's badge.
    void Refresh();
    // The main menu's badge shows exactly while a reward is waiting.
    void RefreshWarning();
    bool shown() const;

    // One quest's row of the window.
    struct Row {
        eng::Text* description = nullptr;
        eng::Text* status = nullptr;
        std::array<eng::Image*, kLevelCount> stars{};  // one per level, lit once claimed
        eng::Text* reward = nullptr;
        eng::Button* claim = nullptr;
        eng::GameObject* done = nullptr;  // shown instead of the claim button once all levels are claimed
    };
    QuestCatalogue catalogue;
    MenuWindow* menuWindow = nullptr;
    std::array<Row, kQuestCount> rows;
    eng::GameObject* menuWarning = nullptr;  // the badge on the main menu's quests button
};

}  // namespace korvun
