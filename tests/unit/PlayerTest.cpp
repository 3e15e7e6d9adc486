/*
 * Checks how the hero's run values, boosts, blows, levels, death and revival behave inside a real
 * game session. The fixture builds a session per test, writes the hero's numbers into the global
 * stats, and InitForGame turns them into run values, so a test that edits the stats calls it again
 * before looking at the player. Blows and deaths finish over later steps of the session; the
 * helpers step it until a callback or flag reports the end. The player, the managers and the stats
 * are reached through globals, so what one case changes is still there for the next case in the
 * same loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Artefact.h"
#include "game/combat/FightManager.h"
#include "game/combat/GameOverMenu.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/combat/Spell.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/EquipmentManager.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "TestSupport.h"

namespace {

using korvun::Artefact;
using korvun::ArtefactPower;
using korvun::FightManager;
using korvun::GameOverMenu;
using korvun::Globals;
using korvun::Player;
using testing_support::StepUntil;
using testing_support::TempDir;

// Shown on its own (the display itself is hidden until a dungeon is entered).
bool Visible(const eng::Graphic* g) { return g && g->gameObject()->activeSelf(); }

// The game scene with the first hero (45 HP, strength 6, initiative 2, level 1, nothing worn) ready for a run
// in dungeon 1, where the spell shield absorbs 2.
struct PlayerTest : ::testing::Test {
    // Declared before the session, so it is destroyed after it: members go in reverse order, and
    // the directory outlives the game that was given it.
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    // Borrowed from Player::instance and never deleted here.
    Player* player = nullptr;
    // EquipmentManager receives the address of this member, so it has to live as long as that list
    // refers to it.
    Artefact artefact;  // equipped in slot 2 when a test gives it a power

    // The order matters: the player is looked up after the session exists and has stepped once,
    // and InitForGame comes last because it reads the stats set above it. Hero numbers start at 1
    // while the stat arrays start at 0, so selectedChar 1 goes with index 0.
    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        game->Step();
        player = Player::instance;
        korvun::PlayerStats& p = Globals::playerStats;
        p.selectedChar = 1;
        p.HP[0] = 45;
        p.strength[0] = 6;
        p.initiative[0] = 2;
        p.level[0] = 1;
        p.exp[0] = 0;
        Globals::actualDungeon = 1;
        testing_support::Unequip(1);
        player->InitForGame(false, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the manager drops its pointer to the
    // artefact while both still exist.
    void TearDown() override { korvun::EquipmentManager::instance->artefacts.clear(); }

    // Makes the fixture's artefact the only one known to the manager, owned once and worn by the
    // first hero. Its index 1 matches entry 0 of the owned counts. Calling it again overwrites the
    // same artefact rather than adding a second.
    void Equip(ArtefactPower power, int strength) {
        artefact.index = 1;
        artefact.artefactPower = power;
        artefact.strength = strength;
        korvun::PlayerStats& p = Globals::playerStats;
        p.artefacts.assign(4, 0);
        p.artefacts[0] = 1;
        p.equippedArtefact2[0] = 1;
        korvun::EquipmentManager::instance->artefacts = {&artefact};
    }
    // Reuses the monster place of location (0, 0) and changes only its strength, so a later call
    // also alters what an earlier returned pointer sees.
    korvun::MonsterLocation* Monster(int strength) {
        korvun::MonsterLocation* m = korvun::AreaManager::instance->FindLocation(0, 0)->monsterLocation;
        m->monsterStrength = strength;
        return m;
    }
    // One monster blow, run to its end.
    void TakeBlow(int monsterStrength) {
        // The callback sets this flag when the blow is over. A failed ASSERT leaves only this
        // helper, not the calling test, so the test's own expectations still run.
        bool done = false;
        player->WasHit(Monster(monsterStrength), [&done] { done = true; });
        ASSERT_GE(StepUntil(game->session(), [&done] { return done; }, 60), 0);
    }
    // Skips the blow and goes straight to the end of an attack with no health left. Since the
    // fighting flag is raised here, a test that later finds it false knows the hand-over cleared
    // it.
    void Die() {
        player->HP = 0;
        FightManager::instance->fighting = true;
        FightManager::instance->FinishAttack();
    }
    // Runs the death or revival hand-over to its end.
    void FinishDeath() {
        // The end is recognised by showingGameOver dropping back to false, both when the hero
        // stays dead and when an artefact revives him.
        ASSERT_GE(StepUntil(game->session(), [] { return !FightManager::instance->showingGameOver; }, 200), 0);
    }
    std::string HitLabel() const { return player->hitInfo->hitFadeMoveText->text(); }
};

TEST_F(PlayerTest, ARunStartsFromTheStoredValuesAndClearsEveryBoost) {
    // Leaves boosts and lost health behind on purpose: the setup has already initialised the
    // player once, so only leftovers can show that a second call clears them.
    player->SetRage1(5);
    player->SetShield1(4);
    player->SetInvincibleFor(2);
    player->HP = 3;
    player->InitForGame(false, nullptr);
    EXPECT_EQ(player->HP, 45);
    EXPECT_EQ(player->initialHP, 45);
    EXPECT_EQ(player->strength, 6);
    EXPECT_EQ(player->initiative, 2);
    EXPECT_EQ(player->expForNextLevel, 24);
    EXPECT_EQ(player->rage1(), 0);
    EXPECT_EQ(player->shield1(), 0);
    EXPECT_EQ(player->shield1Added, 0);
    EXPECT_EQ(player->invincibleFor(), 0);
    EXPECT_FALSE(Visible(player->ShieldIcon));
    EXPECT_FALSE(Visible(player->InvincibleText));
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
}

TEST_F(PlayerTest, ShieldsAlwaysLetOnePointThrough) {
    struct Case {
        int monster;
        bool spellShield;    // absorbs 2 in dungeon 1
        int artefactShield;  // 0: none
        int damage;
    };
    // Damage is the monster's strength less both shields, but at least 1. For 30 against 2 + 10 it
    // is 18; for 5 against 2 + 4 the difference is -1, so 1 gets through.
    for (Case c : {Case{5, false, 0, 5}, Case{5, true, 0, 3}, Case{5, false, 4, 1}, Case{2, true, 0, 1},
                   Case{5, true, 4, 1}, Case{1, true, 9, 1}, Case{30, true, 10, 18}}) {
        player->InitForGame(false, nullptr);
        if (c.spellShield) player->SetShield1(3);
        if (c.artefactShield > 0) {
            Artefact shield;
            shield.strength = c.artefactShield;
            player->SetArtefactShield(&shield);
        }
        // The label shows the sum of both shields even when the blow is weaker than that, for
        // example 11 against a monster of strength 1.
        const int absorbed = (c.spellShield ? 2 : 0) + c.artefactShield;
        EXPECT_EQ(Visible(player->ShieldText), absorbed > 0);
        if (absorbed > 0) {
            EXPECT_EQ(player->ShieldText->text(), std::to_string(absorbed));
        }
        TakeBlow(c.monster);
        EXPECT_EQ(player->HP, 45 - c.damage) << c.monster << " " << c.spellShield << " " << c.artefactShield;
        EXPECT_EQ(HitLabel(), std::to_string(-c.damage));
    }
}

TEST_F(PlayerTest, ShieldsEndWithTheirTurnsAndHealthNeverFallsBelowZero) {
    // The argument is the number of turns left, not the strength. Reaching 0 removes the absorbed
    // amount and the icon, so the next blow of 5 costs the full 5.
    player->SetShield1(1);
    player->SetShield1(0);  // the last turn passes
    EXPECT_EQ(player->shield1Added, 0);
    EXPECT_FALSE(Visible(player->ShieldIcon));
    TakeBlow(5);
    EXPECT_EQ(player->HP, 40);
    bool done = false;
    // 100 against the remaining 40 stops at 0 instead of going to -60.
    player->HitPlayer(100, [&done] { done = true; }, true, nullptr);
    ASSERT_GE(StepUntil(game->session(), [&done] { return done; }, 60), 0);
    EXPECT_EQ(player->HP, 0);
}

TEST_F(PlayerTest, InvincibilityAbsorbsBlowsAndCountsDown) {
    // The count is used up by blows: the label goes from 2x to 1x and disappears after the second,
    // and the third blow takes its full 9, leaving 36.
    player->SetInvincibleFor(2);
    ASSERT_TRUE(Visible(player->InvincibleText));
    EXPECT_TRUE(Visible(player->InvincibleIcon));
    EXPECT_EQ(player->InvincibleText->text(), "2x");
    const std::string invincible = "     " + eng::Localisation::Get("msg_invinsible");
    TakeBlow(9);
    EXPECT_EQ(player->HP, 45);
    EXPECT_TRUE(player->isInvincible);
    EXPECT_EQ(HitLabel(), invincible);
    EXPECT_EQ(player->InvincibleText->text(), "1x");
    TakeBlow(9);
    EXPECT_EQ(player->HP, 45);
    EXPECT_FALSE(Visible(player->InvincibleText));
    EXPECT_FALSE(Visible(player->InvincibleIcon));
    TakeBlow(9);
    EXPECT_FALSE(player->isInvincible);
    EXPECT_EQ(player->HP, 36);
}

TEST_F(PlayerTest, OneLevelPerExperienceGain) {
    // Level 1 needs 24, level 2 needs 33.
    struct Case {
        int before, gain, level, exp, next;
    };
    // A level costs its requirement and the rest carries over: 10 + 20 = 30, less 24, leaves 6.
    // With 100 the rest is 76, more than the 33 needed next, yet the level stops at 2 because one
    // gain gives one level.
    for (Case c : {Case{0, 23, 1, 23, 24}, Case{0, 24, 2, 0, 33}, Case{10, 20, 2, 6, 33}, Case{0, 100, 2, 76, 33}}) {
        korvun::PlayerStats& p = Globals::playerStats;
        p.level[0] = 1;
        p.exp[0] = c.before;
        player->InitForGame(false, nullptr);
        player->GainExperience(c.gain);
        EXPECT_EQ(p.level[0], c.level) << c.before << " + " << c.gain;
        EXPECT_EQ(p.exp[0], c.exp) << c.before << " + " << c.gain;
        EXPECT_EQ(player->expForNextLevel, c.next);
        EXPECT_EQ(korvun::LoadSave::store->GetInt("EXP1", -1), c.exp);
        // The case without a level-up has to come first. The store is kept between cases, so after
        // any level-up the key would hold 2 and the default of -1 could no longer appear.
        EXPECT_EQ(korvun::LoadSave::store->GetInt("Level1", -1), c.level > 1 ? c.level : -1);  // saved at a level-up
    }
}

TEST_F(PlayerTest, ALevelUpRaisesTheStoredAndTheRunValuesAlike) {
    struct Case {
        int byHowMuch, level, hp, strength, initiative;
    };
    // Without hero records a level gives 3 HP, and strength every third level.
    for (Case c : {Case{1, 2, 48, 6, 3}, Case{2, 3, 51, 7, 4}, Case{3, 4, 54, 7, 5}}) {
        // IncreaseLevel writes into the stored stats, so every case puts them back before starting
        // the run.
        korvun::PlayerStats& p = Globals::playerStats;
        p.level[0] = 1;
        p.HP[0] = 45;
        p.strength[0] = 6;
        p.initiative[0] = 2;
        player->InitForGame(false, nullptr);
        player->HP = 30;  // hurt: the level-up does not heal beyond its gain
        player->IncreaseLevel(false, c.byHowMuch);
        EXPECT_EQ(p.level[0], c.level);
        EXPECT_EQ(p.HP[0], c.hp);
        // The strength point comes with reaching level 3: one level up leaves 6, two give 7, and
        // three still give 7.
        EXPECT_EQ(p.strength[0], c.strength);
        EXPECT_EQ(p.initiative[0], c.initiative);
        // The run gains as much health as the stored maximum did: with one level 48 - 45 = 3, so
        // 30 becomes 33. The initialHP of the run stays at 45.
        EXPECT_EQ(player->HP, 30 + c.hp - 45);
        EXPECT_EQ(player->strength, c.strength);
        EXPECT_EQ(player->initiative, c.initiative);
        EXPECT_EQ(player->initialHP, 45);
        // The default of -1 tells a key that was never saved from a wrong value.
        for (auto [key, value] : {std::pair{"Level1", c.level}, {"HP1", c.hp}, {"STR1", c.strength}, {"INI1", c.initiative}})
            EXPECT_EQ(korvun::LoadSave::store->GetInt(key, -1), value) << key;
    }
}

TEST_F(PlayerTest, RevivalRestoresHalfOrTheArtefactsShareOfFullHealth) {
    struct Case {
        int baseHP, artefactStrength, hp;  // artefact strength 0: no artefact
    };
    // Exact halves round to the even number: 45 / 2 = 22.5 gives 22, and 43 / 2 = 21.5 also gives
    // 22. With an artefact its strength is the percentage, so 40 % of 50 is 20.
    for (Case c : {Case{45, 0, 22}, Case{41, 0, 20}, Case{43, 0, 22}, Case{45, 40, 18}, Case{50, 40, 20},
                   Case{45, 50, 22}}) {
        Globals::playerStats.HP[0] = c.baseHP;
        player->InitForGame(false, nullptr);
        player->strength = 9;  // kept through the revival
        player->SetRage1(3);
        player->Die();
        // Read after the death and before the revival, so the increase checked below belongs to
        // InitForGame alone.
        const int revived = Globals::playerStats.totalRevived;
        Artefact a;
        a.strength = c.artefactStrength;
        // The first argument asks for a revival instead of a new run, which keeps the strength of
        // 9 but still ends the rage. A null artefact selects the half share.
        player->InitForGame(true, c.artefactStrength > 0 ? &a : nullptr);
        EXPECT_EQ(player->HP, c.hp) << c.baseHP << " " << c.artefactStrength;
        EXPECT_EQ(player->initialHP, c.baseHP);
        EXPECT_EQ(player->strength, 9);
        EXPECT_EQ(player->rage1(), 0);
        EXPECT_EQ(player->lifeState, Player::LifeState::live);
        EXPECT_EQ(Globals::playerStats.totalRevived, revived + 1);
    }
}

TEST_F(PlayerTest, DeathSetsTheLifeStateAndOpensTheGameOverWindowOnce) {
    GameOverMenu* over = GameOverMenu::instance;
    over->Hide();
    bool done = false;
    // The blow does not end the attack itself; the callback does, and only then can the window
    // open.
    player->HitPlayer(60, [&done] {
        done = true;
        FightManager::instance->FinishAttack();
    }, false, nullptr);
    ASSERT_GE(StepUntil(game->session(), [&done] { return done; }, 60), 0);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    EXPECT_TRUE(over->shown());
    EXPECT_TRUE(FightManager::instance->showingGameOver);
    // A second ending during the hand-over (another blow of an area attack) is ignored.
    over->Hide();
    // No step has run since the first ending, so the hand-over is still in progress. The window
    // was hidden just before, which makes a reopening visible.
    FightManager::instance->FinishAttack();
    EXPECT_FALSE(over->shown());
    FinishDeath();
    EXPECT_FALSE(FightManager::instance->fighting);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    EXPECT_EQ(player->revivedByArtefact, 0);
}

TEST_F(PlayerTest, TheReincarnationArtefactRevivesOncePerDungeon) {
    Equip(ArtefactPower::p21_reincarnate, 40);
    GameOverMenu* over = GameOverMenu::instance;
    over->Hide();
    // The revival is counted at the moment of death, while the hero is still dead; he returns to
    // life only when the hand-over ends.
    Die();
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    EXPECT_EQ(player->revivedByArtefact, 1);
    FinishDeath();
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    EXPECT_EQ(player->HP, 18);  // 40 % of 45
    EXPECT_FALSE(over->shown());
    EXPECT_FALSE(FightManager::instance->fighting);

    Die();  // the second death in the same dungeon
    EXPECT_TRUE(over->shown());
    EXPECT_EQ(player->revivedByArtefact, 1);
    FinishDeath();
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);

    // A new dungeon allows one more revival.
    auto& areas = korvun::MainMenu::instance->menuAreas;
    // EnterDungeon works from these globals, so the area and the location must be chosen before
    // the call. The artefact stays equipped; only the revival counter starts again at 0.
    Globals::actualMenuArea = &areas.at(0);
    Globals::ActualLocationDef = &Globals::actualMenuArea->area->LocationDefinitions.at(0);
    korvun::AreaManager::instance->EnterDungeon();
    EXPECT_EQ(player->revivedByArtefact, 0);
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    over->Hide();
    Die();
    EXPECT_EQ(player->revivedByArtefact, 1);
    FinishDeath();
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    EXPECT_FALSE(over->shown());
}

TEST_F(PlayerTest, ASecondRageReplacesTheTurnsWithoutAddingStrength) {
    korvun::Spell rage1, rage2, other;
    rage1.spellPower = ArtefactPower::spell_rage1;
    rage2.spellPower = ArtefactPower::spell_rage2;
    other.spellPower = ArtefactPower::spell_shield1;
    // A spell with another power must leave the rage untouched.
    player->SetRageSpell(&other);
    EXPECT_EQ(player->rage1(), 0);
    EXPECT_FALSE(Visible(player->RageIcon));
    player->SetRageSpell(&rage1);
    EXPECT_EQ(player->rage1(), 10);
    EXPECT_EQ(player->strength, 9);  // 6 + 6 * 0.5
    EXPECT_TRUE(Visible(player->RageIcon));
    // The turns become 20, not 10 + 20, and the bonus is not taken again from the raised strength,
    // which would go beyond 9.
    player->SetRageSpell(&rage2);
    EXPECT_EQ(player->rage1(), 20);
    EXPECT_EQ(player->strength, 9);
    // Going from the last turn to 0 takes back the 3 added points, so strength returns to 6.
    player->SetRage1(1);
    player->SetRage1(0);
    EXPECT_EQ(player->strength, 6);
    EXPECT_EQ(player->rage1AddedStrength, 0);
    EXPECT_FALSE(Visible(player->RageIcon));
}

TEST_F(PlayerTest, LowHealthFlashesAndRaisesTheLowHealthShield) {
    Equip(ArtefactPower::p23_shield_when_under, 3);
    TakeBlow(30);  // 15 of 45 left: not below a quarter
    EXPECT_FALSE(player->criticalLowHPRT->activeSelf());
    EXPECT_EQ(player->artefactShield(), 0);
    EXPECT_FALSE(Visible(player->ShieldIcon));

    // Called directly instead of through TakeBlow, because stepping the session could let the
    // overlay finish before it is checked. A quarter of 45 is 11.25, so 10 is the first value here
    // below it.
    player->WasHit(Monster(5), [] {});
    // The blow lands at once (no monster figure to animate): 10 of 45.
    EXPECT_EQ(player->HP, 10);
    EXPECT_TRUE(player->criticalLowHPRT->activeSelf());
    ASSERT_GE(StepUntil(game->session(), [this] { return !player->criticalLowHPRT->activeSelf(); }, 120), 0);
    EXPECT_EQ(player->artefactShield(), 20000);
    EXPECT_EQ(player->artefactShieldAdded, 3);
    ASSERT_TRUE(Visible(player->ShieldText));
    EXPECT_EQ(player->ShieldText->text(), "3");

    TakeBlow(5);  // 2 through the shield, and the overlay flashes again
    EXPECT_EQ(player->HP, 8);
    EXPECT_TRUE(player->criticalLowHPRT->activeSelf());

    // Setting HP directly bypasses the check for low health, so it is called by hand; above the
    // limit it takes the shield away again.
    player->HP = 45;  // healed
    player->CheckShieldUnderHP();
    EXPECT_EQ(player->artefactShield(), 0);
    EXPECT_EQ(player->artefactShieldAdded, 0);
    EXPECT_FALSE(Visible(player->ShieldIcon));
}

}  // namespace
