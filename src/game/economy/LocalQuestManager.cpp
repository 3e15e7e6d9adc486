/*
 * Offers timed kill and collect quests and follows the accepted ones in a set of slots.
 * ShowNewQuest puts a given or generated quest into newQuest, and AcceptNewQuest copies it into
 * the first free slot, where its time starts. EvaluateQuests passes kills and loot to the slots,
 * which count progress, while Update ends a quest whose time has run out. Slots store their own
 * quest when it is accepted, progresses or ends, and Init reads them back. Monster numbers count
 * from 1 and quest treasure numbers from 0, with -1 for none.
 */
#include "game/economy/LocalQuestManager.h"

#include <cmath>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/audio/SoundManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/Monster.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Location.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

int32_t Rounded(double _value) { return SaturatingRound(_value); }

// Heroes count from 1, so hero 1 owns goldTreasures[0]. Null comes back without links or with a
// hero outside the list, and callers then show no sprite or offer a reward of 0.
Treasure* HeroGold() {
    const ObjectLinks* links = ObjectLinks::instance;
    const int hero = Globals::playerStats.selectedChar - 1;
    if (!links || hero < 0 || hero >= static_cast<int>(links->goldTreasures.size())) return nullptr;
    return links->goldTreasures[static_cast<size_t>(hero)];
}

// Takes a SoundManager method by pointer, so the check for a missing manager stands in one place.
void Play(void (SoundManager::*_sound)()) {
    if (SoundManager::instance) (SoundManager::instance->*_sound)();
}

// With no gold treasure for the hero the message still appears, with an empty sprite. The last
// argument is true only for a positive amount, so the expiry notice passes false.
void Message(const std::string& _key, int _gold) {
    DungeonMessage* message = ObjectLinks::instance ? ObjectLinks::instance->dungeonMessage : nullptr;
    if (!message) return;
    const Treasure* gold = HeroGold();
    message->Show(eng::Localisation::Get(_key), _gold, gold ? gold->treasureSprite : eng::Sprite{}, _gold > 0);
}

}  // namespace

// ---- a quest slot ----

void LocalQuestInGame::Save() const { LoadSave::SaveLocalQuest(localQuest, index); }

// The time runs from acceptance, not from when the offer was made: a duration of 60 minutes adds
// 3600 seconds. The quest has to be active before Refresh, which would otherwise blank the slot.
void LocalQuestInGame::NewQuest(const LocalQuest& _quest) {
    localQuest = _quest;
    localQuest._expires = eng::Clock::Now().AddSeconds(Globals::localQuestDurationMinutes * 60.0);
    localQuest._active = true;
    Save();
    Refresh();
    Play(&SoundManager::PlaySoundNewQuest);
}

// Rebuilds what the slot derives from its quest: the target pointers, the texts and the
// visibility. Evaluate compares loot with the treasure pointer found here, so this must run after
// localQuest is replaced.
void LocalQuestInGame::Refresh() {
    // A quest already past its time is dropped here without a message; the notice belongs to
    // Update, which sees the time run out.
    if (localQuest._active && localQuest._expires < eng::Clock::Now()) localQuest._active = false;
    const LocalQuestManager* manager = LocalQuestManager::instance;
    monster = nullptr;
    treasure = nullptr;
    if (localQuest._active && manager) {
        eng::Sprite picture;
        if (localQuest.type == LocalQuestType::collect) {
            treasure = manager->TreasureAt(localQuest._treasureToCollectIndex);
            if (treasure) picture = treasure->treasureSprite;
        } else {
            monster = manager->MonsterTemplate(localQuest._monsterToKillIndex);
            if (monster) picture = monster->monsterSprite;
        }
        if (image) image->SetSprite(picture);
    }
    progressText_ = localQuest._active
                        ? std::to_string(localQuest._completed) + "/" + std::to_string(localQuest._amount)
                        : std::string();
    if (!localQuest._active) timerText_.clear();
    // No real minute count is -1, so the Update call below writes the timer text even if the
    // number has not changed.
    lastMinutes_ = -1;
    if (progress) progress->SetText(progressText_);
    if (timer) timer->SetText(timerText_);
    if (gameObject()) {
        if (image) image->gameObject()->SetActive(localQuest._active);
        if (back) back->gameObject()->SetActive(localQuest._active);
        if (progress) progress->gameObject()->SetActive(localQuest._active);
        if (timer) timer->gameObject()->SetActive(localQuest._active);
    }
    // Update may end the quest and call Refresh again. That second pass finds the quest inactive
    // and stops here, so the two do not call each other endlessly.
    if (localQuest._active) Update();
}

// One event can carry a monster, a treasure or both, and the quest type decides which part counts.
// A monster index of -1 means no kill, and it must not match a quest whose own target is -1.
void LocalQuestInGame::Evaluate(int _monsterIndex, const Treasure* _treasure, int _amount) {
    if (!localQuest._active || _amount <= 0) return;
    const bool counts = localQuest.type == LocalQuestType::collect
                            ? _treasure && _treasure == treasure
                            : _monsterIndex != -1 && _monsterIndex == localQuest._monsterToKillIndex;
    if (!counts) return;
    AddSaturating(localQuest._completed, _amount);
    // Reaching or passing the goal completes the quest: at 4 of 5, an amount of 3 makes 7, so
    // CompleteQuest runs and "7/5" is not shown.
    if (localQuest._completed < localQuest._amount) {
        Play(&SoundManager::PlaySoundQuestProgress);
        progressText_ = std::to_string(localQuest._completed) + "/" + std::to_string(localQuest._amount);
        if (progress) progress->SetText(progressText_);
        Save();
        return;
    }
    CompleteQuest();
}

void LocalQuestInGame::CompleteQuest() {
    const LocalQuestManager* manager = LocalQuestManager::instance;
    const Treasure* reward = manager ? manager->TreasureAt(localQuest._rewardIndex) : nullptr;
    // A reward that is not gold, or cannot be found, brings no message; the sound and the freeing
    // of the slot follow either way.
    if (reward && reward->treasureType == Treasure::TreasureType::gold)
        Message("message_quest_accomplished", localQuest._rewardAmount);
    Play(&SoundManager::PlaySoundNewQuest);
    HideQuest();
    Refresh();
}

// Only the active flag drops; the other fields keep their old values. That is enough for
// FindSlotForQuest to reuse the slot, and saving keeps the ended quest from returning on the next
// load. Callers refresh the slot afterwards.
void LocalQuestInGame::HideQuest() {
    localQuest._active = false;
    Save();
}

// The difference is in seconds, rounded down to whole minutes: 125 seconds left reads "2 min".
void LocalQuestInGame::Update() {
    if (!localQuest._active) return;
    const double left = localQuest._expires - eng::Clock::Now();
    const int minutes = static_cast<int>(std::floor(left / 60.0));
    // A quest ends once less than one full minute remains, so the timer does not reach "0 min".
    if (left / 60.0 < 1.0) {
        Message("message_quest_expired", 0);
        Play(&SoundManager::PlaySoundNewQuest);
        HideQuest();
        Refresh();
        return;
    }
    // The text is rebuilt only when the minute changes, which spares the widget repeated calls in
    // between.
    if (minutes != lastMinutes_) {
        lastMinutes_ = minutes;
        // Whole minutes left: a fresh quest reads 60, not the 0 of its minutes component.
        timerText_ = std::to_string(minutes) + " min";
        if (timer) timer->SetText(timerText_);
    }
}

// ---- the manager ----

Treasure* LocalQuestManager::TreasureAt(int _index) const {
    // Doubles as the validity test for stored indices: -1 and numbers past the end give null.
    if (_index < 0 || _index >= static_cast<int>(treasuresForLocalQuests.size())) return nullptr;
    return treasuresForLocalQuests[static_cast<size_t>(_index)];
}

// Monster numbers start at 1, so monster 1 is monsterTemplates[0] and 0 is refused. Null also
// comes back while there is no MonstersManager.
Monster* LocalQuestManager::MonsterTemplate(int _monsterIndex) const {
    const MonstersManager* mm = MonstersManager::instance;
    if (!mm || _monsterIndex < 1 || _monsterIndex > static_cast<int>(mm->monsterTemplates.size())) return nullptr;
    return mm->monsterTemplates[static_cast<size_t>(_monsterIndex - 1)];
}

// Returns the reason a stored quest is unusable, or an empty string when it may be kept. The type
// is checked even for an inactive quest; the target and reward matter only while it is active.
std::string LocalQuestManager::CheckStored(const LocalQuest& _quest) const {
    if (_quest.type != LocalQuestType::kill && _quest.type != LocalQuestType::collect)
        return "type " + std::to_string(static_cast<int>(_quest.type)) + " is neither kill (0) nor collect (1)";
    if (!_quest._active) return {};
    if (_quest.type == LocalQuestType::kill && !MonsterTemplate(_quest._monsterToKillIndex))
        return "monster " + std::to_string(_quest._monsterToKillIndex) + " is not a monster kind";
    if (_quest.type == LocalQuestType::collect && !TreasureAt(_quest._treasureToCollectIndex))
        return "treasure " + std::to_string(_quest._treasureToCollectIndex) + " is not in the quest treasures";
    if (!TreasureAt(_quest._rewardIndex))
        return "reward " + std::to_string(_quest._rewardIndex) + " is not in the quest treasures";
    return {};
}

// The monster templates and the quest treasures must be in place before this runs. CheckStored
// looks up targets in them, and an active quest whose target is not found is discarded.
void LocalQuestManager::Init() {
    initialised = true;
    for (LocalQuestInGame* slot : localQuestsInGame) {
        if (!slot) continue;
        std::optional<LocalQuest> stored = LoadSave::LoadLocalQuest(slot->index);
        if (stored) {
            const std::string problem = CheckStored(*stored);
            if (!problem.empty()) {
                eng::Log::Warn("save: \"LocalQuest%d\": %s; the slot starts empty", slot->index, problem.c_str());
                stored.reset();
            }
        }
        // A slot with nothing stored, or with a rejected quest, gets a default quest, which is
        // inactive and therefore free.
        slot->localQuest = stored.value_or(LocalQuest{});
        slot->Refresh();
    }
}

void LocalQuestManager::Refresh() {
    for (LocalQuestInGame* slot : localQuestsInGame)
        if (slot) slot->Refresh();
}

// Range leaves out its upper bound, so the + 1 makes the maximum reachable: limits of 3 and 7 give
// 3 to 7.
int LocalQuestManager::CollectAmount() { return eng::Random::Range(collectAmountMin, collectAmountMax + 1); }

// Compares pointers, not contents, so an equal copy of a treasure is not found.
std::optional<int> LocalQuestManager::FindTreasureIndex(const Treasure* _treasure) const {
    if (!_treasure) return std::nullopt;
    for (size_t i = 0; i < treasuresForLocalQuests.size(); ++i)
        if (treasuresForLocalQuests[i] == _treasure) return static_cast<int>(i);
    return std::nullopt;
}

LocalQuestInGame* LocalQuestManager::FindSlotForQuest() const {
    for (LocalQuestInGame* slot : localQuestsInGame)
        if (slot && !slot->localQuest._active) return slot;
    return nullptr;
}

std::vector<Monster*> LocalQuestManager::MonstersForQuests() const {
    std::vector<Monster*> list;
    const MenuArea* area = Globals::actualMenuArea;
    if (!area || !area->area) return list;
    const int hero = Globals::playerStats.selectedChar - 1;
    const auto& finished = Globals::playerStats.finishedDungeon;
    // The hero may meet monsters of the dungeon after the last one finished: with 4 finished,
    // reached is 5 and a minDungeon of 5 still qualifies. A hero outside the list counts as having
    // finished none.
    const int reached = (hero >= 0 && hero < static_cast<int>(finished.size()) ? finished[static_cast<size_t>(hero)] : 0) + 1;
    for (Monster* m : area->area->monsterTemplates)
        if (m && !m->boss && m->minDungeon <= reached) list.push_back(m);
    return list;
}

// Draws the type first, then tries to find a target that no active quest already has. After a
// limited number of tries it settles for a fallback, so it ends even when the targets are all
// taken.
LocalQuest LocalQuestManager::GenerateQuest() {
    LocalQuest quest;
    quest.type = eng::Random::Range(0, 2) == 0 ? LocalQuestType::kill : LocalQuestType::collect;
    // Takes a test for the same target and asks it of the active slots alone; ended quests still
    // hold their old target but do not block it.
    auto taken = [this](auto same) {
        for (const LocalQuestInGame* slot : localQuestsInGame)
            if (slot && slot->localQuest._active && same(slot->localQuest)) return true;
        return false;
    };
    Treasure* gold = HeroGold();
    const std::optional<int> goldIndex = FindTreasureIndex(gold);
    quest._rewardIndex = goldIndex.value_or(-1);

    if (quest.type == LocalQuestType::collect) {
        const MenuArea* menuArea = Globals::actualMenuArea;
        bool found = false;
        // Makes at most draws - 1 attempts. One fails when no treasure comes up, when it is not in
        // the quest list, or when an active quest already collects it.
        for (int draw = 0; draw < draws - 1 && !found; ++draw) {
            const bool gems = eng::Random::Range(0, 2) == 0;
            Treasure* kind = nullptr;
            if (menuArea && menuArea->area)
                kind = Area::FindTreasureByWeight(gems ? menuArea->area->gemsInArea : menuArea->area->materialsInArea);
            const std::optional<int> at = FindTreasureIndex(kind);
            quest._amount = CollectAmount();
            if (!at) continue;
            quest._treasureToCollectIndex = *at;
            found = !taken([&](const LocalQuest& q) {
                return q.type == LocalQuestType::collect && q._treasureToCollectIndex == *at;
            });
        }
        // The fallback is not compared with the active quests, so two slots may ask for the same
        // treasure here.
        if (!found) {
            quest._treasureToCollectIndex = FindTreasureIndex(StrengthTreasure).value_or(-1);
            quest._amount = CollectAmount();
        }
        // Collecting pays 2.5 times the gold amount per piece: 4 pieces at a gold amount of 100
        // make 1000. Without a gold treasure the reward is 0.
        quest._rewardAmount = gold ? Rounded(quest._amount * Calculations::GetTreasureAmount(gold) * 2.5) : 0;
        return quest;
    }

    const std::vector<Monster*> monsters = MonstersForQuests();
    const Monster* chosen = nullptr;
    for (int draw = 0; draw < draws - 1 && !monsters.empty(); ++draw) {
        const Monster* m = monsters[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(monsters.size())))];
        const int wanted = m->monsterIndex;
        if (!taken([&](const LocalQuest& q) { return q.type == LocalQuestType::kill && q._monsterToKillIndex == wanted; })) {
            chosen = m;
            break;
        }
    }
    // Every kind already hunted: share one of them rather than ask for a monster he never meets.
    if (!chosen && !monsters.empty()) chosen = monsters.front();
    if (chosen) {
        quest._monsterToKillIndex = chosen->monsterIndex;
        // Common kinds ask for more kills: weight 50 with a draw of 12 gives 6, while weight 3
        // with a draw of 10 gives 0.3, which the minimum lifts to 1.
        quest._amount = std::max(1, Rounded(eng::Random::Range(9.0f, 16.0f) * static_cast<float>(chosen->weight) / 100.0f));
    } else {
        eng::Log::Warn("local quests: the area has no monster kind for a kill quest");
        quest._monsterToKillIndex = -1;
        // An amount of 0 marks the offer as unusable; AcceptNewQuest does not place such a quest
        // in a slot.
        quest._amount = 0;
    }
    quest._rewardAmount = gold ? Rounded(static_cast<double>(quest._amount) * Calculations::GetTreasureAmount(gold)) : 0;
    return quest;
}

bool LocalQuestManager::offerShown() const { return offerOpen; }

// A passed quest is copied, so the caller's object need not outlive the call; a null one asks for
// a generated quest. The location is kept because Hide switches off its event trigger.
void LocalQuestManager::ShowNewQuest(Location* _location, LocalQuest* _quest) {
    location = _location;
    Play(&SoundManager::PlayUITapSound);
    newQuest = _quest ? *_quest : GenerateQuest();
    if (titleText) titleText->SetText(eng::Localisation::Get(_quest ? "UI_quest" : "UI_new_quest"));
    const bool collect = newQuest.type == LocalQuestType::collect;
    if (titleImage) {
        eng::Sprite picture;
        if (collect) {
            if (const Treasure* t = TreasureAt(newQuest._treasureToCollectIndex)) picture = t->treasureSprite;
        } else if (const Monster* m = MonsterTemplate(newQuest._monsterToKillIndex)) {
            picture = m->monsterSprite;
        }
        titleImage->SetSprite(picture);
    }
    if (mainText)
        mainText->SetText(eng::Localisation::Get(collect ? "UI_SE_quest_3" : "UI_SE_quest_1") + " " +
                          std::to_string(newQuest._amount) + " " +
                          eng::Localisation::Get(collect ? "UI_SE_quest_4" : "UI_SE_quest_2"));
    if (rewardImage)
        if (const Treasure* r = TreasureAt(newQuest._rewardIndex)) rewardImage->SetSprite(r->treasureSprite);
    if (rewardText) rewardText->SetText(std::to_string(newQuest._rewardAmount));
    // HideNewQuest disables both buttons, so they have to be enabled again for the new offer.
    if (acceptButton) acceptButton->SetInteractable(true);
    if (rejectButton) rejectButton->SetInteractable(true);
    offerOpen = true;
    if (menuWindow) menuWindow->Show(0.1f);
}

void LocalQuestManager::AcceptNewQuest() {
    // A second tap after the offer has closed does nothing, which keeps one offer from filling two
    // slots.
    if (!offerOpen) return;
    LocalQuestInGame* slot = FindSlotForQuest();
    // With no free slot or an amount of 0 nothing is stored, yet the offer closes all the same.
    if (slot && newQuest._amount > 0) slot->NewQuest(newQuest);
    HideNewQuest();
}

// The buttons are locked before the window goes, so a late tap cannot reach an offer that is
// closing.
void LocalQuestManager::HideNewQuest() {
    if (acceptButton) acceptButton->SetInteractable(false);
    if (rejectButton) rejectButton->SetInteractable(false);
    Hide();
}

void LocalQuestManager::Hide() {
    if (location) location->SetEventTrigger(false, 0.1f);
    offerOpen = false;
    if (menuWindow) menuWindow->Hide(0);
}

// Goes through the whole set of slots without stopping at the first match, so one kill can advance
// two quests that share a monster.
void LocalQuestManager::EvaluateQuests(int _monsterIndex, Treasure* _treasure, int _amount) {
    for (LocalQuestInGame* slot : localQuestsInGame)
        if (slot) slot->Evaluate(_monsterIndex, _treasure, _amount);
}

}  // namespace korvun
