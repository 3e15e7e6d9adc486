/*
 * Exercises timed local quests end to end: drawing an offer, accepting it into a slot, counting
 * kills or pickups, paying, expiring and reloading from storage. The fixture builds a real game
 * session on a pinned clock, and the tests drive it through the quest manager, reading results
 * from the slots, the dungeon message and the saved copy. The manager, message, hero and area are
 * reached through globals, so the session has to exist before they are used. Time moves only when
 * a test advances the clock, which lets expiry times be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/DateTime.h"
#include "engine/platform/Localisation.h"
#include "engine/time/Random.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/Monster.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::LocalQuest;
using korvun::LocalQuestInGame;
using korvun::LocalQuestManager;
using korvun::LocalQuestType;
using korvun::Monster;
using korvun::Treasure;

// The game scene on a pinned clock, hero 1 in his own area.
struct LocalQuestTest : ::testing::Test {
    // Declared before game, so it is destroyed after it: the session is created with options built
    // from this directory.
    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    LocalQuestManager* quests = nullptr;

    // The clock is pinned before the session is built, so nothing in the session starts from the
    // real time. Hero comes last because it reads the menu areas through MainMenu::instance.
    void SetUp() override {
        eng::Clock::Set(eng::DateTime::FromCivil(2025, 1, 1, 10, 0, 0, eng::DateTimeKind::Local));
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 3));
        game->Step();
        quests = LocalQuestManager::instance;
        ASSERT_NE(quests, nullptr);
        ASSERT_GE(quests->localQuestsInGame.size(), 2u);
        Hero(1, 0);
    }
    // The clock setting is global and would otherwise carry over into later tests in the same
    // process. This runs before the fixture's members are destroyed, so the session is torn down
    // on the system clock.
    void TearDown() override { eng::Clock::UseSystemClock(); }
    // Heroes count from 1 while both lists count from 0. Hero(2, 4) selects the second area and
    // gives progress {0, 4, 0, 0, 0}, so the other heroes' progress is wiped on each call.
    void Hero(int hero, int finished) {
        Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas.at(static_cast<size_t>(hero - 1));
        Globals::playerStats.selectedChar = hero;
        Globals::playerStats.finishedDungeon.assign(5, 0);
        Globals::playerStats.finishedDungeon[static_cast<size_t>(hero - 1)] = finished;
    }
    LocalQuestInGame* Slot(size_t i) const { return quests->localQuestsInGame.at(i); }
    // A quest of the wanted type, drawn until one comes.
    LocalQuest Draw(LocalQuestType type) {
        // The limit turns a type that is never drawn into a failed test instead of an endless
        // loop.
        for (int i = 0; i < 200; ++i) {
            LocalQuest q = quests->GenerateQuest();
            if (q.type == type) return q;
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the caller goes on with a default quest.
        ADD_FAILURE() << "no quest of the type in 200 draws";
        return {};
    }
    // Unlike Draw, this goes through the offer window's path and fills a slot. It redraws the
    // offer until the type fits.
    LocalQuest Accept(LocalQuestType type) {
        quests->ShowNewQuest(nullptr, nullptr);
        while (quests->newQuest.type != type) quests->ShowNewQuest(nullptr, nullptr);
        // Copied before accepting, so tests can compare the slot with what was offered.
        const LocalQuest offered = quests->newQuest;
        quests->AcceptNewQuest();
        return offered;
    }
    korvun::DungeonMessage* Message() const { return korvun::ObjectLinks::instance->dungeonMessage; }
};

TEST_F(LocalQuestTest, AnAcceptedKillQuestCountsOnlyItsKindThenPaysOnceThroughTheMessage) {
    const LocalQuest offered = Accept(LocalQuestType::kill);
    EXPECT_FALSE(quests->offerShown());
    LocalQuestInGame* slot = Slot(0);
    ASSERT_TRUE(slot->localQuest._active);
    // Exact equality holds because the pinned clock does not move between accepting and checking.
    EXPECT_EQ(slot->localQuest._expires, eng::Clock::Now().AddSeconds(3600));
    EXPECT_EQ(slot->timerText(), "60 min");
    // With an amount of 1 the first kill would finish the quest, and the checks on a half-done
    // quest below would mean nothing.
    ASSERT_GT(offered._amount, 1);
    ASSERT_NE(slot->monster, nullptr);
    EXPECT_EQ(slot->monster->monsterIndex, offered._monsterToKillIndex);

    Treasure* someGem = quests->treasuresForLocalQuests.front();
    quests->EvaluateQuests(-1, someGem, 5);                              // a pickup
    quests->EvaluateQuests(offered._monsterToKillIndex + 1000, nullptr, 1);  // another kind
    EXPECT_EQ(slot->localQuest._completed, 0);
    quests->EvaluateQuests(offered._monsterToKillIndex, nullptr, 1);
    EXPECT_EQ(slot->localQuest._completed, 1);
    EXPECT_EQ(slot->progressText(), "1/" + std::to_string(offered._amount));
    // Stored at each step: a restart keeps the count.
    ASSERT_TRUE(korvun::LoadSave::LoadLocalQuest(slot->index).has_value());
    EXPECT_EQ(korvun::LoadSave::LoadLocalQuest(slot->index)->_completed, 1);

    // Starts at 1 because one kill is already counted: for an amount of 9 this adds the other 8.
    for (int k = 1; k < offered._amount; ++k) quests->EvaluateQuests(offered._monsterToKillIndex, nullptr, 1);
    EXPECT_FALSE(slot->localQuest._active);
    EXPECT_EQ(Message()->lastText(), eng::Localisation::Get("message_quest_accomplished"));
    EXPECT_TRUE(Message()->showReward);
    EXPECT_EQ(Message()->rewardAmount, offered._rewardAmount);
    EXPECT_GT(offered._rewardAmount, 0);
    // Taken after the payment, so a second payment would show up as a longer queue.
    const size_t queued = Message()->textsQueue.size();
    quests->EvaluateQuests(offered._monsterToKillIndex, nullptr, 1);  // a kill after the end
    EXPECT_EQ(Message()->textsQueue.size(), queued) << "paid twice";
    // The stored copy has to end as well, or a restart would bring the paid quest back.
    EXPECT_FALSE(korvun::LoadSave::LoadLocalQuest(slot->index)->_active);
}

TEST_F(LocalQuestTest, AQuestRunsOutAfterAnHourAndAQuestExpiredWhileClosedEndsSilently) {
    const LocalQuest offered = Accept(LocalQuestType::kill);
    LocalQuestInGame* slot = Slot(0);
    quests->EvaluateQuests(offered._monsterToKillIndex, nullptr, 1);
    // 3540 of the 3600 seconds pass, leaving 60, which the timer shows as "1 min".
    eng::Clock::Advance(3540);
    slot->Update();
    EXPECT_TRUE(slot->localQuest._active) << "one minute left";
    EXPECT_EQ(slot->timerText(), "1 min");
    // Now exactly 3600 seconds have passed, so a quest with no time left counts as expired.
    eng::Clock::Advance(60);
    slot->Update();
    EXPECT_FALSE(slot->localQuest._active);
    EXPECT_EQ(Message()->lastText(), eng::Localisation::Get("message_quest_expired"));
    EXPECT_FALSE(korvun::LoadSave::LoadLocalQuest(slot->index)->_active);
    quests->EvaluateQuests(offered._monsterToKillIndex, nullptr, 1);
    // Still the one kill made in time; the late one adds nothing.
    EXPECT_EQ(slot->localQuest._completed, 1);

    // Expired while the game was closed: the next redraw drops it without a message.
    Accept(LocalQuestType::collect);
    // The expired quest freed the first slot, so the new one lands in it again.
    ASSERT_TRUE(slot->localQuest._active);
    const std::string before = Message()->lastText();
    eng::Clock::Advance(7200);
    quests->Refresh();
    EXPECT_FALSE(slot->localQuest._active);
    EXPECT_EQ(Message()->lastText(), before);
}

TEST_F(LocalQuestTest, ACollectQuestIsMetByOneLargePayAndTwoQuestsNeverShareATarget) {
    const LocalQuest first = Accept(LocalQuestType::collect);
    Treasure* target = quests->TreasureAt(first._treasureToCollectIndex);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->treasureType == Treasure::TreasureType::gems ||
                target->treasureType == Treasure::TreasureType::material);
    EXPECT_GE(first._amount, 7);
    EXPECT_LE(first._amount, 11);
    EXPECT_EQ(quests->TreasureAt(first._rewardIndex), korvun::ObjectLinks::instance->goldTreasures[0]);
    // The first quest is still running during these draws, so its target must stay excluded.
    for (int i = 0; i < 40; ++i) {
        const LocalQuest other = Draw(LocalQuestType::collect);
        EXPECT_NE(other._treasureToCollectIndex, first._treasureToCollectIndex);
    }
    // 12 is above the largest possible amount of 11, so one payment overshoots and must still
    // complete the quest.
    quests->EvaluateQuests(-1, target, 12);  // one chest
    EXPECT_FALSE(Slot(0)->localQuest._active);
}

TEST_F(LocalQuestTest, KillQuestsAskForTheHerosOwnAreaUpToHisProgressWithTheChosenKindsCount) {
    for (int hero : {1, 2}) {
        // Progress of 0, 1 and 4 allows monsters whose minDungeon is at most 1, 2 and 5.
        for (int finished : {0, 1, 4}) {
            Hero(hero, finished);
            const std::vector<Monster*> list = quests->MonstersForQuests();
            ASSERT_FALSE(list.empty()) << "hero " << hero << " finished " << finished;
            const korvun::Area* own = Globals::actualMenuArea->area;
            for (const Monster* m : list) {
                EXPECT_FALSE(m->boss);
                EXPECT_LE(m->minDungeon, finished + 1);
                // Compares addresses: the list must hold the area's own template objects, not
                // copies.
                EXPECT_NE(std::find(own->monsterTemplates.begin(), own->monsterTemplates.end(), m),
                          own->monsterTemplates.end());
            }
            for (int i = 0; i < 30; ++i) {
                const LocalQuest q = Draw(LocalQuestType::kill);
                const Monster* chosen = quests->MonsterTemplate(q._monsterToKillIndex);
                ASSERT_NE(chosen, nullptr);
                ASSERT_EQ(chosen->monsterIndex, q._monsterToKillIndex);
                EXPECT_NE(std::find(list.begin(), list.end(), chosen), list.end());
                // The count is scaled by weight as a percentage. A weight of 50 gives 4.5 to 8,
                // and nearbyint rounds halves to even by default, so 4 to 8 is accepted.
                EXPECT_GE(q._amount, static_cast<int>(std::nearbyint(9.0 * chosen->weight / 100)));
                EXPECT_LE(q._amount, static_cast<int>(std::nearbyint(16.0 * chosen->weight / 100)));
            }
        }
    }
}

TEST_F(LocalQuestTest, WithEveryKindHuntedAKillQuestSharesOneOfTheHerosOwnKinds) {
    Hero(2, 0);  // not the area of the catalogue's first kind
    const std::vector<Monster*> list = quests->MonstersForQuests();
    ASSERT_FALSE(list.empty());
    // One running quest per kind, on extra slots.
    std::vector<LocalQuestInGame*> extra;
    for (const Monster* m : list) {
        auto* slot = Slot(0)->gameObject()->AddComponent<LocalQuestInGame>();
        // The index is also the key for stored quests, so the added slots are numbered from 100.
        slot->index = 100 + static_cast<int>(extra.size());
        slot->localQuest._active = true;
        slot->localQuest._expires = eng::Clock::Now().AddSeconds(3000);
        slot->localQuest._monsterToKillIndex = m->monsterIndex;
        extra.push_back(slot);
        quests->localQuestsInGame.push_back(slot);
    }
    // No kind is free any more, so the draw has to repeat a hunted one, and it must still come
    // from this hero's list with an amount scaled to that kind.
    for (int i = 0; i < 10; ++i) {
        const LocalQuest q = Draw(LocalQuestType::kill);
        const Monster* chosen = quests->MonsterTemplate(q._monsterToKillIndex);
        ASSERT_NE(chosen, nullptr);
        EXPECT_NE(std::find(list.begin(), list.end(), chosen), list.end()) << "a kind the hero never meets";
        EXPECT_GE(q._amount, static_cast<int>(std::nearbyint(9.0 * chosen->weight / 100)));
        EXPECT_LE(q._amount, static_cast<int>(std::nearbyint(16.0 * chosen->weight / 100)));
    }
    for (LocalQuestInGame* slot : extra) slot->localQuest._active = false;
    // The added slots were pushed at the end, so shrinking by their number removes exactly those
    // pointers from the list.
    quests->localQuestsInGame.resize(quests->localQuestsInGame.size() - extra.size());
}

TEST_F(LocalQuestTest, FindTreasureIndexGivesNoneForATreasureNotInTheList) {
    Treasure stranger;
    // The lookup answers with an optional, so a missing treasure is distinct from index 0, which
    // is a valid position.
    EXPECT_FALSE(quests->FindTreasureIndex(&stranger).has_value());
    EXPECT_FALSE(quests->FindTreasureIndex(nullptr).has_value());
    const auto& list = quests->treasuresForLocalQuests;
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(quests->FindTreasureIndex(list[0]), 0);
    EXPECT_EQ(quests->FindTreasureIndex(list.back()), static_cast<int>(list.size()) - 1);
    ASSERT_NE(quests->StrengthTreasure, nullptr);
    EXPECT_TRUE(quests->FindTreasureIndex(quests->StrengthTreasure).has_value());
}

TEST_F(LocalQuestTest, AcceptingWithEverySlotBusyDoesNothing) {
    // Only the flags in memory are set and nothing is saved, which is why the final check can
    // expect an empty store.
    for (LocalQuestInGame* slot : quests->localQuestsInGame) slot->localQuest._active = true;
    EXPECT_EQ(quests->FindSlotForQuest(), nullptr);
    quests->ShowNewQuest(nullptr, nullptr);
    const LocalQuest before = Slot(0)->localQuest;
    quests->AcceptNewQuest();
    // The offer closes even though no slot could take it.
    EXPECT_FALSE(quests->offerShown());
    EXPECT_EQ(Slot(0)->localQuest._amount, before._amount);
    EXPECT_FALSE(korvun::LoadSave::LoadLocalQuest(Slot(0)->index).has_value()) << "nothing stored";
}

TEST_F(LocalQuestTest, StoredQuestsNamingNoKnownKindAreRefusedAndTheSlotStaysEmpty) {
    const int kinds = static_cast<int>(korvun::MonstersManager::instance->monsterTemplates.size());
    const int treasures = static_cast<int>(quests->treasuresForLocalQuests.size());
    // Builds a quest with half an hour left and 2 of 9 done, so only the type and the three
    // indices decide whether it is kept.
    auto running = [](LocalQuestType type, int monster, int treasure, int reward) {
        LocalQuest q;
        q.type = type;
        q._active = true;
        q._expires = eng::Clock::Now().AddSeconds(1800);
        q._monsterToKillIndex = monster;
        q._treasureToCollectIndex = treasure;
        q._amount = 9;
        q._completed = 2;
        q._rewardIndex = reward;
        q._rewardAmount = 50;
        return q;
    };
    // Monster kinds count from 1 and treasures from 0, so the cases sit on both edges: kind 0 and
    // kinds + 1 are refused, as are treasure -1 and the list's size. The last case has valid
    // indices, leaving its unknown type as the only reason for refusal.
    const struct {
        LocalQuest quest;
        bool kept;
    } cases[] = {
        {running(LocalQuestType::kill, 1, -1, 0), true},
        {running(LocalQuestType::collect, -1, treasures - 1, 0), true},
        {running(LocalQuestType::kill, 0, -1, 0), false},
        {running(LocalQuestType::kill, kinds + 1, -1, 0), false},
        {running(LocalQuestType::collect, -1, treasures, 0), false},
        {running(LocalQuestType::collect, -1, -1, 0), false},
        {running(LocalQuestType::kill, 1, -1, treasures), false},
        {running(LocalQuestType::kill, 1, -1, -1), false},
        {running(static_cast<LocalQuestType>(7), 1, 0, 0), false},
    };
    for (const auto& c : cases) {
        // The same slot is overwritten and loaded again each round, so a refused quest must also
        // clear the one kept before it.
        korvun::LoadSave::SaveLocalQuest(c.quest, Slot(0)->index);
        quests->Init();
        EXPECT_EQ(Slot(0)->localQuest._active, c.kept)
            << "type " << static_cast<int>(c.quest.type) << " monster " << c.quest._monsterToKillIndex << " treasure "
            << c.quest._treasureToCollectIndex << " reward " << c.quest._rewardIndex;
        if (c.kept) {
            EXPECT_EQ(Slot(0)->progressText(), "2/9");
        }
        // Counting into a refused slot indexes nothing.
        quests->EvaluateQuests(c.quest._monsterToKillIndex, quests->TreasureAt(c.quest._treasureToCollectIndex), 1);
    }
}

}  // namespace
