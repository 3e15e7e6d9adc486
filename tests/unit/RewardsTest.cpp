/*
 * Exercises RewardsManager inside a running game session: what a pickup, payment or cost does to
 * the player's record, to the live Player, to the texts on screen and to the store. PickTreasure
 * sends an icon towards its target and credits gold, health and strength when it arrives, or at
 * once when no icon is free; gems and materials are credited straight away. The Reward methods
 * adjust an amount together with its running counters and saved copy. SetUp builds the state the
 * numbers rely on, and the tests compare memory, label and store against it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/gfx/Text.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/Ui.h"
#include "game/ui/StatText.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::LoadSave;
using korvun::RewardsManager;
using korvun::Treasure;
using testing_support::StepUntil;
using testing_support::TempDir;

// The game scene with the first hero in dungeon 1 and stat texts of our own at the top of the
// screen, far enough from the tiles that an icon is a few frames in flight.
struct RewardsTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    RewardsManager* rm = nullptr;
    korvun::StatText *gold = nullptr, *hp = nullptr, *hpMax = nullptr, *strength = nullptr, *level = nullptr;
    korvun::Location* tile = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 4));
        // One frame runs before the managers are looked up through their instance pointers.
        game->Step();
        rm = RewardsManager::instance;
        korvun::PlayerStats& ps = Globals::playerStats;
        // Heroes are numbered from 1, while their arrays start at 0: hero 1 uses HP[0], level[0]
        // and gold[0].
        ps.selectedChar = 1;
        testing_support::Unequip(1);
        ps.gold.assign(4, 0);
        ps.HP[0] = 45;
        ps.level[0] = 2;
        Globals::actualDungeon = 1;
        Globals::actualDungeonFloor = 1;
        // The live player carries its own HP beside the record's, so both start at 45.
        korvun::Player::instance->HP = 45;
        korvun::Player::instance->strength = 3;
        korvun::ObjectLinks* links = korvun::ObjectLinks::instance;
        eng::GameObject* hud = rm->gameObject();
        gold = Stat(hud, "Gold", 320);
        hp = Stat(hud, "HP", 40);
        hpMax = Stat(hud, "HPMax", 80);
        strength = Stat(hud, "Strength", 140);
        level = Stat(hud, "Level", 200);
        // Replaces the scene's texts, so the tests read only labels they made. Health has two, the
        // current value and the maximum.
        links->goldIconsText = {gold};
        links->HPIconsText = {hp, hpMax};
        links->strengthIconsText = {strength};
        links->levelIconsText = {level};
        links->inventoryIcon = korvun::ui::Node(hud, "Inventory", {.centre = {320, 610}, .size = {30, 30}});
        tile = korvun::AreaManager::instance->FindLocation(0, 0);
    }
    static korvun::StatText* Stat(eng::GameObject* parent, const std::string& name, float x) {
        eng::Text* t = korvun::ui::Label(parent, name, {.centre = {x, 20}, .size = {60, 20}, .fontSize = 14});
        auto* s = t->gameObject()->AddComponent<korvun::StatText>();
        s->text = t;
        return s;
    }
    Treasure* Find(const char* id) const { return game->areas().treasures->Find(id); }
    // An icon is in flight for as long as its object is active; landing hides it and makes it free
    // again.
    int FlyingIcons() const {
        int n = 0;
        for (auto* icon : rm->pickTreasureIcons) n += icon->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Text of the first label still active, or an empty string when none is, which is how a test
    // sees that no label appeared.
    std::string Label() const {
        for (korvun::HitInfo* h : korvun::MonstersManager::instance->hitInfo)
            if (h->gameObject()->activeSelf()) return h->hitFadeMoveText->text();
        return "";
    }
    // Reads the array back from the store into a vector of its own, so the result cannot come from
    // the live record. at() throws if fewer entries were loaded than asked for.
    static int32_t Stored(const char* key, size_t length, size_t entry = 0) {
        std::vector<int32_t> values;
        LoadSave::LoadIndexedArray(static_cast<int32_t>(length), [](int32_t) { return true; }, values, key);
        return values.at(entry);
    }
    static int StoredGold() {
        std::vector<int32_t> gold;
        LoadSave::LoadIndexedArray(4, [](int32_t) { return true; }, gold, "Gold");
        return gold.at(0);
    }
};

TEST_F(RewardsTest, GoldHealthAndStrengthArriveWithTheirIconOrAtOnceWhenNoIconIsFree) {
    struct Case {
        const char* id;
        std::function<int()> value;
    } cases[] = {{"gold1", [] { return Globals::playerStats.gold[0]; }},
                 {"health", [] { return korvun::Player::instance->HP; }},
                 {"strength", [] { return korvun::Player::instance->strength; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = c.value();
        rm->PickTreasure(tile, Find(c.id));
        ASSERT_EQ(FlyingIcons(), 1);
        EXPECT_EQ(c.value(), before);  // nothing is credited while the icon flies
        // At most 120 steps. The result must be at least 1, so the credit has to take some flight
        // time.
        ASSERT_GE(StepUntil(game->session(), [&] { return c.value() != before; }, 120), 1);
        EXPECT_GT(c.value(), before);
        // Waits until the icon is free, or the next case would count two in flight.
        ASSERT_GE(StepUntil(game->session(), [&] { return FlyingIcons() == 0; }), 0);
    }
    EXPECT_EQ(gold->text->text(), std::to_string(Globals::playerStats.gold[0]));
    EXPECT_EQ(hp->text->text(), std::to_string(korvun::Player::instance->HP));
    EXPECT_EQ(strength->text->text(), std::to_string(korvun::Player::instance->strength));
    EXPECT_EQ(StoredGold(), Globals::playerStats.gold[0]);

    // Every icon in flight: the next pickup is credited at once.
    for (size_t i = 0; i < rm->pickTreasureIcons.size(); ++i) rm->PickTreasure(tile, Find("health"));
    // No step ran between these pickups, so none of the icons could land. This is the state in
    // which PickTreasure has to credit without one.
    ASSERT_EQ(rm->FindPickIcon(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = c.value();
        rm->PickTreasure(tile, Find(c.id));
        EXPECT_GT(c.value(), before);
    }
    EXPECT_EQ(StoredGold(), Globals::playerStats.gold[0]);
}

TEST_F(RewardsTest, GemsAndMaterialsAreCreditedAtOnceWithTheirLabel) {
    korvun::PlayerStats& ps = Globals::playerStats;
    Treasure* gem = Find("gem2");
    rm->PickTreasure(tile, gem);
    EXPECT_EQ(FlyingIcons(), 1);  // towards the bag, for show
    EXPECT_GE(ps.gems[1], 7);     // nearest([0.7, 1.2] x 10)
    // The label gives the amount added; it equals the total here because the count started at 0.
    EXPECT_EQ(Label(), "Gems <color=#FF0>+" + std::to_string(ps.gems[1]) + "</color>");
    std::vector<int32_t> stored;
    LoadSave::LoadIndexedArray(static_cast<int32_t>(ps.gems.size()), [](int32_t) { return true; }, stored, "Gems");
    EXPECT_EQ(stored, ps.gems);

    // A single material shows no label but is credited, counted and saved.
    game->session().Step();
    // Hides the gem's label, otherwise the empty Label() expected below would find the old text.
    for (auto* h : korvun::MonstersManager::instance->hitInfo) h->gameObject()->SetActive(false);
    const int collected = ps.totalRecourcesCollected;
    rm->PickTreasure(tile, Find("material3"));
    // Kinds are numbered from 1: material3 is entry 2, as gem2 is entry 1 above.
    EXPECT_EQ(ps.materials[2], 1);
    EXPECT_EQ(ps.totalRecourcesCollected, collected + 1);
    EXPECT_EQ(Label(), "");
    LoadSave::LoadIndexedArray(static_cast<int32_t>(ps.materials.size()), [](int32_t) { return true; }, stored, "Materials");
    EXPECT_EQ(stored, ps.materials);
    // The fallback of -1 tells a key that was never saved from a count of 0.
    EXPECT_EQ(game->store().GetInt("TotalRecourcesCollected", -1), collected + 1);
}

TEST_F(RewardsTest, PaymentsAndEdgeAmounts) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.gold[0] = 50;
    // A text no amount can produce, so the later check proves that a reward of 0 redraws.
    gold->text->SetText("stale");
    const int collected = ps.totalGoldCollected, spent = ps.totalGoldSpent;
    rm->RewardGold(0);  // no statistic, but saved and redrawn
    EXPECT_EQ(ps.totalGoldCollected, collected);
    EXPECT_EQ(ps.totalGoldSpent, spent);
    EXPECT_EQ(StoredGold(), 50);
    EXPECT_EQ(gold->text->text(), "50");
    // A negative amount is a payment: 50 - 20 leaves 30, and the 20 is added to the spent counter
    // as a positive number.
    rm->RewardGold(-20);
    EXPECT_EQ(ps.totalGoldSpent, spent + 20);
    EXPECT_EQ(StoredGold(), 30);

    // An upgrade cost counts as spent.
    ps.materials[0] = 9;
    const int recSpent = ps.totalRecourcesSpent;
    rm->RewardMaterials(Find("material1"), -6);
    EXPECT_EQ(ps.materials[0], 3);
    EXPECT_EQ(ps.totalRecourcesSpent, recSpent + 6);
    EXPECT_EQ(game->store().GetInt("TotalRecourcesSpent", -1), recSpent + 6);

    // A blow taken through RewardHP heals nothing in the statistics; a potion does.
    const int healed = ps.totalHPHealed;
    rm->RewardHP(-5);
    EXPECT_EQ(korvun::Player::instance->HP, 40);
    EXPECT_EQ(ps.totalHPHealed, healed);
    // 40 + 8 gives 48, above the 45 shown as the maximum: the reward is not cut to it, and all 8
    // count as healed.
    rm->RewardHP(8);
    EXPECT_EQ(ps.totalHPHealed, healed + 8);
    EXPECT_EQ(hp->text->text(), "48");
    EXPECT_EQ(hpMax->text->text(), "45");

    // A gem kind beyond the loaded counts is refused rather than written out of bounds.
    Treasure stray = *Find("gem1");
    stray.index = 99;
    const std::vector<int32_t> gems = ps.gems;
    rm->RewardGems(&stray, 5);
    EXPECT_EQ(ps.gems, gems);
}

// Each amount in play stops at what its key holds (six digits for gold, gems, materials and
// levels) and each counter at the largest 32-bit number, so what is shown is what the next
// start loads; a payment never takes an amount below 0.
TEST_F(RewardsTest, AmountsAndCountersStopAtWhatTheirKeysHold) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kSix = LoadSave::kIndexedMax;
    korvun::PlayerStats& ps = Globals::playerStats;
    // One limit per entry: set puts the amount near its edge, act pays or rewards, and value and
    // stored are then both held against expected.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> act;
        std::function<int32_t()> value;
        int32_t expected;
        std::function<int32_t()> stored;
    };
    // For instance 999,989 + 25 gold stops at 999,999, and 5 - 20 stops at 0. The least 32-bit
    // number has no positive counterpart in 32 bits, so spending it has to land on the largest one
    // instead of wrapping round to a negative count. The materials spent start two below the top,
    // are raised by 10 and stop at the top.
    const Case cases[] = {
        {"gold near its top", [&] { ps.gold[0] = kSix - 10; }, [&] { rm->RewardGold(25); }, [&] { return ps.gold[0]; },
         kSix, [] { return StoredGold(); }},
        {"gold paid past what is held", [&] { ps.gold[0] = 5; }, [&] { rm->RewardGold(-20); },
         [&] { return ps.gold[0]; }, 0, [] { return StoredGold(); }},
        {"gold collected at its top", [&] { ps.totalGoldCollected = kMax; }, [&] { rm->RewardGold(7); },
         [&] { return ps.totalGoldCollected; }, kMax, [&] { return game->store().GetInt("TotalGoldCollected", -1); }},
        {"gold spent by the least number", [&] { ps.totalGoldSpent = 3; },
         [&] { rm->RewardGold(std::numeric_limits<int32_t>::min()); }, [&] { return ps.totalGoldSpent; }, kMax,
         [&] { return game->store().GetInt("TotalGoldSpent", -1); }},
        {"gems at their top", [&] { ps.gems[0] = kSix; }, [&] { rm->RewardGems(Find("gem1"), 5); },
         [&] { return ps.gems[0]; }, kSix, [&] { return Stored("Gems", ps.gems.size()); }},
        {"materials near their top", [&] { ps.materials[0] = kSix - 1; },
         [&] { rm->RewardMaterials(Find("material1"), 10); }, [&] { return ps.materials[0]; }, kSix,
         [&] { return Stored("Materials", ps.materials.size()); }},
        {"materials collected at their top", [&] { ps.totalRecourcesCollected = kMax; },
         [&] { rm->RewardMaterials(Find("material1"), 10); }, [&] { return ps.totalRecourcesCollected; }, kMax,
         [&] { return game->store().GetInt("TotalRecourcesCollected", -1); }},
        {"materials spent at their top", [&] { ps.totalRecourcesSpent = kMax - 2; ps.materials[0] = 50; },
         [&] { rm->RewardMaterials(Find("material1"), -10); }, [&] { return ps.totalRecourcesSpent; }, kMax,
         [&] { return game->store().GetInt("TotalRecourcesSpent", -1); }},
        {"hit points healed at their top", [&] { ps.totalHPHealed = kMax; }, [&] { rm->RewardHP(8); },
         [&] { return ps.totalHPHealed; }, kMax, [&] { return ps.totalHPHealed; }},
    };
    // The cases share one record and run in order, so set must supply whatever its own act depends
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        c.act();
        EXPECT_EQ(c.value(), c.expected);
        // Compared with expected rather than with the value above, so that a capped amount in
        // memory with an uncapped save still fails.
        EXPECT_EQ(c.stored(), c.expected) << "the store holds something else than the game shows";
    }
    // The gold shown is the gold kept.
    ps.gold[0] = kSix - 1;
    rm->RewardGold(1000);
    EXPECT_EQ(gold->text->text(), "999,999");

    // An item at the highest level its group holds keeps it when found again.
    korvun::Equipment item;
    item.index = 2;
    item.equipmentType = korvun::Equipment::EquipmentType::helmet;
    // A filled helmet slot sends the reward down the path that only raises the level. Index 2
    // belongs to level entry 1.
    ps.equippedHelmet.assign(4, 2);
    ps.equipmentLevels.assign(6, 0);
    ps.equipmentLevels[1] = kSix;
    rm->RewardEquipment(&item);
    EXPECT_EQ(ps.equipmentLevels[1], kSix);
}

TEST_F(RewardsTest, EquipmentFillsAnEmptySlotAndOtherwiseOnlyRaisesTheLevel) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.equipmentLevels.assign(6, 0);
    // 0 marks an empty slot, so the first helmet found is put on.
    ps.equippedHelmet.assign(4, 0);
    korvun::Equipment first, second;
    first.index = 5;
    second.index = 6;
    first.equipmentType = second.equipmentType = korvun::Equipment::EquipmentType::helmet;
    rm->RewardEquipment(&first);
    EXPECT_EQ(ps.equippedHelmet[0], 5);
    rm->RewardEquipment(&second);
    rm->RewardEquipment(&second);
    EXPECT_EQ(ps.equippedHelmet[0], 5);  // not replaced
    // The levels follow the catalogue.
    const int32_t highest = korvun::EquipmentManager::FindHighestIndex(korvun::EquipmentManager::instance->equipment);
    std::vector<int32_t> expected(static_cast<size_t>(highest), 0);
    expected[4] = 1;
    expected[5] = 2;
    EXPECT_EQ(ps.equipmentLevels, expected);
    std::vector<int32_t> stored;
    LoadSave::LoadIndexedArray(highest, [](int32_t) { return true; }, stored, "EquipmentLevels");
    EXPECT_EQ(stored, ps.equipmentLevels);
}

TEST_F(RewardsTest, RefreshDrawsEveryNumberAndTheExperienceBar) {
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.gold[0] = 1234;
    ps.exp[0] = 6;
    // The experience gained is in the record and the amount needed is on the live player; 6 of 24
    // fills a quarter of the bar.
    korvun::Player::instance->expForNextLevel = 24;
    eng::Text* expText =
        korvun::ui::Label(rm->gameObject(), "Exp", {.centre = {180, 60}, .size = {100, 20}, .fontSize = 14});
    eng::Image* bar = korvun::ui::Fill(rm->gameObject(), "ExpBar",
                                       {.centre = {180, 80}, .size = {100, 10}, .color = korvun::palette::white});
    korvun::ObjectLinks::instance->expStatText = expText;
    korvun::ObjectLinks::instance->expStatProgressBar = bar;
    rm->RefreshAll(false);
    EXPECT_EQ(gold->text->text(), "1,234");
    EXPECT_EQ(level->text->text(), "2");
    EXPECT_EQ(expText->text(), "6 / 24");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
}

}  // namespace
