#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/platform/DataReader.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactCatalogue.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/ArtefactEquipping.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/GameSession.h"
#include "game/ui/MainMenu.h"
#include "FirstDungeon.h"
#include "TestSupport.h"

namespace {

using korvun::Artefact;
using korvun::ArtefactPower;
using korvun::ArtefactsManager;
using korvun::ArtefactSlot;
using korvun::FightManager;
using korvun::Globals;
using korvun::Location;
using korvun::MonsterLocation;
using korvun::Player;
using testing_support::StepUntil;
using testing_support::TempDir;
using P = ArtefactPower;

// Dungeon 1 of the first hero on the shipped catalogue, with the slots emptied; monsters are put
// on tiles of the sector in view.
struct ArtefactsTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    FightManager* fight = nullptr;
    Player* player = nullptr;
    ArtefactsManager* am = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        game->Step();
        Run(1.1f);
        fight = FightManager::instance;
        player = Player::instance;
        am = ArtefactsManager::instance;
        testing_support::ChooseFirstDungeon();
        auto& p = Globals::playerStats;
        for (auto* slot : {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4})
            slot->assign(4, 0);
        korvun::AreaManager::instance->EnterDungeon();
        Run(1.0f);
        player->HP = 500;
        player->initialHP = 1000;
        player->strength = 4;
        player->expForNextLevel = 1000000;
    }

    void Run(float seconds) { testing_support::StepSeconds(*game, seconds); }
    // Puts catalogue artefact `index` at `level` into slot n of hero 1, firing with that chance.
    Artefact* Equip(int slot, int index, int level = 1, float probability = 100) {
        auto& p = Globals::playerStats;
        Artefact* a = korvun::EquipmentManager::instance->artefacts.at(static_cast<size_t>(index - 1));
        p.artefacts.at(static_cast<size_t>(index - 1)) = static_cast<uint8_t>(level);
        std::vector<uint8_t>* slots[] = {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4};
        (*slots[slot - 1])[0] = static_cast<uint8_t>(index);
        a->Refresh();
        a->probability = probability;
        am->RefreshArtefactsStates();
        player->RefreshArtefactSlots();
        return a;
    }
    Location* Monster(int n, int hp, int strength) { return testing_support::PutMonster(n, hp, strength); }
    void Exchange(Location* t, bool heroFirst) {
        testing_support::FirstStrike(heroFirst);
        t->LocationClicked();
        ASSERT_GE(StepUntil(game->session(), [this] { return !fight->fighting; }, 240), 0);
        Run(1.0f);  // delayed blows and labels
    }
    ArtefactSlot* Slot(int n) { return player->artefactSlots.at(static_cast<size_t>(n - 1)); }
};

// Each hook power acts at its own point of the exchange: hero strikes first (blow 4), the
// monster (strength 7) strikes back.
TEST_F(ArtefactsTest, HookPowersActAtTheirPointOfTheExchange) {
    struct Case {
        int index;
        int expectMonsterHP;  // from 100
        int expectHeroHP;     // from 500
        const char* what;
    };
    const Case cases[] = {
        {1, 100 - 4 * 2, 500 - 7, "critical: the blow is multiplied by 2"},
        {2, 100 - 4, 500 - 5, "drain: the monster strikes with 7 - 2 (level 1)"},
        {5, -1, 500 - 7, "reflect: the landed blow comes back, 1.1 to 2 times 7"},
        {8, 100 - 4 - 5, 500 - 7, "double hit: a second blow of 4 (+1 %)"},
        {14, 100 - 4, 500, "block: the monster's blow is blocked"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equip(1, c.index);
        Location* t = Monster(n++, 100, 7);
        player->HP = 500;
        Exchange(t, true);
        if (c.expectMonsterHP >= 0) {
            EXPECT_EQ(t->monsterLocation->monsterHP, c.expectMonsterHP);
        } else {
            const int lost = 100 - 4 - t->monsterLocation->monsterHP;
            EXPECT_GE(lost, 8);
            EXPECT_LE(lost, 15);
        }
        EXPECT_EQ(player->HP, c.expectHeroHP);
        EXPECT_GE(Slot(1)->firedEffects, 1);
    }
}

TEST_F(ArtefactsTest, PoisonAndStunExcludeEachOtherAndCountByTurns) {
    Artefact* poison = Equip(1, 4);  // strength 3 at level 1
    Equip(2, 7);
    Location* t = Monster(0, 100, 1);
    Exchange(t, true);
    MonsterLocation* m = t->monsterLocation;
    // Poison rolls first; a poisoned monster is not stunned.
    EXPECT_TRUE(m->poisoned());
    EXPECT_EQ(m->stunnedFor(), 0);
    const int hp = m->monsterHP;
    am->ActionsPerTurn(false);
    Run(0.5f);
    EXPECT_EQ(m->monsterHP, hp - poison->strength);

    // A stunned monster cannot be poisoned, and its stun falls by one per counted turn.
    Location* u = Monster(1, 100, 1);
    u->monsterLocation->SetStunnedFor(3);
    Exchange(u, true);
    EXPECT_FALSE(u->monsterLocation->poisoned());
    const int stun = u->monsterLocation->stunnedFor();
    am->ActionsPerTurn(false);
    EXPECT_EQ(u->monsterLocation->stunnedFor(), stun - 1);
}

TEST_F(ArtefactsTest, TwoCriticalsCompoundAndAChanceOfZeroNeverFires) {
    // Two slots with the same power both roll: 4 x 2 x 2.
    Equip(1, 1);
    Globals::playerStats.equippedArtefact2[0] = 1;
    Location* t = Monster(0, 100, 1);
    Exchange(t, true);
    EXPECT_EQ(t->monsterLocation->monsterHP, 100 - 16);
    // The bolt was drawn from the slot to the monster for its frames, and is gone again.
    EXPECT_GT(am->lightningEffect.triggered, 0);
    EXPECT_EQ(am->lightningEffect.end, t->monsterLocation->gameObject());
    EXPECT_EQ(am->currentlyPlaying, korvun::EffectType::nothing);
    ASSERT_NE(am->lightningEffect.line, nullptr);
    EXPECT_FALSE(am->lightningEffect.line->activeSelf());

    Globals::playerStats.equippedArtefact2[0] = 0;
    Equip(1, 1, 1, 0);
    Location* u = Monster(1, 1000, 1);
    const int fired = Slot(1)->firedEffects;
    for (int i = 0; i < 20; ++i) Exchange(u, true);
    EXPECT_EQ(u->monsterLocation->monsterHP, 1000 - 20 * 4);
    EXPECT_EQ(Slot(1)->firedEffects, fired);
}

TEST_F(ArtefactsTest, LokisSparkDoublesStrengthUntilTheNextActionOutsideAFight) {
    Equip(1, 20);
    Location* t = Monster(0, 3, 1);
    Exchange(t, true);
    ASSERT_GE(StepUntil(game->session(), [this] { return !am->lokisSpell.running; }, 600), 0);
    EXPECT_EQ(am->addedStrengthToPlayer(), 4);
    EXPECT_EQ(player->strength, 8);
    am->ActionsPerTurn(true);  // the first tap of an exchange keeps it
    EXPECT_EQ(player->strength, 8);
    am->ActionsPerTurn(false);
    EXPECT_EQ(player->strength, 4);
    EXPECT_EQ(am->addedStrengthToPlayer(), 0);
}

// The spark is drawn on its way, and gone once it arrives.
TEST_F(ArtefactsTest, LokisSparkIsDrawnWhileItFlies) {
    eng::GameObject* spark = am->lokisSpell.sprite;
    ASSERT_TRUE(spark);
    EXPECT_FALSE(spark->activeSelf());
    am->lokisSpell.Go({100, 400, 0}, {60, 40, 0});
    game->session().Step();
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_LT(spark->position().y, 400);
    ASSERT_GE(StepUntil(game->session(), [this] { return !am->lokisSpell.running; }, 600), 0);
    game->session().Step();
    EXPECT_FALSE(spark->activeSelf());
}

// A bonus left over when a dungeon is entered is dropped without taking it off the fresh strength.
TEST_F(ArtefactsTest, EnteringADungeonDropsALeftBonusWithoutTouchingStrength) {
    am->SetAddedStrengthToPlayer(6);
    ASSERT_EQ(player->strength, 10);
    player->strength = 4;  // the fresh run's strength
    am->RefreshArtefactsStates();
    EXPECT_EQ(am->addedStrengthToPlayer(), 0);
    EXPECT_EQ(player->strength, 4);
}

TEST_F(ArtefactsTest, ASlotFiredArtefactIsReadyAfterItsCoolDownAndFiresAtTheNextTile) {
    Artefact* fireball = Equip(1, 6);  // strength 24 at level 1
    ArtefactSlot* slot = Slot(1);
    ASSERT_EQ(fireball->coolDown, 20);
    EXPECT_EQ(slot->coolDown(), 20);
    for (int turn = 1; turn < 20; ++turn) {
        am->ActionsPerTurn(false);
        EXPECT_EQ(slot->coolDown(), 20 - turn);
        EXPECT_FALSE(slot->slotButton->interactable) << "turn " << turn;
    }
    am->ActionsPerTurn(false);
    EXPECT_TRUE(slot->slotButton->interactable);
    EXPECT_TRUE(slot->ready());

    // Armed, then a monster is tapped: the artefact's strength plus 1 % of 200 hit points.
    Location* t = Monster(0, 200, 1);
    slot->TapArtefactInGame();
    EXPECT_EQ(am->artefactReadyToFire, fireball);
    EXPECT_FALSE(slot->slotButton->interactable);
    EXPECT_EQ(slot->coolDown(), 20);
    t->LocationClicked();
    Run(0.5f);
    EXPECT_EQ(t->monsterLocation->monsterHP, 200 - (24 + 2));
    EXPECT_EQ(am->artefactReadyToFire, nullptr);
    EXPECT_FALSE(fight->fighting);

    // Armed, then any other tile: disarmed and spent.
    for (int turn = 0; turn < 20; ++turn) am->ActionsPerTurn(false);
    slot->TapArtefactInGame();
    Location* other = Monster(1, 50, 1);
    other->contains = Location::Contains::nothing;
    other->LocationClicked();
    EXPECT_EQ(am->artefactReadyToFire, nullptr);
    EXPECT_EQ(slot->coolDown(), 20);
    EXPECT_EQ(t->monsterLocation->monsterHP, 200 - 26);
}

TEST_F(ArtefactsTest, InstantDeathKillsAndATapDuringAnExchangeIsIgnored) {
    Equip(1, 22);
    for (int turn = 0; turn < 40; ++turn) am->ActionsPerTurn(false);
    fight->fighting = true;
    Slot(1)->TapArtefactInGame();
    EXPECT_EQ(am->artefactReadyToFire, nullptr);
    fight->fighting = false;
    Slot(1)->TapArtefactInGame();
    Location* t = Monster(0, 99999, 1);
    am->FireClickableArtefact(t->monsterLocation);
    Run(0.5f);
    EXPECT_EQ(t->monsterLocation->monsterHP, 0);
}

// A tapped healing artefact heals once, when it is fired; a count-down one each time its count ends.
TEST_F(ArtefactsTest, HealingArtefactsHealOncePerUse) {
    Artefact* heal = Equip(1, 16);  // counts down every 15 turns
    const int s = heal->strength;
    player->HP = 100;
    for (int turn = 0; turn < 30; ++turn) am->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 100 + 2 * s);

    heal->countDown = false;
    heal->triggeredByPlayer = true;
    Equip(1, 16);
    player->HP = 100;
    for (int turn = 0; turn < 40; ++turn) am->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 100) << "no healing while it waits";
    Slot(1)->TapArtefactInGame();
    EXPECT_EQ(player->HP, 100 + s);
    heal->countDown = true;
    heal->triggeredByPlayer = false;
}

TEST_F(ArtefactsTest, StaleSlotValuesAndMaterialsFallBackToNone) {
    Globals::playerStats.equippedArtefact3[0] = 200;
    EXPECT_EQ(korvun::InventoryManager::ArtefactInSlot(3), nullptr);
    EXPECT_EQ(korvun::InventoryManager::ArtefactInSlot(0), nullptr);
    EXPECT_EQ(korvun::InventoryManager::ArtefactInSlot(5), nullptr);
    am->RefreshArtefactsStates();
    am->ActionsPerTurn(false);
    Slot(3)->Refresh(true);

    Artefact* a = Equip(1, 2, 10);
    korvun::Treasure bogus;
    bogus.index = 99;
    korvun::Treasure* real = a->UpgradeCurrency;
    ASSERT_NE(real, nullptr);
    a->UpgradeCurrency = &bogus;
    int required = 0, storage = -1;
    EXPECT_EQ(ArtefactsManager::MaterialRequiredForArtefactUpgrade(a, required, storage), &bogus);
    EXPECT_EQ(storage, 0);
    a->UpgradeCurrency = real;
    Globals::playerStats.materials.assign(10, 1000);
    EXPECT_TRUE(ArtefactsManager::CanArtefactBeUpgraded(a));
    Globals::playerStats.artefacts[1] = 50;
    EXPECT_FALSE(ArtefactsManager::CanArtefactBeUpgraded(a)) << "level 50 is the top";
}

TEST_F(ArtefactsTest, SlotsTakeTheFixedTableUnlessThePlayerChose) {
    korvun::ArtefactEquipping::Load(23);
    const auto& p = Globals::playerStats;
    EXPECT_EQ(p.equippedArtefact1, (std::vector<uint8_t>{1, 16, 10, 5}));
    EXPECT_EQ(p.equippedArtefact2, (std::vector<uint8_t>{8, 4, 2, 17}));
    EXPECT_EQ(p.equippedArtefact3, (std::vector<uint8_t>{7, 13, 12, 19}));
    EXPECT_EQ(p.equippedArtefact4, (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(korvun::ArtefactEquipping::Equip(4, 2, 6));
    EXPECT_FALSE(korvun::ArtefactEquipping::Equip(5, 2, 6));
    korvun::ArtefactEquipping::Load(23);
    EXPECT_EQ(p.equippedArtefact4, (std::vector<uint8_t>{0, 6, 0, 0}));
    EXPECT_EQ(p.equippedArtefact1, (std::vector<uint8_t>{1, 16, 10, 5}));
    // An index past the catalogue reads as an empty slot.
    korvun::ArtefactEquipping::Load(5);
    EXPECT_EQ(p.equippedArtefact4, (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(p.equippedArtefact1, (std::vector<uint8_t>{1, 0, 0, 5}));
}

// ---- The catalogue file ----

korvun::TreasureCatalogue ShippedTreasures() {
    korvun::TreasureCatalogue t;
    eng::DataReport report;
    t.Read(eng::DataReader::Open(KORVUN_SOURCE_DATA_DIR, "catalogues/treasures.json", report));
    return t;
}

TEST(ArtefactCatalogueTest, EachFaultIsOneLineWithFileAndPath) {
    const korvun::TreasureCatalogue treasures = ShippedTreasures();
    eng::DataReport report;
    korvun::ArtefactCatalogue c;
    const std::string text = R"({"artefacts": [
        {"index": 1, "picture": "art:ring", "power": "p1_criticalStrike", "material": "material1"},
        {"index": 3, "picture": "art:ring", "power": "p2_reduceEnemySTR", "material": "material1"},
        {"index": 2, "picture": "art:ring", "power": "p99", "material": "material1"},
        {"index": 2, "picture": "art:ring", "power": "p2_reduceEnemySTR", "material": "gold1"},
        {"index": 3, "picture": "art:ring", "power": "p3_healAfterAttack", "coolDown": 0}
    ]})";
    EXPECT_FALSE(c.Read(eng::DataReader("artefacts.json", text, report), &treasures));
    ASSERT_EQ(report.size(), 5u) << testing::PrintToString(report.lines());
    const auto& l = report.lines();
    EXPECT_NE(l[0].find("artefacts.json"), std::string::npos);
    EXPECT_NE(l[0].find("artefacts[1].index"), std::string::npos);
    EXPECT_NE(l[1].find("artefacts[2].power"), std::string::npos);
    EXPECT_NE(l[2].find("artefacts[3].material"), std::string::npos);
    EXPECT_EQ(c.artefacts.size(), 3u);
}

TEST(ArtefactCatalogueTest, TheShippedCatalogueKeepsIndexAndPowerInStepAndStaysBalanced) {
    const korvun::TreasureCatalogue treasures = ShippedTreasures();
    eng::DataReport report;
    korvun::ArtefactCatalogue c;
    ASSERT_TRUE(c.Read(eng::DataReader::Open(KORVUN_SOURCE_DATA_DIR, "catalogues/artefacts.json", report), &treasures))
        << testing::PrintToString(report.lines());
    ASSERT_GE(c.artefacts.size(), 23u);
    // Index i has power i: p1 to p16 are 1 to 16, p17 onwards follow the four tile spells.
    for (const auto& a : c.artefacts) {
        const int power = static_cast<int>(a->artefactPower);
        EXPECT_EQ(power, a->index <= 16 ? a->index : a->index + 4) << a->artefactName;
        EXPECT_NE(a->UpgradeCurrency, nullptr) << a->artefactName;
    }
    // At the top level a critical multiplies by at most 3, so two of them stay below 10 times.
    Globals::playerStats.artefacts.assign(c.artefacts.size(), 50);
    korvun::Artefact* critical = c.artefacts[0].get();
    critical->Refresh();
    EXPECT_LE(critical->strength * critical->strength, 9);
    EXPECT_FALSE(critical->weaponBonus);
    Globals::playerStats.artefacts.clear();
}

}  // namespace

namespace {

// The shadow strike fires when a tap reveals a monster: the revealed one and the shown monsters
// in its row and column are struck, without an exchange.
TEST_F(ArtefactsTest, ShadowStrikeFiresWhenATapRevealsAMonster) {
    Equip(1, 11);
    Location* inLine = Monster(0, 100, 1);  // row r, column c
    Location* t = Monster(1, 100, 1);       // row r, column c + 2
    t->state = Location::State::enabled;
    Globals::actualPlayersStrength = 10;
    korvun::AreaManager::instance->EvaluateSelectedLocation(t, false);
    Run(1.0f);
    EXPECT_FALSE(fight->fighting);
    EXPECT_EQ(t->monsterLocation->monsterHP, 100 - 11);      // 10 / 100 + 1 %
    EXPECT_EQ(inLine->monsterLocation->monsterHP, 100 - 6);  // half of that + 1 %
}

// Thor's hammer strikes up to three other shown monsters with a share of the hero's blow; with
// none about, only the slot's effect plays.
TEST_F(ArtefactsTest, ThorsHammerStrikesOtherMonstersOnly) {
    Artefact* hammer = Equip(1, 19);  // 51 % of the blow at level 1
    Location* fought = Monster(0, 1000, 1);
    Exchange(fought, true);
    EXPECT_EQ(fought->monsterLocation->monsterHP, 1000 - 4);
    EXPECT_EQ(am->hitMonster1, nullptr);
    EXPECT_GE(Slot(1)->firedEffects, 1);

    Location* others[] = {Monster(1, 100, 1), Monster(2, 100, 1), Monster(3, 100, 1), Monster(4, 100, 1)};
    Exchange(fought, true);
    const int share = static_cast<int>(std::nearbyint(hammer->strength * 0.01f * 4)) + 1;  // per cent of 100
    int struck = 0;
    for (Location* o : others)
        if (o->monsterLocation->monsterHP < 100) {
            ++struck;
            EXPECT_EQ(o->monsterLocation->monsterHP, 100 - share);
        }
    EXPECT_EQ(struck, 3);
}

}  // namespace
