/*
 * Ties nine long-running statistics to quests with five levels: the catalogue supplies thresholds
 * and gold, and the player's record supplies progress and the level reached. A quest's threshold
 * is derived from its level counter, and whether it can be claimed, its reward, its texts and its
 * window row follow from that. A claim pays, raises the counter, saves and redraws. Quest numbers
 * start at 1 while the arrays start at 0, and a threshold of -1 stands for a quest with nothing
 * left to claim.
 */
#include "game/economy/QuestsManager.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/DataReader.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/combat/InGameMenu.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/economy/RewardsManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {
// Joins a data file key with two fields of the player's record through member pointers, so one
// piece of code serves all quests.
struct QuestRow {
    const char* key;  // the quest's name in the data file
    int32_t PlayerStats::*level;
    int32_t PlayerStats::*statistic;
};
// The row order is the quest number: row 0 is quest 1, and catalogue.quests and the window's rows
// follow the same order. A row left out would still compile and leave null pointers at the end.
constexpr QuestRow kRows[QuestCatalogue::kQuestCount] = {
    {"monstersKilled", &PlayerStats::questMonstersKilled, &PlayerStats::totalMonstersKilled},
    {"HPHealed", &PlayerStats::questHPHealed, &PlayerStats::totalHPHealed},
    {"goldCollected", &PlayerStats::questGoldCollected, &PlayerStats::totalGoldCollected},
    {"goldSpent", &PlayerStats::questGoldSpent, &PlayerStats::totalGoldSpent},
    {"resourcesCollected", &PlayerStats::questResourcesCollected, &PlayerStats::totalRecourcesCollected},
    {"resourcesSpent", &PlayerStats::questResourcesSpent, &PlayerStats::totalRecourcesSpent},
    {"damageDealt", &PlayerStats::questDamageDealt, &PlayerStats::totalDamageDealt},
    {"upgradedTimes", &PlayerStats::questUpgradedTimes, &PlayerStats::totalUpgradesPerformed},
    {"revivedTimes", &PlayerStats::questRevivedTimes, &PlayerStats::totalRevived},
};

bool InRange(int _index) { return _index >= 1 && _index <= QuestCatalogue::kQuestCount; }

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // word cannot loop. The searched word must not be empty, as it would match at every position
    // without end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

bool QuestCatalogue::Load(const std::string& file) {
    eng::DataReport report;
    const bool good = Read(eng::DataReader::OpenPath(file, report));
    // Logged whether or not the read succeeded, because a partly bad file still leaves usable
    // quests.
    report.Log();
    return good;
}

bool QuestCatalogue::Read(const eng::DataReader& data) {
    // Emptied first so that a second read does not append to the first. After a failed read the
    // quests have no levels, and Threshold reports -1 for them.
    quests = {};
    goldRewards.clear();
    const eng::DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    const size_t before = data.problems();
    root.OnlyKeys({"goldRewards", "quests"});
    const eng::DataNode rewards = root["goldRewards"];
    if (rewards.ExpectArray(true, kLevelCount))
        for (const eng::DataNode& r : rewards.Elements()) {
            const size_t was = r.problemCount();
            const int32_t gold = r.Int(0, 1, eng::kMaxAmount);
            // A higher level is harder to reach: it never pays less. (A bad value is reported already.)
            if (r.problemCount() == was && !goldRewards.empty() && gold < goldRewards.back())
                r.Problem("rewards must not shrink from level to level");
            // A rejected value still takes its place, so the rewards after it keep their level.
            goldRewards.push_back(gold);
        }
    const eng::DataNode list = root["quests"];
    if (list.ExpectObject()) {
        for (int i = 0; i < kQuestCount; ++i) {
            const eng::DataNode q = list[kRows[i].key];
            // A quest that is no object keeps its empty definition, and the loop goes on so that
            // the other quests are still read.
            if (!q.ExpectObject()) continue;
            q.OnlyKeys({"text", "levels"});
            quests[i].description = q["text"].RequiredString().value_or("");
            const eng::DataNode levels = q["levels"];
            if (!levels.ExpectArray(true, kLevelCount)) continue;
            // Thresholds must rise strictly: 10 followed by 10 is reported, since one statistic
            // would meet both levels at once. Starting at -1 lets the first threshold pass.
            int32_t last = -1;
            for (const eng::DataNode& l : levels.Elements()) {
                const size_t was = l.problemCount();
                const int32_t value = l.Int(0, 1, eng::kMaxCount);
                if (l.problemCount() == was && value <= last) l.Problem("thresholds must grow from level to level");
                last = value;
                quests[i].levels.push_back(value);
            }
        }
        // The loop above looks up known names, so a misspelt quest is found by going through the
        // file's own keys.
        for (const std::string& key : list.Keys()) {
            bool known = false;
            for (const QuestRow& row : kRows) known = known || key == row.key;
            if (!known) list[key].Problem("no such quest");
        }
    }
    return data.problems() == before;
}

// Points into the live record, which lets ClaimReward raise the level in place.
int32_t* QuestsManager::LevelCounter(int _index) {
    return InRange(_index) ? &(Globals::playerStats.*kRows[_index - 1].level) : nullptr;
}

int32_t QuestsManager::Statistic(int _index) {
    return InRange(_index) ? Globals::playerStats.*kRows[_index - 1].statistic : 0;
}

int32_t QuestsManager::Threshold(int _index) const {
    const int32_t* level = LevelCounter(_index);
    if (!level) return -1;
    const std::vector<int32_t>& levels = catalogue.quests[_index - 1].levels;
    // Fewer than five thresholds is a broken quest: it is shown done rather than read past its list.
    if (levels.size() < static_cast<size_t>(kLevelCount)) return -1;
    // With thresholds 10, 50, 100, 200 and 500, level 2 gives 100; level 5 lies past the end and
    // gives -1.
    if (*level < 0 || *level >= static_cast<int32_t>(levels.size())) return -1;
    return levels[*level];
}

bool QuestsManager::ClaimableQuest(int _index) const {
    const int32_t threshold = Threshold(_index);
    // The first test is needed because a finished quest has threshold -1, which any statistic from
    // zero up would meet.
    return threshold >= 0 && Statistic(_index) >= threshold;
}

bool QuestsManager::ExistsClaimableQuest() const {
    for (int i = 1; i <= kQuestCount; ++i)
        if (ClaimableQuest(i)) return true;
    return false;
}

int32_t QuestsManager::Reward(int _index) const {
    const int32_t* level = LevelCounter(_index);
    // Threshold has already ruled out a negative level. The reward list is checked separately
    // because it may be shorter than a quest's level list.
    if (!level || Threshold(_index) < 0 || *level >= static_cast<int32_t>(catalogue.goldRewards.size())) return 0;
    return catalogue.goldRewards[*level];
}

bool QuestsManager::ClaimReward(int _index) {
    int32_t* level = LevelCounter(_index);
    if (!level) {
        eng::Log::Warn("quests: no quest %d (quests are 1 to %d); nothing claimed", _index, kQuestCount);
        return false;
    }
    // ClaimableQuest would refuse this quest too; testing it first gives the log the real reason.
    if (catalogue.quests[_index - 1].levels.size() < static_cast<size_t>(kLevelCount)) {
        eng::Log::Warn("quests: quest %d has %zu levels, not %d; nothing claimed", _index,
                       catalogue.quests[_index - 1].levels.size(), kLevelCount);
        return false;
    }
    if (!ClaimableQuest(_index)) {
        eng::Log::Warn("quests: quest %d is not claimable at level %d; nothing claimed", _index, *level);
        return false;
    }
    // Read before the level goes up, or the next level's gold would be paid. The statistic is not
    // reset: at 120 with thresholds 50 and 100, the second level can be claimed right after the
    // first, by another call.
    const int32_t gold = Reward(_index);
    ++*level;
    if (RewardsManager::instance)
        RewardsManager::instance->RewardGold(gold);
    else
        eng::Log::Warn("quests: no rewards manager; %d gold of quest %d not paid", gold, _index);
    if (SoundManager::instance) SoundManager::instance->PlaySoundPickGold();
    LoadSave::SaveQuests(true);
    Refresh();
    // The gold above the window counts up with the claim, not only once it closes.
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
    return true;
}

std::string QuestsManager::Description(int _index) const {
    if (!InRange(_index)) return {};
    const int32_t threshold = Threshold(_index);
    if (threshold < 0) return eng::Localisation::Get("UI_completed");
    // The threshold stands in for the placeholder in the localised text, so the wording changes
    // with the level while the key stays the same.
    return ReplaceAll(eng::Localisation::Get(catalogue.quests[_index - 1].description), "%quest%", Helpers::NumberToString(threshold));
}

std::string QuestsManager::Status(int _index) const {
    const int32_t threshold = Threshold(_index);
    // A finished quest shows its bare statistic, such as 620; a running one shows it against the
    // threshold, such as 30 / 50.
    if (threshold < 0) return Helpers::NumberToString(Statistic(_index));
    return Helpers::NumberToString(Statistic(_index)) + " / " + Helpers::NumberToString(threshold);
}

void QuestsManager::Show() {
    // Redrawn first, so the window opens with the current statistics.
    Refresh();
    if (menuWindow) menuWindow->Show(0);
}

void QuestsManager::Hide() {
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
    if (InGameMenu::instance) InGameMenu::instance->RefreshButtonsStatus();
    if (menuWindow) menuWindow->Hide(0);
}

bool QuestsManager::shown() const { return menuWindow && menuWindow->isOpen(); }

void QuestsManager::Refresh() {
    for (int i = 1; i <= kQuestCount; ++i) {
        const Row& row = rows[i - 1];
        const bool claimable = ClaimableQuest(i);
        const bool done = Threshold(i) < 0;
        // The loop keeps the number within 1 to 9, so the counter is not null here.
        const int32_t level = *LevelCounter(i);
        if (row.description) {
            row.description->SetText(Description(i));
            row.description->SetColor(done ? palette::title : palette::lightText);
        }
        if (row.status) row.status->SetText(Status(i));
        // A level of 2 lights stars 0 and 1. A quest with too few thresholds counts as done, so
        // all its stars are lit.
        for (int s = 0; s < kLevelCount; ++s)
            // Pictures take no tint: an unclaimed level's star is faint.
            if (row.stars[s]) row.stars[s]->SetColor(palette::white.WithAlpha(done || s < level ? 1.0f : 0.25f));
        if (row.reward) row.reward->SetText(Helpers::NumberToString(Reward(i)));
        if (row.claim) {
            row.claim->gameObject()->SetActive(!done);
            row.claim->SetInteractable(claimable);
        }
        if (row.done) row.done->SetActive(done);
    }
    RefreshWarning();
}

void QuestsManager::RefreshWarning() {
    if (menuWarning) menuWarning->SetActive(ExistsClaimableQuest());
}

}  // namespace korvun
