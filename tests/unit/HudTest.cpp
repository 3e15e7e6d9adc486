/*
 * Checks the dungeon's on-screen messages, floor banner, hit point texts, pause window and hero
 * figures by stepping a session and measuring times and positions. The HudTest cases run the whole
 * game and reach its windows through shared singletons and Globals, which they set before calling
 * the code that reads them; those that need a dungeon call Enter first. The CharacterBodyTest
 * cases use a bare engine session with one figure and no game. Times are read after whole steps of
 * a sixtieth of a second, so they are compared with a tolerance of a few frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/anim/FadeScaleMove.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/InGameMenu.h"
#include "game/combat/Monster.h"
#include "game/combat/PauseMenu.h"
#include "game/combat/Player.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/ui/StatText.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindow.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using testing_support::StepUntil;
using testing_support::TempDir;

struct HudTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    korvun::DungeonMessage* message = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        game->Step();
        message = korvun::ObjectLinks::instance->dungeonMessage;
    }
    eng::Session& session() { return game->session(); }
    double Now() const { return eng::Time::time; }
    // selectedChar counts from 1 and the gold list from 0, so hero 2 reads entry 1.
    int Gold() const { return Globals::playerStats.gold[static_cast<size_t>(Globals::playerStats.selectedChar - 1)]; }
    // Enters the first dungeon of the first hero, as the game flow does after its fade.
    void Enter() {
        // The area is set first because the location definition is taken from it, and both stand
        // before EnterDungeon is called. The 90 steps are a second and a half for the entry to
        // play out.
        auto& areas = korvun::MainMenu::instance->menuAreas;
        Globals::actualMenuArea = &areas.at(0);
        Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
        Globals::actualDungeon = 1;
        korvun::InGameMenu::instance->ToggleInGameMenu(true);
        korvun::AreaManager::instance->EnterDungeon();
        for (int i = 0; i < 90; ++i) session().Step();
    }
};

TEST_F(HudTest, QueuedMessagesShowInOrderEachForTwoSecondsThreeQuartersOfASecondApart) {
    // The first message goes up at once and only the other two wait in the queue. None carries a
    // reward, so this test is about timing alone.
    message->Show("first", 0, {}, false);
    message->Show("second", 0, {}, false);
    message->Show("third", 0, {}, false);
    EXPECT_FALSE(message->ready);
    EXPECT_EQ(message->currentText(), "first");
    EXPECT_EQ(message->textsQueue.size(), 2u);

    // Record when each message comes up and goes down.
    struct Span {
        std::string text;
        double from = 0, to = -1;
    };
    // The first message is already up before the loop starts, so its span is entered by hand. The
    // loop records only changes: a message coming up opens a span and one going down closes the
    // latest.
    std::vector<Span> spans{{"first", Now()}};
    const double start = Now();
    bool wasShown = message->shown();
    ASSERT_TRUE(wasShown);
    // The limit is ten seconds, while the three messages need 3 * 2.05 + 2 * 0.75 = 7.65, so a
    // queue that gets stuck ends the loop and fails the check on ready.
    for (int i = 0; i < 60 * 10 && !message->ready; ++i) {
        session().Step();
        const bool shown = message->shown();
        if (shown && !wasShown) spans.push_back({message->currentText(), Now()});
        if (!shown && wasShown) spans.back().to = Now();
        wasShown = shown;
    }
    ASSERT_TRUE(message->ready);
    ASSERT_EQ(spans.size(), 3u);
    const double frame = 1.0 / 60;
    const char* order[] = {"first", "second", "third"};
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(spans[i].text, order[i]);
        // Both ends of a span are seen only at whole frames, so each can be off by up to one.
        EXPECT_NEAR(spans[i].to - spans[i].from, 2.05, 2 * frame);  // 0.05 s before the reward, then 2 s
        if (i > 0) {
            EXPECT_NEAR(spans[i].from - spans[i - 1].to, 0.75, 2 * frame);
        }
    }
    EXPECT_NEAR(spans.back().to - start, 3 * 2.05 + 2 * 0.75, 4 * frame);
    EXPECT_TRUE(message->currentText().empty());
    EXPECT_TRUE(message->textsQueue.empty());
}

TEST_F(HudTest, ARewardIsPaidOnceAFifthOfATenthAfterItsMessageShows) {
    message->Show("before", 0, {}, false);
    message->Show(eng::Localisation::Get("message_all_monsters_defeated"), 250, {"emoji:🪙"}, true);
    // This one names an amount but passes false for the flag, so its 99 must never reach the
    // hero's gold.
    message->Show("an amount without the reward flag", 99, {}, false);
    const int gold = Gold();
    // Queued behind the first message: nothing is paid until it shows, 2.8 s on.
    ASSERT_GE(StepUntil(session(), [&] { return message->showReward; }, 400), 0);
    const double shownAt = Now();
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(message->RewardAmount->gameObject()->activeSelf());
    EXPECT_FALSE(message->NoRewardText->gameObject()->activeSelf());
    EXPECT_EQ(message->RewardImage->sprite().name, "emoji:🪙");
    // The gold is compared first right after the message shows, and again here, so the payment is
    // pinned to the 0.05 s delay and not to the moment of showing.
    ASSERT_GE(StepUntil(session(), [&] { return Gold() != gold; }, 60), 0);
    EXPECT_NEAR(Now() - shownAt, 0.05, 1.5 / 60);
    EXPECT_EQ(Gold(), gold + 250);
    // Waiting for ready lets the third message come and go as well. The gold is still up by
    // exactly 250, so the reward was paid once and the 99 not at all.
    ASSERT_GE(StepUntil(session(), [&] { return message->ready; }, 600), 0);
    EXPECT_EQ(Gold(), gold + 250);
}

TEST_F(HudTest, TheFloorBannerAsksForTheBossOnTheLastFloorOfAnUnfinishedDungeon) {
    korvun::Monster boss;
    korvun::LocationDef def;
    def.FloorsDef = 4;
    // Globals points at this local definition, so changing def.BossMonsters in the loop is seen by
    // the next FloorInfoText call.
    Globals::ActualLocationDef = &def;
    Globals::actualDungeon = 2;
    const std::string findBoss = eng::Localisation::Get("UI_find_boss");
    auto floor = [](int n) { return eng::Localisation::Get("UI_floor") + " " + std::to_string(n); };
    // The boss is asked for when three things hold: the location has bosses, the floor is the last
    // of four or beyond, and dungeon 2 is not finished yet. With 1 finished, floor 4 asks for the
    // boss; with 2 finished it shows its number, as does floor 3 or a location without bosses.
    struct Case {
        bool bosses;
        int floor;
        int finished;
        std::string expected;
    } cases[] = {
        {true, 4, 1, findBoss},  {true, 5, 1, findBoss},  {true, 3, 1, floor(3)},
        {true, 4, 2, floor(4)},  {false, 4, 1, floor(4)}, {true, 1, 0, floor(1)},
    };
    for (const Case& c : cases) {
        def.BossMonsters.clear();
        if (c.bosses) def.BossMonsters.push_back(&boss);
        Globals::actualDungeonFloor = c.floor;
        Globals::playerStats.finishedDungeon[0] = c.finished;
        EXPECT_EQ(korvun::InGameMenu::FloorInfoText(), c.expected)
            << "bosses " << c.bosses << " floor " << c.floor << " finished " << c.finished;
    }

    // The banner waits 0.3 s, comes in from the left, stays a second and leaves to the right.
    korvun::InGameMenu* menu = korvun::InGameMenu::instance;
    menu->root->SetActive(true);
    eng::GameObject* banner = menu->dungeonFloorInfo->gameObject();
    // The last case left a boss in the definition and the dungeon is still 2, so floor 4 with one
    // finished dungeon gives the boss text again.
    Globals::actualDungeonFloor = 4;
    Globals::playerStats.finishedDungeon[0] = 1;
    menu->ShowDungeonFloorInfo();
    EXPECT_EQ(menu->dungeonFloorInfoText->text(), findBoss);
    const double start = Now();
    ASSERT_GE(StepUntil(session(), [&] { return banner->activeSelf(); }, 60), 0);
    EXPECT_NEAR(Now() - start, 0.3, 1.5 / 60);
    EXPECT_LT(banner->localPosition().x, 0);
    // Half a second after appearing, the banner has finished sliding in and rests exactly in the
    // middle.
    for (int i = 0; i < 30; ++i) session().Step();
    EXPECT_FLOAT_EQ(banner->localPosition().x, 0);
    ASSERT_GE(StepUntil(session(), [&] { return !banner->activeSelf(); }, 120), 0);
    EXPECT_FLOAT_EQ(banner->localPosition().x, 50);
    // The banner is visible for 1.3 s in all, the slide in included, which with the first wait
    // makes 1.6 s.
    EXPECT_NEAR(Now() - start, 0.3 + 1.0 + 0.3, 3.0 / 60);
}

// Hit points and their maximum swell when they change, each away from the "/" between them.
TEST_F(HudTest, PulsingHitPointsNeverCoverTheSlash) {
    Enter();
    const auto& hp = korvun::ObjectLinks::instance->HPIconsText;
    ASSERT_GE(hp.size(), 2u);
    const eng::GameObject* slash = hp[0]->gameObject()->parent()->FindChild("HPSlash");
    ASSERT_NE(slash, nullptr);
    const eng::Rect s = slash->CanvasRect();
    // The resting place is taken before the pulse starts, so the end of the test can tell whether
    // the text came back to it.
    const float rest = hp[0]->gameObject()->CanvasRect().x;
    hp[0]->SetAnimatedText("44", true);
    hp[1]->SetAnimatedText("45", true);
    float widest = 0;
    // Twenty steps, a third of a second, have to cover the whole pulse, because the text must be
    // at rest right after the loop.
    for (int i = 0; i < 20; ++i) {
        session().Step();
        const eng::Rect now = hp[0]->gameObject()->CanvasRect(), max = hp[1]->gameObject()->CanvasRect();
        widest = std::max(widest, now.w);
        EXPECT_LE(now.x + now.w, s.x + 0.01f) << i;          // ends before the slash's box
        EXPECT_GE(max.x, s.x + s.w * 0.5f + 1) << i;         // starts after the slash itself
    }
    // The loop's limits would also hold for a text that never grew, so the widest box must be over
    // a tenth larger than at rest.
    EXPECT_GT(widest, hp[0]->gameObject()->size().x * 1.1f);  // it did swell
    EXPECT_FALSE(hp[0]->pulsing());
    EXPECT_FLOAT_EQ(hp[0]->gameObject()->CanvasRect().x, rest);  // and came back to its place
}

TEST_F(HudTest, LeavingThroughThePauseWindowDoesNotFinishTheDungeon) {
    Enter();
    // On the last floor, leaving could most easily be mistaken for finishing, so this is where the
    // two are told apart.
    Globals::actualDungeonFloor = Globals::ActualLocationDef->Floors();  // even on the last floor
    korvun::PauseMenu* pause = korvun::PauseMenu::instance;
    pause->Show(0);
    EXPECT_TRUE(pause->menuWindow->isOpen());
    // With the pause window open, this button brings up the question about leaving on top of it.
    pause->PauseGameButton();
    EXPECT_TRUE(pause->leaveDungeonWindow->isOpen());
    // Under the question the pause window shows no close button of its own.
    EXPECT_FALSE(pause->menuWindow->closeButton->gameObject()->activeInHierarchy());
    pause->LeaveDungeonNo();  // staying closes only the question
    EXPECT_FALSE(pause->leaveDungeonWindow->isOpen());
    EXPECT_TRUE(pause->menuWindow->isOpen());
    EXPECT_TRUE(pause->menuWindow->closeButton->gameObject()->activeInHierarchy());

    pause->PauseGameButton();
    pause->LeaveDungeonYes();
    pause->LeaveDungeonYes();  // a second tap while closing starts nothing more
    EXPECT_FALSE(pause->menuWindow->isOpen());
    EXPECT_FALSE(pause->leaveDungeonWindow->isOpen());
    // Both windows close at once, but the dungeon is left only in the steps that follow, so the
    // in-game menu is still active here.
    EXPECT_TRUE(korvun::InGameMenu::instance->root->activeInHierarchy());
    ASSERT_GE(StepUntil(session(), [] { return !korvun::InGameMenu::instance->root->activeInHierarchy(); }, 120), 0);
    EXPECT_TRUE(korvun::MainMenu::instance->root->activeInHierarchy());
    EXPECT_FALSE(korvun::AreaManager::instance->dungeonRoot->activeInHierarchy());
    // Leaving must change neither the progress in memory nor the store, where the key for finished
    // locations must not even exist.
    EXPECT_EQ(Globals::playerStats.finishedDungeon[0], 0);
    EXPECT_FALSE(game->store().HasKey(korvun::LoadSave::prefKey + "LocationsFinished0"));
}

TEST_F(HudTest, OnlyTheSelectedHeroStandsInTheDungeonAndItMovesWithTheFight) {
    // The hero is chosen before Enter, because entering is what puts the figure in place. Hero 2
    // stands at index 1, the only character left active.
    Globals::playerStats.selectedChar = 2;
    Enter();
    korvun::Player* player = korvun::Player::instance;
    ASSERT_EQ(player->characterBodies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(player->playerCharacters[i]->activeSelf(), i == 1) << i;
    eng::CharacterBody* body = player->characterBodies[1];
    EXPECT_EQ(player->playerCharacters[1]->localScale().x, 55);
    player->PlayAnimation("attack");
    EXPECT_EQ(body->motion(), "attack");
    player->Die();
    // Death is a motion that takes time, so the figure counts as fallen only after it has been
    // stepped through.
    for (int i = 0; i < 60; ++i) session().Step();
    EXPECT_TRUE(body->fallen());
    player->InitForGame(true, nullptr);
    EXPECT_EQ(body->motion(), "revive");
}

// The engine's figure, on its own.
struct CharacterBodyTest : ::testing::Test {
    eng::Session session;
    eng::CharacterBody* body = nullptr;
    void SetUp() override {
        // The scene is registered with an empty builder and then loaded, so nothing but the figure
        // made here can move or ask for a redraw.
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        eng::Scene* scene = session.LoadScene(0);
        eng::GameObject* figure = scene->CreateRoot("Figure");
        figure->SetSize({60, 60});
        body = figure->AddComponent<eng::CharacterBody>();
        body->SetLayer(eng::CharacterBody::Layer::body, {"emoji:🤺"});
        EXPECT_TRUE(body->SetLayer("weapon", {"emoji:🗡️"}));
    }
    void Run(float seconds) {
        testing_support::StepSeconds(session, seconds);
    }
};

TEST_F(CharacterBodyTest, MotionsMoveTheFigureAndReturnItToRest) {
    EXPECT_TRUE(body->atRest());
    struct Case {
        const char* motion;
        float duration;
    } cases[] = {{"attack", body->attackDuration}, {"hit", body->hitDuration}};
    // Halfway through, the pose must be off its place, and just after the full duration exactly
    // back at zero. That also gives the next motion a clean start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        EXPECT_TRUE(body->Play(c.motion));
        Run(c.duration * 0.5f);
        EXPECT_FALSE(body->atRest());
        EXPECT_NE(body->pose()->localPosition().x, 0);
        Run(c.duration * 0.5f + 0.05f);
        EXPECT_TRUE(body->atRest());
        EXPECT_EQ(body->pose()->localPosition().x, 0);
        EXPECT_EQ(body->pose()->localRotation(), 0);
    }

    // Death lays the figure down, faded, and keeps it there; only reviving stands it up.
    body->Play("death");
    Run(body->deathDuration + 0.5f);
    EXPECT_TRUE(body->fallen());
    EXPECT_FLOAT_EQ(std::fabs(body->pose()->localRotation()), 90);
    eng::Image* picture = body->pose()->GetComponentInChildren<eng::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(picture->color().a, 1);
    // A fallen figure has to ignore other motions: half a second after the attack it is still
    // lying down.
    body->Play("attack");
    Run(0.5f);
    EXPECT_TRUE(body->fallen());
    body->Play("revive");
    Run(body->reviveDuration + 0.05f);
    EXPECT_TRUE(body->atRest());
    EXPECT_EQ(picture->color().a, 1);

    EXPECT_FALSE(body->Play("dance"));  // unknown motions are refused and change nothing
    EXPECT_FALSE(body->SetLayer("cape", {"emoji:🧣"}));
    EXPECT_TRUE(body->atRest());
}

TEST_F(CharacterBodyTest, ABreathingLimitStillsTheFigureOnAWholeBreathUntilItMovesAgain) {
    // The first second lies within the limit of 2, so the figure breathes. The next 2.5 bring it
    // to 3.5 s, by when the breath under way has ended and left the pose at exactly zero height.
    body->breathFor = 2;
    const uint64_t start = session.visualRevision();
    Run(1);
    EXPECT_NE(session.visualRevision(), start);  // breathing redraws
    Run(2.5f);                                   // past the limit and the end of that breath
    const uint64_t still = session.visualRevision();
    EXPECT_EQ(body->pose()->localPosition().y, 0);
    Run(3);
    EXPECT_EQ(session.visualRevision(), still);  // a still figure asks for no redraw
    body->Play("attack");
    Run(body->attackDuration + 0.5f);
    EXPECT_NE(session.visualRevision(), still);  // after a motion it breathes again
}

}  // namespace
