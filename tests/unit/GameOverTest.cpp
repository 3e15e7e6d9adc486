#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/Player.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/online/AdsManager.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/Ui.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using eng::Localisation;
using korvun::FightManager;
using korvun::GameOverMenu;
using korvun::Globals;
using korvun::Player;
using testing_support::StepUntil;
using testing_support::TempDir;

// Dungeon 1 of the first hero (45 HP), entered through the game flow.
struct GameOverTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    GameOverMenu* over = nullptr;
    Player* player = nullptr;
    bool videoReady = false;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 2));
        ASSERT_GE(StepUntil(game->session(), [] { return korvun::MainMenu::instance->root->activeInHierarchy(); }), 0);
        Run(1.1f);  // the grid hides itself after its first second
        over = GameOverMenu::instance;
        player = Player::instance;
        over->videoReady = [this] { return videoReady; };
        Globals::playerStats.LegalNoticeShown = true;
        Globals::playerStats.TutorialStates.assign(12, 1);  // hints seen: none covers the window
        if (Globals::playerStats.gems.empty()) Globals::playerStats.gems.assign(1, 0);  // the gem currency's entry
        auto& areas = korvun::MainMenu::instance->menuAreas;
        Globals::playerStats.selectedChar = 1;
        testing_support::Unequip(1);
        korvun::GameManager::instance->StartGame(1, &areas.at(0).area->LocationDefinitions.at(0));
        Run(1.5f);
        ASSERT_TRUE(korvun::AreaManager::instance->dungeonRoot->activeInHierarchy());
    }
    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    // The hero falls to a blow and the window comes up.
    void Die() {
        player->HP = 0;
        FightManager::instance->fighting = true;
        FightManager::instance->FinishAttack();
        Run(1.0f);
        ASSERT_TRUE(over->shown());
    }
    // A tap at the button's centre through the input path; false when something else takes it.
    bool Tap(eng::Button* b) {
        eng::Session& s = game->session();
        const eng::Vec2 c = b->gameObject()->CanvasRect().Center();
        const bool reaches = s.TargetAt(c) == b && b->interactable;
        s.input().QueuePointer({eng::PointerEvent::Kind::Down, c});
        s.input().QueuePointer({eng::PointerEvent::Kind::Up, c});
        game->Step();
        return reaches;
    }
    int Gems() const { return Globals::playerStats.gems[0]; }
};

TEST_F(GameOverTest, EachGemRevivalCostsTenMoreThanTheLast) {
    Globals::playerStats.gems[0] = 200;
    const int revived = Globals::playerStats.totalRevived;
    int owned = 200;
    for (int price : {35, 45, 55}) {
        Die();
        EXPECT_EQ(over->gemsText->text(), std::to_string(price) + " (<color=#0F0>" + std::to_string(owned) + "</color>)");
        ASSERT_TRUE(Tap(over->gemsReviveButton)) << price;
        owned -= price;
        EXPECT_EQ(Gems(), owned);
        EXPECT_FALSE(over->shown());
        EXPECT_EQ(player->lifeState, Player::LifeState::live);
        EXPECT_EQ(player->HP, 22);  // half of 45, the half rounded to even
        Run(0.5f);
    }
    EXPECT_EQ(Globals::playerStats.totalRevived, revived + 3);
    EXPECT_EQ(over->gemsNeededToRevive(), 65);

    // 65 owned pays 65 exactly; one gem short shows red and cannot be paid.
    Globals::playerStats.gems[0] = 64;
    Die();
    EXPECT_EQ(over->gemsText->text(), "65 (<color=#F00>64</color>)");
    // It looks off, names why on itself, and a tap on it says how many gems are missing.
    EXPECT_LT(over->gemsReviveButton->targetGraphic->color().r, 0.6f);
    EXPECT_EQ(over->gemsReviveButton->disabledReason, Localisation::Get("UI_revive_gems_short"));
    EXPECT_EQ(korvun::ui::ButtonLabel(over->gemsReviveButton)->text(), Localisation::Get("UI_revive_gems_short"));
    EXPECT_EQ(over->refusedText->text(), "");
    EXPECT_FALSE(Tap(over->gemsReviveButton));
    EXPECT_EQ(over->refusedText->text(), "Short of gems by 1.");
    EXPECT_EQ(Gems(), 64);
    EXPECT_TRUE(over->shown());
    over->RevivePlayerForGems();  // even called directly, no revival on credit
    EXPECT_EQ(Gems(), 64);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);

    // A new dungeon starts again at 35.
    over->InitForGame();
    EXPECT_EQ(over->gemsNeededToRevive(), 35);
}

TEST_F(GameOverTest, TheVideoLineOffersOneVideoRevivalPerDungeon) {
    Die();
    EXPECT_EQ(over->adText->text(), Localisation::Get("UI_revive_ads_error"));
    EXPECT_FALSE(Tap(over->adButton));
    over->Hide();

    videoReady = true;
    Die();
    EXPECT_EQ(over->adText->text(), Localisation::Get("UI_revive_ads_OK"));
    ASSERT_TRUE(Tap(over->adButton));
    // The house advert shows over the blocked game; the hero rises when it has run.
    ASSERT_TRUE(korvun::AdsManager::instance->showing());
    EXPECT_TRUE(korvun::GameManager::instance->allScreenFader->gameObject()->activeSelf());
    EXPECT_EQ(player->reviveCount, 0);
    Run(eng::HouseAdverts::kDefaultLength + 0.1f);
    EXPECT_EQ(korvun::AdsManager::instance->lastOutcome(), korvun::AdsManager::ShowResult::Finished);
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(player->HP, 22);
    EXPECT_FALSE(over->shown());
    EXPECT_FALSE(korvun::GameManager::instance->allScreenFader->gameObject()->activeSelf());
    Run(0.5f);

    Die();
    EXPECT_EQ(over->adText->text(), Localisation::Get("UI_revive_ads_used"));
    EXPECT_FALSE(Tap(over->adButton));
    EXPECT_EQ(over->refusedText->text(), Localisation::Get("UI_revive_video_used_short"));
    EXPECT_EQ(player->reviveCount, 1);
}

TEST_F(GameOverTest, InputIsBlockedForTheFirstThreeTenthsOfASecond) {
    const eng::GameObject* blocker = korvun::GameManager::instance->allScreenFader->gameObject();
    ASSERT_FALSE(blocker->activeSelf());
    player->HP = 0;
    FightManager::instance->fighting = true;
    FightManager::instance->FinishAttack();
    EXPECT_TRUE(blocker->activeSelf());
    Run(0.25f);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(game->session().HitTest({180, 320}), blocker);  // it takes every touch
    Run(0.1f);
    EXPECT_FALSE(blocker->activeSelf());
    Run(0.6f);
    EXPECT_TRUE(Tap(over->mainMenuButton));
}

TEST_F(GameOverTest, GivingUpGoesBackToTheMainMenu) {
    const int exp = Globals::playerStats.exp[0];
    Die();
    ASSERT_TRUE(Tap(over->mainMenuButton));
    EXPECT_FALSE(over->shown());
    Run(1.5f);
    EXPECT_TRUE(korvun::MainMenu::instance->root->activeInHierarchy());
    EXPECT_FALSE(korvun::AreaManager::instance->dungeonRoot->activeInHierarchy());
    EXPECT_FALSE(FightManager::instance->fighting);
    EXPECT_FALSE(FightManager::instance->showingGameOver);
    EXPECT_EQ(Globals::playerStats.exp[0], exp);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);  // until the next dungeon is entered
}

}  // namespace
