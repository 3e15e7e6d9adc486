/*
 * Steps a whole game session and checks what the player sees of combat: shake, flashes, floating
 * loss labels, the boss's entrance and bar, and the colour of the hero's hit points. The fight
 * tests put a monster on a tile, settle who strikes first, click the tile and step until hit
 * points or the fighting flag change; the others call the effects, the monster grid or the rewards
 * display directly. State is shared through singletons, so the striking order is set before the
 * click, and a fight has to end before the next click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/HitEffects.h"
#include "game/combat/HitInfo.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/RewardsManager.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Palette.h"
#include "game/ui/StatText.h"
#include "FirstDungeon.h"
#include "TestSupport.h"

namespace {

using korvun::FightManager;
using korvun::Globals;
using korvun::HitEffects;
using korvun::HitInfo;
using korvun::Location;
using korvun::MonsterLocation;
using korvun::Player;
using testing_support::StepUntil;
using testing_support::TempDir;

// Dungeon 1 of the first hero, entered; monsters and bosses are put on tiles of the sector in view.
struct HitEffectsTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    FightManager* fight = nullptr;
    Player* player = nullptr;
    HitEffects* fx = nullptr;

    // The singletons are read only after the session has been stepped, and the dungeon is chosen
    // before it is entered. The hero's numbers are set last, once inside: 1000 hit points outlast
    // the weak monsters used here, and strength 4 is the loss that the labels and boss hit points
    // below count on.
    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        game->Step();
        Run(1.1f);
        fight = FightManager::instance;
        player = Player::instance;
        fx = HitEffects::instance;
        testing_support::ChooseFirstDungeon();
        testing_support::Unequip(1);
        korvun::AreaManager::instance->EnterDungeon();
        Run(1.0f);
        player->HP = 1000;
        player->initialHP = 1000;
        player->strength = 4;
        player->expForNextLevel = 1000000;
    }

    void Run(float seconds) { testing_support::StepSeconds(*game, seconds); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    Location* Tile(int n) {
        const korvun::Sector* s = Globals::ActualSector;
        return korvun::AreaManager::instance->FindLocation(s->StartingRow + 1 + (n / 3) * 2,
                                                           s->StartingCollumn + 1 + (n % 3) * 2);
    }
    Location* Put(int n, int hp, int strength, bool boss) { return testing_support::PutMonster(n, hp, strength, boss); }
    // The grid's floating labels now on screen.
    std::vector<const eng::Text*> GridLabels() const {
        std::vector<const eng::Text*> out;
        // Only entries that are showing count, so an empty result means that no label is left on
        // screen.
        for (const HitInfo* h : korvun::MonstersManager::instance->hitInfo)
            if (h->showing()) out.push_back(h->hitFadeMoveText);
        return out;
    }
    // The whole text has to match, so a search for "-4" does not find the heavy "-4!". Null means
    // no such label is showing, which is why callers assert on the result before reading its
    // colour or size.
    const eng::Text* LabelSaying(const std::string& text) const {
        for (const eng::Text* t : GridLabels())
            if (t->text() == text) return t;
        return nullptr;
    }
    bool Flashing(const std::string& target) const {
        for (const auto& f : fx->ActiveFlashes())
            if (f.target == target) return true;
        return false;
    }
    // Labels fade as they rise: their colour is told by its hue.
    static bool SameHue(eng::Color a, eng::Color b) { return a.WithAlpha(1) == b.WithAlpha(1); }
    // The absolute value makes a flipped figure measure the same as an upright one.
    float FigureScale(const MonsterLocation* m) const { return std::fabs(m->monster->gameObject()->localScale().y); }
};

// What the player sees of each blow of an exchange, in its order: the monster strikes first.
TEST_F(HitEffectsTest, EachBlowShakesFlashesItsTargetAndNamesItsLossWhereThePlayerLooks) {
    Location* t = Put(0, 100, 7, false);
    testing_support::FirstStrike(false);
    t->LocationClicked();
    // StepUntil stops at the first step that meets the condition, so the checks below see the
    // monster's blow before the hero has answered. A negative result means the condition was not
    // met within the limit.
    ASSERT_GE(StepUntil(game->session(), [this] { return player->HP < 1000; }, 60), 0);
    Frames(1);
    EXPECT_TRUE(fx->shaking());
    EXPECT_TRUE(Flashing("hero"));
    EXPECT_FALSE(Flashing("monster"));
    // The hero's own loss, on the tile that struck and in its own colour.
    const eng::Text* loss = LabelSaying("-7♥");
    ASSERT_NE(loss, nullptr);
    EXPECT_TRUE(SameHue(loss->color(), korvun::palette::heroHurtText));

    // The hero's answer takes 4 from 100, leaving 96. Stopping here catches its label before it
    // fades.
    ASSERT_GE(StepUntil(game->session(), [t] { return t->monsterLocation->monsterHP < 100; }, 60), 0);
    Frames(1);
    EXPECT_TRUE(Flashing("monster"));
    const eng::Text* dealt = LabelSaying("-4");
    ASSERT_NE(dealt, nullptr);
    EXPECT_TRUE(SameHue(dealt->color(), korvun::MonstersManager::instance->hitColor));
    ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    // The effects outlast the exchange, so they get a second to run out before the screen is
    // checked to be clear.
    Run(1.0f);
    EXPECT_FALSE(fx->shaking());
    EXPECT_TRUE(fx->ActiveFlashes().empty());
    EXPECT_TRUE(GridLabels().empty());
}

// A heavy blow takes more than half of the struck side's full hit points; it looks stronger.
TEST_F(HitEffectsTest, AHeavyBlowHasALargerGoldenLabelAStrongerShakeAndFlash) {
    // The limit is strictly more than half: 4 of 8 is exactly half and stays light, while 4 of 7
    // passes 3.5 and is heavy. Every monster survives its blow, the last one with 30 - 29 = 1 hit
    // point.
    struct Case {
        int hp, strength;
        bool heavy;
    } cases[] = {{100, 4, false}, {8, 4, false}, {7, 4, true}, {30, 29, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " hit points, strength " + std::to_string(c.strength));
        Run(1.0f);  // the last case's labels and shake are over
        // Each case takes a fresh tile, because the monster of the case before is still standing
        // on its own.
        Location* t = Put(n++, c.hp, 1, false);
        player->strength = c.strength;
        testing_support::FirstStrike(true);
        t->LocationClicked();
        ASSERT_GE(StepUntil(game->session(), [t, &c] { return t->monsterLocation->monsterHP < c.hp || !t->monsterLocation->monster; }, 60), 0);
        Frames(1);
        const std::string text = "-" + std::to_string(c.strength) + (c.heavy ? "!" : "");
        const eng::Text* label = LabelSaying(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_TRUE(SameHue(label->color(), c.heavy ? korvun::palette::heavyHitText : korvun::MonstersManager::instance->hitColor));
        // The two limits leave a gap between 24 and 27, so the kinds must differ visibly and not
        // just by a rounding step.
        const float size = HitEffects::CanvasFontSize(label);
        if (c.heavy) EXPECT_GT(size, 27.0f);
        else EXPECT_LT(size, 24.0f);
        // Only the hero has struck so far, so a single flash is expected. This is an assertion
        // that stops the test because the next line reads the first element.
        ASSERT_EQ(fx->ActiveFlashes().size(), 1u);
        EXPECT_EQ(fx->ActiveFlashes()[0].heavy, c.heavy);
        // Read a frame after the blow, a heavy shake must still exceed the full light strength,
        // while a light one only has to be above zero.
        EXPECT_GT(fx->shakeStrength(), c.heavy ? fx->lightShake : 0.0f);
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    }
}

// Numbers on tiles and floating labels are outlined and at least 16 canvas units tall.
TEST_F(HitEffectsTest, TileNumbersAndFloatingLabelsAreOutlinedAndLargeEnoughToRead) {
    Location* t = Put(0, 12, 3, false);
    for (const eng::Text* number : {t->monsterLocation->monsterHPText, t->monsterLocation->monsterStrengthText}) {
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->outline);
        EXPECT_GE(HitEffects::CanvasFontSize(number), 16.0f);
    }
    // A pickup label is the small kind.
    korvun::MonstersManager::instance->ShowHitInfo(t, 0, "+5", false, korvun::palette::white, false);
    const eng::Text* pickup = LabelSaying("+5");
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->outline);
    EXPECT_GE(HitEffects::CanvasFontSize(pickup), 16.0f);
}

TEST_F(HitEffectsTest, TheBossGrowsIntoPlaceAndItsBarFollowsItsHitPointsUntilItFalls) {
    Location* t = Put(0, 12, 1, true);
    MonsterLocation* boss = t->monsterLocation;
    ASSERT_NE(boss->monster, nullptr);
    ASSERT_EQ(fx->boss(), boss);
    EXPECT_TRUE(fx->bossBarShown());
    EXPECT_TRUE(fx->bossEntering());
    // Checked before the entrance has run: the bar is already up while the figure is still under
    // half size. Once entranceDuration has passed, the figure must stand at exactly bossScale.
    EXPECT_LT(FigureScale(boss), 0.5f);
    Run(fx->entranceDuration + 0.1f);
    EXPECT_FALSE(fx->bossEntering());
    EXPECT_FLOAT_EQ(FigureScale(boss), fx->bossScale);
    EXPECT_FLOAT_EQ(fx->bossBarFillAmount(), 1.0f);

    // Each pass is one fight in which the hero lands one blow of 4: 12 falls to 8 and then to 4,
    // and the bar to 8/12 and 4/12. The maximum in the text stays 12.
    for (int hp : {8, 4}) {
        testing_support::FirstStrike(true);
        t->LocationClicked();
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
        EXPECT_EQ(boss->monsterHP, hp);
        EXPECT_FLOAT_EQ(fx->bossBarFillAmount(), hp / 12.0f);
        EXPECT_NE(fx->bossBarText->text().find(std::to_string(hp) + " / 12"), std::string::npos) << fx->bossBarText->text();
    }
    // Hit points changed by anything else show as well.
    boss->monsterHP = 6;
    Frames(1);
    EXPECT_FLOAT_EQ(fx->bossBarFillAmount(), 0.5f);

    // Back to 4, so that the next blow of 4 brings the boss to exactly zero.
    boss->monsterHP = 4;
    // The figure is remembered before the blow, since the tile need not point to it any more once
    // the boss has fallen.
    korvun::Monster* figure = boss->monster;
    testing_support::FirstStrike(true);
    t->LocationClicked();
    ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
    Frames(1);
    EXPECT_EQ(fx->boss(), nullptr);
    EXPECT_FALSE(fx->bossBarShown());
    EXPECT_FLOAT_EQ(std::fabs(figure->gameObject()->localScale().y), 1.0f);  // the pooled figure is a monster's size again
    int bursts = 0;
    // Each playing system adds one, so the sum shows that the death set off one burst and not
    // several.
    for (const korvun::ParticleController* p : korvun::ParticlesManager::instance->monsterDeathPS) bursts += p->isPlaying();
    EXPECT_EQ(bursts, 1);
}

TEST_F(HitEffectsTest, LeavingTheFloorClearsTheBossAndEveryFlash) {
    Location* t = Put(0, 12, 1, true);
    fx->MonsterStruck(t->monsterLocation, 3);
    ASSERT_TRUE(fx->bossBarShown());
    ASSERT_FALSE(fx->ActiveFlashes().empty());
    // No frame is stepped afterwards, so the reset itself has to clear the boss, its bar and the
    // flashes; waiting would let the flashes simply run out.
    korvun::MonstersManager::instance->ResetMonsters();
    EXPECT_EQ(fx->boss(), nullptr);
    EXPECT_FALSE(fx->bossBarShown());
    EXPECT_TRUE(fx->ActiveFlashes().empty());
}

// Effects may come and go: they draw from the looks' stream and never from the rules'.
TEST_F(HitEffectsTest, EffectsDrawFromTheLooksStreamOnly) {
    Location* boss = Put(0, 40, 1, true);
    Location* monster = Put(1, 10, 1, false);
    Run(1.0f);
    eng::Random::Seed(55);
    // Takes the first value after the seed and then seeds again, so the stream stands just before
    // that value. If nothing draws from it in the meantime, the next draw gives the same number.
    const float rulesNext = eng::Random::value();
    eng::Random::Seed(55);
    eng::LookRandom::Seed(9);
    const float looksNext = eng::LookRandom::value();
    eng::LookRandom::Seed(9);

    // The losses are large on purpose: 9 of 10, 600 of 1000 and 30 of 40 each pass half, so the
    // heavy looks are exercised along with the boss's entrance and a death.
    fx->BossAppears(boss->monsterLocation);
    fx->MonsterStruck(monster->monsterLocation, 9);
    fx->HeroStruck(monster->monsterLocation, 600, 1000);
    fx->MonsterStruck(boss->monsterLocation, 30);
    fx->MonsterDied(monster->monsterLocation);
    korvun::ParticlesManager::instance->PlayParticle(korvun::ParticlesManager::instance->monsterDeathPS,
                                                     monster->gameObject()->position());
    Run(1.0f);

    EXPECT_EQ(eng::Random::value(), rulesNext);
    // The looks' stream must have moved on. Without this check the test would also pass if the
    // effects drew no random numbers at all.
    EXPECT_NE(eng::LookRandom::value(), looksNext);
}

TEST_F(HitEffectsTest, HitPointsAboveTheMaximumShowInTheirOwnColour) {
    const eng::Text* hp = korvun::ObjectLinks::instance->HPIconsText.at(0)->text;
    // The maximum itself still has the normal colour and only a value above it changes it. The
    // last step, 5 below, shows that the colour also goes back.
    const int most = Globals::playerStats.HP[0];
    player->HP = most;
    korvun::RewardsManager::instance->RefreshHP(false);
    EXPECT_EQ(hp->color(), korvun::palette::hpText);
    player->HP = most + 5;
    korvun::RewardsManager::instance->RefreshHP(false);
    EXPECT_EQ(hp->color(), korvun::palette::overHealText);
    player->HP = most - 5;
    korvun::RewardsManager::instance->RefreshHP(false);
    EXPECT_EQ(hp->color(), korvun::palette::hpText);
}

}  // namespace
