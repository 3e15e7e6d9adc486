/*
 * Checks how the player record moves between Globals::playerStats and a key-value store on disk,
 * and what the loader does with damaged input. The fixture opens a store in a temporary folder,
 * points LoadSave at it and collects the log. Load tests write raw keys, call a loader and compare
 * the record together with the warnings; save tests fill the record, save, end the frame with
 * CommitRequested and read the store, sometimes after reopening it. The store pointer, the
 * globals, the log sink and the clock are process-wide, so teardown puts them back. The last tests
 * exercise Base64 and the record serialiser without the fixture.
 */
#include "game/persistence/LoadSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "TimeZoneSupport.h"
#include "engine/platform/Base64.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/RecordSerialiser.h"
#include "game/core/Globals.h"
#include "game/economy/Equipment.h"
#include "game/economy/LocalQuest.h"

namespace {

using eng::DateTime;
using eng::DateTimeKind;
using eng::KeyValueStore;
using korvun::Globals;
using korvun::LoadSave;
using korvun::LocalQuest;
using korvun::LocalQuestType;
using korvun::PlayerStats;
using nlohmann::json;

// Copies by iterator rather than through a C string, so zero bytes inside the text survive; one of
// the Base64 vectors contains one.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Sets TZ for one scope and puts the previous zone back.
class ScopedZone {
public:
    // The old value is copied into a string before Set runs, because the pointer from getenv may
    // stop being valid once setenv changes the same variable.
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        Set(zone);
    }
    // A variable that was unset before is removed again rather than set to an empty text, which
    // the C library can treat as a zone of its own.
    ~ScopedZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps its own copy of the zone, so the restored variable has to be read
        // again for local-time conversions to follow it.
        tzset();
    }
    // Switches zone without remembering the current one. A ScopedZone object must be alive around
    // the calls, or the last zone set leaks into later tests.
    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    // Empty means that TZ was not set at all, which is kept apart from TZ set to an empty text.
    std::optional<std::string> saved_;
};

// Leaves the other members at their defaults. The saves under test choose the store key by the
// type and take the values from the player record.
korvun::Equipment ItemOfType(korvun::Equipment::EquipmentType type) {
    korvun::Equipment e;
    e.equipmentType = type;
    return e;
}

// Owns the store on disk, while LoadSave holds a plain pointer to it. The pointer must therefore
// be cleared before the store is destroyed, both in TearDown and in Reopen.
class LoadSaveTest : public ::testing::Test {
protected:
    // The sink goes in last, so lines logged while the store opens are not collected. If the store
    // cannot persist, the assertion ends SetUp early and the test body is skipped, yet TearDown
    // still runs, so it must cope with a partly built fixture.
    void SetUp() override {
        store_ = std::make_unique<KeyValueStore>(dir_.path());
        ASSERT_TRUE(store_->persistent());
        LoadSave::store = store_.get();
        Globals::Reset();
        eng::Log::sink = [this](const std::string& line) { log_.push_back(line); };
    }
    // The sink captures this fixture, so it is removed first and nothing logged while the store
    // closes reaches log_. LoadSave::store is cleared before the store it points to goes away.
    void TearDown() override {
        eng::Log::sink = nullptr;
        eng::Clock::UseSystemClock();
        LoadSave::store = nullptr;
        store_.reset();
        Globals::Reset();
    }

    PlayerStats& ps() { return Globals::playerStats; }
    // The reference dies with the store: after Reopen, call kv() again instead of keeping an
    // earlier result.
    KeyValueStore& kv() { return *store_; }
    // Warnings and errors only; the store may log its own info lines.
    bool Problems() const {
        // Searching backwards from position 0 can match at the start of the line alone, so this is
        // a prefix test; a line that mentions "info:" further in still counts as a problem.
        for (const std::string& line : log_)
            if (line.rfind("info:", 0) != 0) return true;
        return false;
    }
    // Prefix and fragment must occur in the same line. The whole of log_ is searched, so a test
    // with several cases clears it before each one; otherwise a warning from an earlier case would
    // satisfy a later check.
    bool Warned(const std::string& fragment) const {
        for (const std::string& line : log_)
            if (line.rfind("warning:", 0) == 0 && line.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Reopens the store from its file, as the next start of the game would (the frame that
    // saved has ended, so its flushes are made).
    void Reopen() {
        // Saves merely request a flush, and this commit is what writes the requested ones. Writes
        // for which no flush was requested are not committed by it.
        if (store_) store_->CommitRequested();
        LoadSave::store = nullptr;
        // The old store is closed before the new one is opened on the same path, so the two never
        // hold the file together.
        store_.reset();
        store_ = std::make_unique<KeyValueStore>(dir_.path());
        LoadSave::store = store_.get();
        // With the record reset, values found after the next load must have come from the file and
        // not from memory. log_ is kept, so a later Problems() also covers the time before the
        // reopening.
        Globals::Reset();
    }

    testing_support::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
    std::vector<std::string> log_;
};

// --- the record loaded at start ------------------------------------------------------------------

TEST_F(LoadSaveTest, FreshInstallLoadsTheDocumentedDefaults) {
    // Leftovers in memory must not survive: every field is overwritten or rebuilt.
    ps().gold = {9, 9};
    // These values differ from the defaults expected below, so a field that the load skipped would
    // show up. Gold is also given the wrong length, two entries instead of four.
    ps().level = {7, 7, 7, 7};
    ps().unlockedCharacter = {0, 1, 1, 1};
    ps().sounds = false;
    ps().selectedChar = 3;

    LoadSave::LoadAll();

    EXPECT_EQ(ps().gold, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(ps().exp, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(ps().level, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(ps().HP, (std::vector<int32_t>{45, 40, 35, 30}));
    EXPECT_EQ(ps().strength, (std::vector<int32_t>{3, 3, 3, 3}));
    EXPECT_EQ(ps().initiative, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(ps().unlockedCharacter, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(ps().finishedDungeon, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(ps().selectedChar, 1);
    EXPECT_TRUE(ps().sounds);
    EXPECT_TRUE(ps().music);
    EXPECT_FALSE(ps().doubleGold || ps().reviewed || ps().watchedAdInShop || ps().watchedAdInGame ||
                 ps().LegalNoticeShown);
    EXPECT_EQ(ps().totalGoldCollected + ps().totalUpgradesPerformed + ps().questRevivedTimes, 0);
    // ToBinary carries the kind as well as the time, so comparing it checks both at once.
    EXPECT_EQ(ps().lastTreasureGeneration.ToBinary(), DateTime::MinValue().ToBinary());
    EXPECT_EQ(ps().nextShopRefresh.ToBinary(), DateTime::MinValue().ToBinary());
    // A missing key is normal on a first start: defaults are taken without a warning, unlike a key
    // that is present but damaged.
    EXPECT_FALSE(Problems());
}

// One stored number and the field it should reach. The reader returns an integer for flags too, so
// both sorts share one table.
struct StoredInt {
    const char* key;
    int32_t stored;
    int32_t expected;
    std::function<int32_t(const PlayerStats&)> field;
};

TEST_F(LoadSaveTest, IntegerAndFlagKeysLoadIntoTheirFields) {
    // Turns a pointer to a bool member into a reader that gives 1 or 0. The member pointer is
    // captured by value because the reader outlives this call.
    auto flag = [](bool PlayerStats::*f) { return [f](const PlayerStats& p) { return p.*f ? 1 : 0; }; };
    const std::vector<StoredInt> cases = {
        {"EXP3", 250, 250, [](const PlayerStats& p) { return p.exp[2]; }},
        {"Level2", 7, 7, [](const PlayerStats& p) { return p.level[1]; }},
        {"HP4", 99, 99, [](const PlayerStats& p) { return p.HP[3]; }},
        {"STR1", 12, 12, [](const PlayerStats& p) { return p.strength[0]; }},
        {"INI2", 4, 4, [](const PlayerStats& p) { return p.initiative[1]; }},
        {"UnlockedCharacter3", 1, 1, [](const PlayerStats& p) { return p.unlockedCharacter[2]; }},
        // The finished-dungeon keys count from 0: "LocationsFinished0" is character 1.
        {"LocationsFinished0", 5, 5, [](const PlayerStats& p) { return p.finishedDungeon[0]; }},
        {"LocationsFinished4", 2, 2, [](const PlayerStats& p) { return p.finishedDungeon[4]; }},
        {"Character", 3, 3, [](const PlayerStats& p) { return p.selectedChar; }},
        {"TotalRevived", 8, 8, [](const PlayerStats& p) { return p.totalRevived; }},
        {"QuestDamageDealt", 77, 77, [](const PlayerStats& p) { return p.questDamageDealt; }},
        // Flags are true only for exactly 1.
        {"DoubleGold", 1, 1, flag(&PlayerStats::doubleGold)},
        {"Reviewed", 2, 0, flag(&PlayerStats::reviewed)},
        {"Sounds", 0, 0, flag(&PlayerStats::sounds)},
        {"Music", -1, 0, flag(&PlayerStats::music)},
        {"LegalNoticeShown", 1, 1, flag(&PlayerStats::LegalNoticeShown)},
    };
    // Each case begins with a fresh record and an empty store, so a key left by the previous case
    // cannot supply the expected value. "Reviewed" stored as 2 must read as 0, because a flag is
    // not simply "anything but zero".
    for (const StoredInt& c : cases) {
        SCOPED_TRACE(c.key);
        Globals::Reset();
        kv().DeleteAll();
        kv().SetInt(c.key, c.stored);
        LoadSave::LoadAll();
        EXPECT_EQ(c.field(ps()), c.expected);
    }
}

// The stored 0 for character 1 is overruled, while the stored 1 for character 4 is honoured,
// giving 1, 0, 0, 1. A damaged store can thus never leave the player without a hero.
TEST_F(LoadSaveTest, FirstCharacterIsUnlockedWhateverTheStoreSays) {
    kv().SetInt("UnlockedCharacter1", 0);
    kv().SetInt("UnlockedCharacter4", 1);
    LoadSave::LoadAll();
    EXPECT_EQ(ps().unlockedCharacter, (std::vector<int32_t>{1, 0, 0, 1}));
}

// The writer puts a faulty value under the key, and the warning is a fragment of the log line
// expected for that kind of fault.
struct BadValue {
    const char* key;
    std::function<void(KeyValueStore&)> store;
    std::function<bool(const PlayerStats&)> holdsDefault;
    const char* warning;
};

TEST_F(LoadSaveTest, WrongKindOrGarbageLoadsTheDefaultWithAWarning) {
    // A date that differs from MinValue. The date cases expect it back, which shows that an
    // unreadable date leaves the field as it was instead of resetting it.
    const DateTime keep = DateTime::FromCivil(2020, 5, 6, 7, 8, 9, DateTimeKind::Local);
    // The damaged gold text splits into "000120", "-00005", " 00003" and "000004". A lenient
    // number parser would accept the sign and the space and give -5 and 3; here a group counts
    // when it is six digits, so the result is 120, 0, 0, 4.
    const std::vector<BadValue> cases = {
        {"Level2", [](KeyValueStore& s) { s.SetString("Level2", "7"); },
         [](const PlayerStats& p) { return p.level[1] == 1; }, "holds text"},
        {"HP1", [](KeyValueStore& s) { s.SetString("HP1", "garbage"); },
         [](const PlayerStats& p) { return p.HP[0] == 45; }, "holds text"},
        {"Sounds", [](KeyValueStore& s) { s.SetString("Sounds", "0"); },
         [](const PlayerStats& p) { return p.sounds; }, "holds text"},
        {"Gold", [](KeyValueStore& s) { s.SetInt("Gold", 120); },
         [](const PlayerStats& p) { return p.gold == std::vector<int32_t>{0, 0, 0, 0}; }, "holds an integer"},
        // A broken group reads as 0; the groups around it still load.
        {"Gold", [](KeyValueStore& s) { s.SetString("Gold", "000120-00005 00003000004"); },
         [](const PlayerStats& p) { return p.gold == std::vector<int32_t>{120, 0, 0, 4}; }, "not six digits"},
        {"LastTreasureGeneration", [](KeyValueStore& s) { s.SetInt("LastTreasureGeneration", 5); },
         [&](const PlayerStats& p) { return p.lastTreasureGeneration == keep; }, "holds an integer"},
        {"LastTreasureGeneration", [](KeyValueStore& s) { s.SetString("LastTreasureGeneration", "12abc"); },
         [&](const PlayerStats& p) { return p.lastTreasureGeneration == keep; }, "not a date-time"},
        {"NextShopRefresh", [](KeyValueStore& s) { s.SetString("NextShopRefresh", "99999999999999999999999"); },
         [&](const PlayerStats& p) { return p.nextShopRefresh == keep; }, "not a date-time"},
        // A hero outside 1..4 selects hero 1.
        {"Character", [](KeyValueStore& s) { s.SetInt("Character", 0); },
         [](const PlayerStats& p) { return p.selectedChar == 1; }, "not a hero 1..4"},
        {"Character", [](KeyValueStore& s) { s.SetInt("Character", -1); },
         [](const PlayerStats& p) { return p.selectedChar == 1; }, "not a hero 1..4"},
        {"Character", [](KeyValueStore& s) { s.SetInt("Character", 5); },
         [](const PlayerStats& p) { return p.selectedChar == 1; }, "not a hero 1..4"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.key);
        Globals::Reset();
        // Set after Reset, which would otherwise overwrite the two dates, and before the load,
        // which is expected to leave them alone.
        ps().lastTreasureGeneration = keep;
        ps().nextShopRefresh = keep;
        kv().DeleteAll();
        log_.clear();
        c.store(kv());
        LoadSave::LoadAll();
        EXPECT_TRUE(c.holdsDefault(ps()));
        EXPECT_TRUE(Warned(c.key)) << "no warning naming the key";
        EXPECT_TRUE(Warned(c.warning));
    }
}

// A whole number past its field's range (from a damaged store or an older build) reads as the
// nearest value in range, and the log names the key.
TEST_F(LoadSaveTest, StoredNumbersOutsideTheirRangeReadAsTheNearestValidOne) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // A whole number of the right kind but outside the field's range, with the value it should be
    // pulled to.
    struct Case {
        const char* key;
        int32_t stored;
        std::function<int32_t(const PlayerStats&)> loaded;
        int32_t expected;
    };
    // The lower bound is 1 for levels and 0 for the other fields. An unlock entry is limited at
    // both ends: 7 becomes 1 and -1 becomes 0.
    const std::vector<Case> cases = {
        {"LocationsFinished0", -1, [](const PlayerStats& p) { return p.finishedDungeon[0]; }, 0},
        {"LocationsFinished3", kMin, [](const PlayerStats& p) { return p.finishedDungeon[3]; }, 0},
        {"Level1", 0, [](const PlayerStats& p) { return p.level[0]; }, 1},
        {"Level4", -7, [](const PlayerStats& p) { return p.level[3]; }, 1},
        {"EXP2", -3, [](const PlayerStats& p) { return p.exp[1]; }, 0},
        {"HP3", -100, [](const PlayerStats& p) { return p.HP[2]; }, 0},
        {"STR1", kMin, [](const PlayerStats& p) { return p.strength[0]; }, 0},
        {"INI2", -1, [](const PlayerStats& p) { return p.initiative[1]; }, 0},
        {"UnlockedCharacter3", 7, [](const PlayerStats& p) { return p.unlockedCharacter[2]; }, 1},
        {"UnlockedCharacter4", -1, [](const PlayerStats& p) { return p.unlockedCharacter[3]; }, 0},
        {"TotalMonstersKilled", -1, [](const PlayerStats& p) { return p.totalMonstersKilled; }, 0},
        {"TotalGoldSpent", kMin, [](const PlayerStats& p) { return p.totalGoldSpent; }, 0},
        {"QuestGoldCollected", -9, [](const PlayerStats& p) { return p.questGoldCollected; }, 0},
        {"QuestRevivedTimes", -1, [](const PlayerStats& p) { return p.questRevivedTimes; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Globals::Reset();
        kv().DeleteAll();
        log_.clear();
        kv().SetInt(c.key, c.stored);
        LoadSave::LoadAll();
        EXPECT_EQ(c.loaded(ps()), c.expected);
        // The key, the stored value and the replacement must appear in the log. For "Level4"
        // stored as -7 the fragments looked for are "\"Level4\" is -7" and "read as 1".
        EXPECT_TRUE(Warned(std::string("\"") + c.key + "\" is " + std::to_string(c.stored))) << "no line names it";
        EXPECT_TRUE(Warned("read as " + std::to_string(c.expected)));
    }
    // In range, nothing is said: the largest counter is a counter.
    Globals::Reset();
    kv().DeleteAll();
    log_.clear();
    kv().SetInt("TotalDamageDealt", std::numeric_limits<int32_t>::max());
    kv().SetInt("LocationsFinished0", 0);
    LoadSave::LoadAll();
    EXPECT_EQ(ps().totalDamageDealt, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(Problems());

    // Artefact levels past the highest and hint states past "seen", read by their owners.
    Globals::Reset();
    kv().DeleteAll();
    log_.clear();
    // Three-digit groups give 51, 255 and 7. The first two are cut to the highest artefact level
    // and 7 is kept. In the same way "002001000" gives 2, 1 and 0, and the 2 is cut to 1.
    kv().SetString("Artefacts", "051255007");
    kv().SetString("TutorialStates", "002001000");
    // LoadAll does not read these two keys, so each is loaded by itself with the number of entries
    // wanted. The log counts entries from 1, which is why 255 is reported as entry 2.
    LoadSave::LoadField(korvun::PlayerRecord::Of(&PlayerStats::artefacts), 3);
    LoadSave::LoadField(korvun::PlayerRecord::Of(&PlayerStats::TutorialStates), 3);
    EXPECT_EQ(ps().artefacts, (std::vector<uint8_t>{Globals::maxArtefactLevel, Globals::maxArtefactLevel, 7}));
    EXPECT_EQ(ps().TutorialStates, (std::vector<uint8_t>{1, 1, 0}));
    EXPECT_TRUE(Warned("\"Artefacts\" entry 2 is 255"));
    EXPECT_TRUE(Warned("\"TutorialStates\" entry 1 is 2, outside 0..1; read as 1"));

    // The shop's stock, read by the shop at the length it gives the arrays.
    Globals::Reset();
    kv().DeleteAll();
    log_.clear();
    kv().SetInt("ShopMaterialsQuantities1", -4);
    kv().SetInt("ShopMaterialsTypes2", -1);
    kv().SetInt("ShopSaleAmount", 250);
    // LoadShopOffer reads as many slots as the arrays already have, so they are sized first. Slot
    // keys count from 1: "ShopMaterialsTypes2" lands at index 1.
    ps().shopMaterialsTypes.assign(2, 0);
    ps().shopMaterialsQuantities.assign(2, 0);
    LoadSave::LoadShopOffer();
    EXPECT_EQ(ps().shopMaterialsQuantities[0], 0);
    EXPECT_EQ(ps().shopMaterialsTypes[1], 0);
    EXPECT_EQ(ps().shopSaleAmount, 100);
    EXPECT_TRUE(Warned("\"ShopSaleAmount\" is 250, outside 0..100; read as 100"));
}

// Uses the warnings as a trace of the reading order. A key added to LoadAll, or moved within it,
// has to be added or moved here as well.
TEST_F(LoadSaveTest, LoadAllReadsTheKeysInTheDocumentedOrder) {
    std::vector<std::string> expected = {"Gold", "DoubleGold", "Reviewed", "WatchedAdInShop", "WatchedAdInGame"};
    for (int n = 1; n <= 4; ++n)
        for (const char* k : {"EXP", "Level", "HP", "STR", "INI", "UnlockedCharacter"})
            expected.push_back(k + std::to_string(n));
    for (int i = 0; i <= 4; ++i) expected.push_back("LocationsFinished" + std::to_string(i));
    for (const char* k : {"Character", "Sounds", "Music", "LegalNoticeShown", "TotalMonstersKilled", "TotalHPHealed",
                          "TotalGoldCollected", "TotalGoldSpent", "TotalRecourcesCollected", "TotalRecourcesSpent",
                          "TotalDamageDealt", "TotalRevived", "TotalUpgradesPerformed", "LastTreasureGeneration",
                          "NextShopRefresh", "QuestMonstersKilled", "QuestHPHealed", "QuestGoldCollected",
                          "QuestGoldSpent", "QuestResourcesCollected", "QuestResourcesSpent", "QuestDamageDealt",
                          "QuestUpgradedTimes", "QuestRevivedTimes"})
        expected.emplace_back(k);

    // Every key of the wrong kind: the warnings then name the keys in reading order.
    for (const std::string& k : expected) {
        // These three keys normally hold text and the others integers. Storing the opposite kind
        // makes each one produce a warning.
        const bool text = k == "Gold" || k == "LastTreasureGeneration" || k == "NextShopRefresh";
        if (text)
            kv().SetInt(k, 1);
        else
            kv().SetString(k, "1");
    }
    log_.clear();
    LoadSave::LoadAll();
    std::vector<std::string> read;
    // The key is the text between the first pair of quotes. If a line has no quote, open + 1 wraps
    // round to 0, the second search fails as well, and the check below drops the line.
    for (const std::string& line : log_) {
        if (line.rfind("warning:", 0) != 0) continue;
        const size_t open = line.find('"');
        const size_t close = line.find('"', open + 1);
        if (open != std::string::npos && close != std::string::npos)
            read.push_back(line.substr(open + 1, close - open - 1));
    }
    // Comparing whole lists also catches a key that is read twice, left out or not expected.
    EXPECT_EQ(read, expected);
}

// --- indexed text ---------------------------------------------------------------------------------

struct IndexedLoad {
    // The highest index is also the length of the resulting array, and the callback tells which
    // indices, counted from 1, exist in the catalogue.
    const char* name;
    std::string text;
    int32_t highest;
    std::function<bool(int32_t)> exists;
    std::vector<int32_t> expected;
};

// Thirteen characters give "000007", "000008" and a leftover "1" that is ignored. When index 2
// does not exist its group is still passed over, so "000001000002000003" loads as 1, 0, 3 and the
// third value does not slide into the gap.
TEST_F(LoadSaveTest, IndexedTextLoadsSixCharacterGroups) {
    const auto all = [](int32_t) { return true; };
    const std::vector<IndexedLoad> cases = {
        {"two groups for four entries", "000120000005", 4, all, {120, 5, 0, 0}},
        {"13 characters give two entries", "0000070000081", 4, all, {7, 8, 0, 0}},
        {"missing catalogue entry stays 0", "000001000002000003", 3, [](int32_t i) { return i != 2; }, {1, 0, 3}},
        {"text longer than the catalogue", "000001000002999999", 2, all, {1, 2}},
        {"empty text", "", 3, all, {0, 0, 0}},
        {"largest group", "999999", 1, all, {999999}},
    };
    for (const IndexedLoad& c : cases) {
        SCOPED_TRACE(c.name);
        kv().SetString("Gems", c.text);
        // Ten entries of 42 are longer than any expected result, so a loader that failed to shrink
        // or clear the array would be noticed.
        std::vector<int32_t> array(10, 42);  // replaced, not merged
        LoadSave::LoadIndexedArray(c.highest, c.exists, array, "Gems");
        EXPECT_EQ(array, c.expected);
    }
}

// The text covers two of the four characters; the remaining two get 0, and the array still has
// four entries.
TEST_F(LoadSaveTest, GoldTextFromTheStoreLoadsPerCharacter) {
    kv().SetString("Gold", "000120000005");  // as the driver's store-set-string writes it
    LoadSave::LoadAll();
    EXPECT_EQ(ps().gold, (std::vector<int32_t>{120, 5, 0, 0}));
}

TEST_F(LoadSaveTest, ExistenceCallbackIsAskedForEveryIndex) {
    kv().SetString("Materials", "000001");
    std::vector<int32_t> asked;
    std::vector<int32_t> array;
    // The text holds a single group, yet the callback runs for all five indices in rising order.
    // The comma expression records the index and then answers true.
    LoadSave::LoadIndexedArray(
        5, [&](int32_t i) { return asked.push_back(i), true; }, array, "Materials");
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(array, (std::vector<int32_t>{1, 0, 0, 0, 0}));
}

// An array to save and the exact text it should become. The text length follows the highest index,
// six characters for each, and not the array's length.
struct IndexedSave {
    const char* name;
    std::vector<int32_t> array;
    int32_t highest;
    std::string text;
    bool clamps;
};

TEST_F(LoadSaveTest, IndexedTextSavesClampedFixedWidthGroups) {
    const std::vector<IndexedSave> cases = {
        {"one group per index", {120, 5, 0, 0}, 4, "000120000005000000000000", false},
        {"indices beyond the array are zero", {1}, 3, "000001000000000000", false},
        {"entries beyond the highest index are dropped", {1, 2, 3}, 2, "000001000002", false},
        {"out-of-range values are clamped", {1234567, -5, 999999, 7}, 4, "999999000000999999000007", true},
        {"int extremes", {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}, 2,
         "999999000000", true},
    };
    for (const IndexedSave& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // Of 1234567, -5, 999999 and 7, the first two are changed, to 999999 and 000000. The bound
        // itself passes unchanged, and the warning appears just when a value had to be altered.
        LoadSave::SaveIndexedArray(c.highest, c.array, "EquipmentLevels", false);
        EXPECT_EQ(kv().GetString("EquipmentLevels"), c.text);
        EXPECT_EQ(Warned("outside 0..999999"), c.clamps);
    }
    // After clamping, the groups behind a large value still load where they were.
    std::vector<int32_t> loaded;
    // Written at its full seven digits, 5000000 would push the following groups one character
    // along, and the text would read back as 500000, 1, 200003. Clamping keeps each group at its
    // own offset.
    LoadSave::SaveIndexedArray(3, {5000000, 12, 34}, "EquipmentLevels", true);
    LoadSave::LoadIndexedArray(3, LoadSave::ExistGoldDelegate, loaded, "EquipmentLevels");
    EXPECT_EQ(loaded, (std::vector<int32_t>{999999, 12, 34}));
}

// --- byte text --------------------------------------------------------------------------------------

struct BytesLoad {
    const char* name;
    std::string text;
    int32_t count;
    std::vector<uint8_t> expected;
    bool warns;
};

// "00501" holds one whole group, and the incomplete "01" reads as 0 without a warning. "0a1002+03"
// splits into "0a1", "002" and "+03", so a letter or a sign spoils its own group and the middle
// one still gives 2.
TEST_F(LoadSaveTest, ByteTextLoadsThreeCharacterGroups) {
    const std::vector<BytesLoad> cases = {
        {"full text", "005010255", 3, {5, 10, 255}, false},
        {"partial group reads 000", "00501", 3, {5, 0, 0}, false},
        {"longer text than entries", "001002003004", 2, {1, 2}, false},
        {"absent", "", 2, {0, 0}, false},
        {"above a byte", "256007", 2, {0, 7}, true},
        {"not digits", "0a1002+03", 3, {0, 2, 0}, true},
    };
    for (const BytesLoad& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // In this table an empty text stands for a missing key, so the key is deleted; otherwise
        // the text of the previous case would still be there.
        if (c.text.empty())
            kv().DeleteKey("Artefacts");
        else
            kv().SetString("Artefacts", c.text);
        EXPECT_EQ(LoadSave::LoadBytesArray(c.count, "Artefacts"), c.expected);
        EXPECT_EQ(Warned("Artefacts"), c.warns);
    }
}

// The value offered for an entry that holds 5, and whether it should replace it.
struct OneByteSave {
    uint8_t value;
    bool onlyHigher;
    bool writes;
};

// With only-higher set, an equal 5 and a lower 3 are refused and 6 is taken; without it, the lower
// 3 is written as well.
TEST_F(LoadSaveTest, OneEntryByteSaveHonoursOnlyHigher) {
    const std::vector<OneByteSave> cases = {
        {5, true, false}, {3, true, false}, {6, true, true}, {3, false, true}, {255, true, true}};
    for (const OneByteSave& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << int{c.value} << (c.onlyHigher ? " only-higher" : ""));
        std::vector<uint8_t> artefacts = {1, 5, 0};
        kv().SetString("Artefacts", "001005000");
        kv().SetInt("Unrelated", 1);  // a pending write shows whether a flush happened
        // Entry numbers count from 1, so entry 2 is artefacts[1]. The array in memory and the
        // stored text must change together or not at all.
        LoadSave::SaveBytesArray(artefacts, "Artefacts", 2, c.value, true, c.onlyHigher);
        kv().CommitRequested();  // the frame ends
        const uint8_t now = c.writes ? c.value : 5;
        EXPECT_EQ(artefacts, (std::vector<uint8_t>{1, now, 0}));
        EXPECT_EQ(LoadSave::LoadBytesArray(3, "Artefacts"), (std::vector<uint8_t>{1, now, 0}));
        // A refused value requests no flush even though saving was asked for, so the unrelated
        // write is still pending after the frame ends.
        EXPECT_EQ(kv().PendingCount() == 0, c.writes) << "flushed only when written";
    }
}

TEST_F(LoadSaveTest, ByteSavesWriteWholeArrays) {
    LoadSave::SaveBytesArray({0, 1, 255, 12}, "TutorialStates");
    EXPECT_EQ(kv().GetString("TutorialStates"), "000001255012");

    // Entry 12 is the last valid one. The rest of the array is written along with it, giving
    // eleven groups of "000" followed by "001".
    std::vector<uint8_t> tutorial(12, 0);
    LoadSave::SaveBytesArray(tutorial, "TutorialStates", 12, 1, false, true);
    EXPECT_EQ(kv().GetString("TutorialStates"), "000000000000000000000000000000000001");

    log_.clear();
    // One past the end: the call logs a warning and does not grow the array, although only-higher
    // is off and saving is on.
    LoadSave::SaveBytesArray(tutorial, "TutorialStates", 13, 1, true, false);  // no such entry
    EXPECT_TRUE(Warned("no entry 13"));
    EXPECT_EQ(tutorial.size(), 12u);
}

struct EquipCase {
    korvun::Equipment::EquipmentType type;
    const char* key;
    std::vector<uint8_t> PlayerStats::*field;
};

// Saving a slot writes the text for all four characters from the record, so the caller has to
// update the record before calling. Here the third group changes from 064 to 099 and its
// neighbours keep their values.
TEST_F(LoadSaveTest, EquippingRewritesAllFourEntriesOfTheSlotKey) {
    using T = korvun::Equipment::EquipmentType;
    const std::vector<EquipCase> cases = {
        {T::weapon, "EquippedWeapon", &PlayerStats::equippedWeapon},
        {T::armor, "EquippedArmor", &PlayerStats::equippedArmor},
        {T::shield, "EquippedShield", &PlayerStats::equippedShield},
        {T::helmet, "EquippedHelmet", &PlayerStats::equippedHelmet},
    };
    for (const EquipCase& c : cases) {
        SCOPED_TRACE(c.key);
        ps().*(c.field) = {17, 41, 64, 85};
        kv().SetString(c.key, "017041064085");
        (ps().*(c.field))[2] = 99;  // the caller sets the entry, then saves
        // The flush argument is false, and the pending count below must still drop to 0: equipment
        // saves request a flush regardless.
        LoadSave::SaveEquippedItems(ItemOfType(c.type), 3, false);
        kv().CommitRequested();  // the frame ends
        EXPECT_EQ(kv().GetString(c.key), "017041099085");
        EXPECT_EQ(kv().PendingCount(), 0u) << "equipping always flushes";
    }
    const std::vector<std::string> before = kv().Keys();
    LoadSave::SaveEquippedItems(ItemOfType(T::boots), 1, true);
    LoadSave::SaveEquippedItems(ItemOfType(T::pants), 1, true);
    EXPECT_EQ(kv().Keys(), before) << "kinds without a slot write nothing";
}

// --- date-times -------------------------------------------------------------------------------------

struct ZoneCase {
    const char* saveZone;
    const char* loadZone;
    int year, month, day, hour, minute;                 // local time where saved
    int loadedDay, loadedHour, loadedMinute;            // the same instant where loaded
};

TEST_F(LoadSaveTest, DateTimesDenoteTheSameInstantInAnotherZone) {
    KORVUN_SKIP_UNLESS_TZ_WORKS();
    // Present for its destructor, which brings back the original zone after the loop. The loop
    // itself changes zones through Set.
    ScopedZone restore("UTC");
    // Noon in Berlin in January is 11:00 UTC and so 06:00 in New York. 00:30 on 1 July is 22:30
    // UTC the day before, so 18:30 on 30 June. 23:30 in New York on 10 March, already summer time
    // there, is 03:30 UTC and 04:30 in Berlin, where winter time still holds.
    const std::vector<ZoneCase> cases = {
        {"Europe/Berlin", "America/New_York", 2024, 1, 15, 12, 0, 15, 6, 0},
        {"Europe/Berlin", "America/New_York", 2024, 7, 1, 0, 30, 30, 18, 30},
        {"America/New_York", "Europe/Berlin", 2024, 3, 10, 23, 30, 11, 4, 30},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saveZone << " -> " << c.loadZone << " on " << c.month << "/" << c.day);
        ScopedZone::Set(c.saveZone);
        const DateTime now = DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, 0, DateTimeKind::Local);
        // SaveLastTreasureGeneration stamps the record with the clock's current time, so the clock
        // is fixed first. SaveLastShopRefresh instead writes what the field already holds, which
        // is why that field is set by hand.
        eng::Clock::Set(now);
        LoadSave::SaveLastTreasureGeneration(true);
        EXPECT_EQ(ps().lastTreasureGeneration, now);
        ps().nextShopRefresh = now.AddSeconds(3 * 3600);
        LoadSave::SaveLastShopRefresh(true);
        // Worked out while the saving zone is still active. After the switch below, the same local
        // time would convert to a different instant.
        const DateTime savedUtc = now.ToUtc();
        // Local kind in the top bits makes the stored decimal negative.
        EXPECT_EQ(kv().GetString("LastTreasureGeneration").front(), '-');

        ScopedZone::Set(c.loadZone);
        Reopen();
        LoadSave::LoadAll();
        const DateTime& loaded = ps().lastTreasureGeneration;
        EXPECT_EQ(loaded.Kind(), DateTimeKind::Local);
        EXPECT_EQ(loaded.ToUtc(), savedUtc);
        EXPECT_EQ(loaded.Day(), c.loadedDay);
        EXPECT_EQ(loaded.Hour(), c.loadedHour);
        EXPECT_EQ(loaded.Minute(), c.loadedMinute);
        EXPECT_EQ(ps().nextShopRefresh.ToUtc(), savedUtc.AddSeconds(3 * 3600));
    }
}

TEST_F(LoadSaveTest, EmptyDateTextKeepsTheField) {
    // Any date but MinValue would do: a load that cleared the field would then be noticed. The
    // other date has nothing stored and stays at MinValue.
    const DateTime keep = DateTime::FromCivil(2023, 2, 3, 4, 5, 6, DateTimeKind::Local);
    ps().nextShopRefresh = keep;
    kv().SetString("NextShopRefresh", "");
    LoadSave::LoadAll();
    EXPECT_EQ(ps().nextShopRefresh, keep);
    EXPECT_EQ(ps().lastTreasureGeneration, DateTime::MinValue());
    EXPECT_FALSE(Problems());
}

// --- the local quest record ------------------------------------------------------------------------

void ExpectSameQuest(const LocalQuest& a, const LocalQuest& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a._active, b._active);
    EXPECT_EQ(a._expires.ToUtc(), b._expires.ToUtc());
    EXPECT_EQ(a._monsterToKillIndex, b._monsterToKillIndex);
    EXPECT_EQ(a._treasureToCollectIndex, b._treasureToCollectIndex);
    EXPECT_EQ(a._amount, b._amount);
    EXPECT_EQ(a._completed, b._completed);
    EXPECT_EQ(a._rewardIndex, b._rewardIndex);
    EXPECT_EQ(a._rewardAmount, b._rewardAmount);
}

TEST_F(LoadSaveTest, LocalQuestRoundTripsThroughTheStoreFile) {
    // Fixes the zone for the whole test, including the reload, because the expiry below falls in
    // an hour that occurs twice in this zone.
    ScopedZone zone("Europe/Berlin");
    LocalQuest kill;
    kill.type = LocalQuestType::kill;
    kill._active = true;
    kill._expires = DateTime::FromCivil(2024, 10, 27, 2, 30, 0, DateTimeKind::Local);  // the hour that repeats
    kill._monsterToKillIndex = 14;
    kill._amount = 12;
    kill._completed = 3;
    kill._rewardIndex = 20;
    kill._rewardAmount = 480;
    // Quest numbers are stored as they are: both ends of the 32-bit range and a reward of -1 must
    // come back unchanged, with none of the clamping that the player's own fields get.
    LocalQuest collect;
    collect.type = LocalQuestType::collect;
    collect._treasureToCollectIndex = 0;
    collect._amount = std::numeric_limits<int32_t>::max();
    collect._completed = std::numeric_limits<int32_t>::min();
    collect._rewardAmount = -1;
    const std::vector<LocalQuest> quests = {LocalQuest{}, kill, collect};

    // Slots count from 1, so the quest at index 0 goes to "LocalQuest1". The first is a default
    // quest, which shows that an inactive one is stored too and is not the same as an empty slot.
    for (size_t i = 0; i < quests.size(); ++i) LoadSave::SaveLocalQuest(quests[i], static_cast<int32_t>(i + 1));
    kv().CommitRequested();  // the frame ends
    EXPECT_EQ(kv().PendingCount(), 0u) << "quests always flush";
    EXPECT_TRUE(eng::Base64::Decode(kv().GetString("LocalQuest2")).has_value());

    Reopen();
    for (size_t i = 0; i < quests.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const std::optional<LocalQuest> loaded = LoadSave::LoadLocalQuest(static_cast<int32_t>(i + 1));
        ASSERT_TRUE(loaded.has_value());
        ExpectSameQuest(*loaded, quests[i]);
    }
    // A slot never written gives no quest and no warning. That differs from an undecodable slot,
    // which also gives none but is reported.
    EXPECT_FALSE(LoadSave::LoadLocalQuest(4).has_value()) << "an empty slot";
    EXPECT_FALSE(Problems());
}

// A complete, valid set of members in stored form, with the date as an integer. The faulty cases
// start from it and change one thing, so each failure has a single cause.
json GoodQuestFields() {
    return {{"type", 1},          {"_active", true},  {"_expires", -8585000000000000000LL},
            {"_monsterToKillIndex", -1}, {"_treasureToCollectIndex", 2}, {"_amount", 9},
            {"_completed", 1},    {"_rewardIndex", 4}, {"_rewardAmount", 90}};
}
json QuestWith(const char* field, const json& value) {
    json f = GoodQuestFields();
    // A discarded value is the signal to remove the member. Null could not serve, since it is a
    // real JSON value that could be stored.
    if (value.is_discarded())
        f.erase(field);
    else
        f[field] = value;
    return f;
}
std::string Base64Of(std::vector<uint8_t> bytes) { return eng::Base64::Encode(bytes); }

struct BadQuest {
    const char* name;
    std::function<void(KeyValueStore&)> store;
};

TEST_F(LoadSaveTest, UndecodableLocalQuestLoadsAsNone) {
    const json discarded = json(json::value_t::discarded);
    // Both helpers return a writer that runs later, in the loop, so the text is captured by value.
    auto text = [](std::string t) { return [t](KeyValueStore& s) { s.SetString("LocalQuest1", t); }; };
    auto record = [&](const char* cls, const json& fields) {
        return text(eng::RecordSerialiser::ToText(cls, fields));
    };
    // 0x81 opens a CBOR array of one element, and the final 0x00 is the number 0 inside the
    // innermost array. The data is therefore complete, and its depth is what must be refused; a
    // decoder that recursed without a limit could exhaust the stack.
    std::vector<uint8_t> deep(20000, 0x81);  // arrays of one, nested 20000 deep
    deep.push_back(0x00);
    std::vector<uint8_t> truncated = eng::RecordSerialiser::ToBytes("LocalQuest", GoodQuestFields());
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> trailing = eng::RecordSerialiser::ToBytes("LocalQuest", GoodQuestFields());
    // An entire valid record followed by one more item. The decoder has to use up the whole input,
    // so a good beginning is not enough.
    trailing.push_back(0x00);

    // An amount of 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits. The bytes
    // 0x9B and 0x7B announce an array and a string with an eight-byte length, here 2 to the power
    // 63 less 1, so a decoder must not reserve memory on the strength of the declared length.
    const std::vector<BadQuest> cases = {
        {"stored as an integer", [](KeyValueStore& s) { s.SetInt("LocalQuest1", 5); }},
        {"not Base64", text("not base64!!")},
        {"Base64 of no record", text("AAECAwQF")},
        {"Base64 of JSON text", text(eng::Base64::Encode(Bytes(GoodQuestFields().dump())))},
        {"another record class", record("Treasure", GoodQuestFields())},
        {"a member missing", record("LocalQuest", QuestWith("_amount", discarded))},
        {"type out of range", record("LocalQuest", QuestWith("type", 2))},
        {"flag stored as a number", record("LocalQuest", QuestWith("_active", 1))},
        {"count beyond 32 bits", record("LocalQuest", QuestWith("_amount", 4294967296LL))},
        {"date as text", record("LocalQuest", QuestWith("_expires", "2024-01-01"))},
        {"fields not a map", text(Base64Of(json::to_cbor(json{{"class", "LocalQuest"}, {"fields", {1, 2}}})))},
        {"truncated bytes", text(Base64Of(truncated))},
        {"trailing bytes", text(Base64Of(trailing))},
        {"nested too deeply", text(Base64Of(deep))},
        {"absurd declared array length", text(Base64Of({0x9B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))},
        {"absurd declared string length", text(Base64Of({0x7B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))},
        {"over the size limit", text(std::string(200000, 'A'))},
    };
    for (const BadQuest& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        c.store(kv());
        EXPECT_FALSE(LoadSave::LoadLocalQuest(1).has_value());
        // Every fault has to name the slot in a warning, so a lost quest can be told from one that
        // never existed.
        EXPECT_TRUE(Warned("LocalQuest1"));
    }
    // The well-formed record of the same shape decodes, so the failures above are the defects.
    record("LocalQuest", GoodQuestFields())(kv());
    const std::optional<LocalQuest> good = LoadSave::LoadLocalQuest(1);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->type, LocalQuestType::collect);
    EXPECT_EQ(good->_rewardAmount, 90);
}

// --- saves, keys and flushing ----------------------------------------------------------------------

PlayerStats SampleRecord() {
    // Neighbouring fields get different numbers, so two keys swapped in the save or the load would
    // be seen. The 999999 is the largest gold value that a six-digit group can hold.
    PlayerStats p;
    p.selectedChar = 2;
    p.gold = {120, 5, 999999, 0};
    p.exp = {1, 2, 3, 4};
    p.level = {5, 6, 7, 8};
    p.HP = {50, 41, 36, 31};
    p.strength = {4, 5, 6, 7};
    p.initiative = {2, 3, 4, 5};
    p.unlockedCharacter = {1, 1, 0, 1};
    p.finishedDungeon = {3, 2, 0, 1, 0};
    p.sounds = false;
    p.music = true;
    p.doubleGold = true;
    p.reviewed = true;
    p.watchedAdInShop = true;
    p.watchedAdInGame = false;
    p.LegalNoticeShown = true;
    p.lastTreasureGeneration = DateTime::FromCivil(2024, 2, 29, 23, 59, 59, DateTimeKind::Local);
    p.nextShopRefresh = DateTime::FromCivil(2024, 3, 1, 2, 0, 0, DateTimeKind::Local);
    // The counters are numbered from 100 in list order, which gives 100 to 117 over eighteen
    // fields. Changing the order changes the numbers checked after the reload.
    int32_t v = 100;
    for (int32_t* f : {&p.totalMonstersKilled, &p.totalHPHealed, &p.totalGoldCollected, &p.totalGoldSpent,
                       &p.totalRecourcesCollected, &p.totalRecourcesSpent, &p.totalDamageDealt, &p.totalRevived,
                       &p.totalUpgradesPerformed, &p.questMonstersKilled, &p.questHPHealed, &p.questGoldCollected,
                       &p.questGoldSpent, &p.questResourcesCollected, &p.questResourcesSpent, &p.questDamageDealt,
                       &p.questUpgradedTimes, &p.questRevivedTimes})
        *f = v++;
    p.shopMaterialsTypes = {3, 7, 11};
    p.shopMaterialsQuantities = {10, 20, 30};
    p.shopSlotInSale = 2;
    p.shopSaleAmount = 25;
    return p;
}

// Calls the savers without asking for a flush and leaves that to SaveAll at the end. The treasure
// date is left out because its saver replaces the field with the current time; a test that needs
// it calls it separately.
void SaveEverything() {
    LoadSave::SaveGold(false);
    for (int32_t n = 1; n <= 4; ++n) {
        LoadSave::SaveExp(n, false);
        LoadSave::SaveLevel(n, false);
        LoadSave::SaveHP(n, false);
        LoadSave::SaveStrength(n, false);
        LoadSave::SaveInitiative(n, false);
        LoadSave::SaveUnlockedCharacter(n, false);
    }
    LoadSave::SaveSelectedCharacter();
    LoadSave::SaveFinishedDungeon(false);
    LoadSave::SaveOptions(false);
    LoadSave::SaveLegalNotice(false);
    LoadSave::SaveDoubleGold(false);
    LoadSave::SaveReviewed(false);
    LoadSave::SaveWatchedAdInShop(false);
    LoadSave::SaveWatchedAdInGame(false);
    LoadSave::SaveStatistics(false);
    LoadSave::SaveQuests(false);
    LoadSave::SaveLastShopRefresh(false);
    LoadSave::SaveShopOffer(false);
    LoadSave::SaveAll();
}

TEST_F(LoadSaveTest, EverySavedFieldLoadsBackUnderItsKey) {
    const PlayerStats saved = SampleRecord();
    ps() = saved;
    // The clock is set to the sample's own date, so the stamp written by
    // SaveLastTreasureGeneration equals the value compared at the end.
    eng::Clock::Set(saved.lastTreasureGeneration);
    SaveEverything();
    LoadSave::SaveLastTreasureGeneration(true);

    std::set<std::string> expectedKeys = {"Gold", "DoubleGold", "Reviewed", "WatchedAdInShop", "WatchedAdInGame",
                                          "Character", "Sounds", "Music", "LegalNoticeShown",
                                          "LastTreasureGeneration", "NextShopRefresh", "ShopSlotInSale",
                                          "ShopSaleAmount"};
    for (int n = 1; n <= 4; ++n)
        for (const char* k : {"EXP", "Level", "HP", "STR", "INI", "UnlockedCharacter"})
            expectedKeys.insert(k + std::to_string(n));
    for (int i = 0; i <= 4; ++i) expectedKeys.insert("LocationsFinished" + std::to_string(i));
    for (int k = 1; k <= 3; ++k) {
        expectedKeys.insert("ShopMaterialsTypes" + std::to_string(k));
        expectedKeys.insert("ShopMaterialsQuantities" + std::to_string(k));
    }
    for (const char* k : {"TotalMonstersKilled", "TotalHPHealed", "TotalGoldCollected", "TotalGoldSpent",
                          "TotalRecourcesCollected", "TotalRecourcesSpent", "TotalDamageDealt", "TotalRevived",
                          "TotalUpgradesPerformed", "QuestMonstersKilled", "QuestHPHealed", "QuestGoldCollected",
                          "QuestGoldSpent", "QuestResourcesCollected", "QuestResourcesSpent", "QuestDamageDealt",
                          "QuestUpgradedTimes", "QuestRevivedTimes"})
        expectedKeys.insert(k);
    const std::vector<std::string> keys = kv().Keys();
    // Comparing whole sets also fails on a key that nobody listed, so a new saved field has to be
    // added here.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expectedKeys);
    EXPECT_EQ(kv().GetString("Gold"), "000120000005999999000000");
    // The same character has different numbers in different keys: finished dungeons count from 0
    // and the hero values from 1.
    EXPECT_EQ(kv().GetInt("LocationsFinished0"), 3) << "character 1";
    EXPECT_EQ(kv().GetInt("EXP1"), 1) << "character 1 too";

    Reopen();
    LoadSave::LoadAll();
    // LoadAll leaves the shop offer alone. The arrays are sized for three slots, and the -1
    // filling would remain visible if a slot were not read.
    ps().shopMaterialsTypes.assign(3, -1);
    ps().shopMaterialsQuantities.assign(3, -1);
    LoadSave::LoadShopOffer();
    const PlayerStats& p = ps();
    EXPECT_EQ(p.selectedChar, saved.selectedChar);
    EXPECT_EQ(p.gold, saved.gold);
    EXPECT_EQ(p.exp, saved.exp);
    EXPECT_EQ(p.level, saved.level);
    EXPECT_EQ(p.HP, saved.HP);
    EXPECT_EQ(p.strength, saved.strength);
    EXPECT_EQ(p.initiative, saved.initiative);
    EXPECT_EQ(p.unlockedCharacter, saved.unlockedCharacter);
    EXPECT_EQ(p.finishedDungeon, saved.finishedDungeon);
    EXPECT_EQ(std::vector<bool>({p.sounds, p.music, p.doubleGold, p.reviewed, p.watchedAdInShop,
                                 p.watchedAdInGame, p.LegalNoticeShown}),
              std::vector<bool>({saved.sounds, saved.music, saved.doubleGold, saved.reviewed, saved.watchedAdInShop,
                                 saved.watchedAdInGame, saved.LegalNoticeShown}));
    EXPECT_EQ(p.lastTreasureGeneration, saved.lastTreasureGeneration);
    EXPECT_EQ(p.nextShopRefresh, saved.nextShopRefresh);
    // Checks the first and last counter of each group: the totals run from 100 to 108 and the
    // quest counters from 109 to 117.
    EXPECT_EQ(p.totalMonstersKilled, 100);
    EXPECT_EQ(p.totalUpgradesPerformed, 108);
    EXPECT_EQ(p.questMonstersKilled, 109);
    EXPECT_EQ(p.questRevivedTimes, 117);
    EXPECT_EQ(p.shopMaterialsTypes, saved.shopMaterialsTypes);
    EXPECT_EQ(p.shopMaterialsQuantities, saved.shopMaterialsQuantities);
    EXPECT_EQ(p.shopSlotInSale, 2);
    EXPECT_EQ(p.shopSaleAmount, 25);
}

// One save call and its flush behaviour. Calls that take no flush argument ignore the one passed
// in.
struct FlushRule {
    const char* name;
    std::function<void(bool)> save;
    bool alwaysFlushes;
};

TEST_F(LoadSaveTest, SavesFlushAsDocumented) {
    ps() = SampleRecord();
    std::vector<uint8_t> bytes(4, 0);
    // Raised before each one-entry save. That save uses only-higher, so repeating a value would
    // write nothing and request no flush; the two rounds offer 1 and then 2.
    uint8_t next = 0;
    const std::vector<FlushRule> rules = {
        {"SaveGold", [](bool w) { LoadSave::SaveGold(w); }, true},
        {"SaveAll", [](bool) { LoadSave::SaveAll(); }, true},
        {"SaveBytesArray whole", [&](bool) { LoadSave::SaveBytesArray(bytes, "Artefacts"); }, true},
        {"SaveEquippedItems", [](bool w) { LoadSave::SaveEquippedItems(korvun::Equipment{}, 2, w); }, true},
        {"SaveLocalQuest", [](bool) { LoadSave::SaveLocalQuest(LocalQuest{}, 1); }, true},
        {"SaveExp", [](bool w) { LoadSave::SaveExp(1, w); }, false},
        {"SaveLevel", [](bool w) { LoadSave::SaveLevel(2, w); }, false},
        {"SaveStrength", [](bool w) { LoadSave::SaveStrength(3, w); }, false},
        {"SaveHP", [](bool w) { LoadSave::SaveHP(4, w); }, false},
        {"SaveInitiative", [](bool w) { LoadSave::SaveInitiative(1, w); }, false},
        {"SaveUnlockedCharacter", [](bool w) { LoadSave::SaveUnlockedCharacter(2, w); }, false},
        {"SaveSelectedCharacter", [](bool w) { LoadSave::SaveSelectedCharacter(w); }, false},
        {"SaveFinishedDungeon", [](bool w) { LoadSave::SaveFinishedDungeon(w); }, false},
        {"SaveOptions", [](bool w) { LoadSave::SaveOptions(w); }, false},
        {"SaveLegalNotice", [](bool w) { LoadSave::SaveLegalNotice(w); }, false},
        {"SaveDoubleGold", [](bool w) { LoadSave::SaveDoubleGold(w); }, false},
        {"SaveReviewed", [](bool w) { LoadSave::SaveReviewed(w); }, false},
        {"SaveWatchedAdInShop", [](bool w) { LoadSave::SaveWatchedAdInShop(w); }, false},
        {"SaveWatchedAdInGame", [](bool w) { LoadSave::SaveWatchedAdInGame(w); }, false},
        {"SaveStatistics", [](bool w) { LoadSave::SaveStatistics(w); }, false},
        {"SaveQuests", [](bool w) { LoadSave::SaveQuests(w); }, false},
        {"SaveIndexedArray", [](bool w) { LoadSave::SaveIndexedArray(3, {1, 2, 3}, "Gems", w); }, false},
        {"SaveBytesArray one entry",
         [&](bool w) { LoadSave::SaveBytesArray(bytes, "TutorialStates", 1, ++next, w, true); }, false},
        {"SaveLastTreasureGeneration", [](bool w) { LoadSave::SaveLastTreasureGeneration(w); }, false},
        {"SaveLastShopRefresh", [](bool w) { LoadSave::SaveLastShopRefresh(w); }, false},
        {"SaveShopOffer", [](bool w) { LoadSave::SaveShopOffer(w); }, false},
    };
    for (const FlushRule& r : rules) {
        for (const bool withSave : {false, true}) {
            SCOPED_TRACE(testing::Message() << r.name << "(" << withSave << ")");
            // Empties the pending list and any earlier request, so what is seen afterwards comes
            // from this one save.
            ASSERT_TRUE(kv().Flush());
            r.save(withSave);
            // Asked for now, made at the end of the frame together with the frame's other writes.
            EXPECT_EQ(kv().flushRequested(), withSave || r.alwaysFlushes);
            kv().CommitRequested();
            // Where no flush is due, the count has to stay above 0, which also proves that the
            // save did write something.
            EXPECT_EQ(kv().PendingCount() == 0, withSave || r.alwaysFlushes);
        }
    }
}

TEST_F(LoadSaveTest, BadCharacterNumbersWriteNothing) {
    // Just below, just above and well below the valid 1 to 4. Saving is requested each time, so an
    // unwanted write would reach the store and not merely wait.
    for (const int32_t n : {0, 5, -1}) {
        SCOPED_TRACE(n);
        log_.clear();
        LoadSave::SaveExp(n, true);
        LoadSave::SaveHP(n, true);
        LoadSave::SaveEquippedItems(korvun::Equipment{}, n, true);
        EXPECT_TRUE(kv().Keys().empty());
        EXPECT_TRUE(Warned("characters are 1..4"));
    }
}

TEST_F(LoadSaveTest, WithoutAStoreLoadsDefaultsAndSavesNothing) {
    // Detaches LoadSave while the fixture's own store stays open, so kv() can still show at the
    // end that nothing got through to it.
    LoadSave::store = nullptr;
    ps().level = {9, 9, 9, 9};
    LoadSave::LoadAll();
    EXPECT_EQ(ps().level, (std::vector<int32_t>{1, 1, 1, 1}));
    SaveEverything();
    LoadSave::SaveLocalQuest(LocalQuest{}, 1);
    EXPECT_FALSE(LoadSave::LoadLocalQuest(1).has_value());
    // Without a store the caller's fallback is returned. It is 3 here so that it cannot be
    // mistaken for a plain zero.
    EXPECT_EQ(LoadSave::GetInt("IntroPlayed", 3), 3);
    EXPECT_TRUE(kv().Keys().empty());
}

TEST_F(LoadSaveTest, ScreenKeysUseThePlainStore) {
    LoadSave::SetInt("NewWeaponFound3", 1);
    // The text "1" is not converted to a number: reading it as an integer gives the fallback 0 and
    // a warning that names the key.
    kv().SetString("IntroPlayed", "1");
    EXPECT_EQ(LoadSave::GetInt("NewWeaponFound3", 0), 1);
    EXPECT_EQ(LoadSave::GetInt("IntroPlayed", 0), 0);
    EXPECT_TRUE(Warned("IntroPlayed"));
    EXPECT_EQ(LoadSave::GetString("Missing", "fallback"), "fallback");
}

// --- engine pieces: Base64 and the record serialiser ------------------------------------------------

TEST(LoadSaveBase64Test, EncodesAndDecodesTheStandardVectors) {
    // The lengths cover input ending in a group of three, two or one bytes, with no, one or two
    // padding signs. The last vector gives its length explicitly because it contains a zero byte,
    // at which a plain literal would stop.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00\x3e\x3f", 5), "//4APj8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(eng::Base64::Encode(Bytes(plain)), encoded);
        const auto decoded = eng::Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, Bytes(plain));
    }
}

TEST(LoadSaveBase64Test, RejectsMalformedText) {
    // Besides wrong lengths and misplaced padding, this covers leftover bits: "Zh==" would give
    // the same byte as "Zg==" if its unused low bits were ignored. Refusing it leaves one accepted
    // spelling for that byte. Whitespace and the URL alphabet's "-" and "_" are refused too.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm9v\n", " Zm9v", "Zm-v", "Zm_v",
                            "=Zm9", "Zg==Zg==", "Zm=v"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::Base64::Decode(bad).has_value());
    }
}

TEST(LoadSaveRecordTest, KeepsFieldNamesAndValuesAndChecksTheClass) {
    // The large number is 2 to the power 53 plus 1, which a double cannot hold; if it passed
    // through floating point it would come back one lower.
    const json fields = {{"name", "Korvun"}, {"n", -5}, {"big", 9007199254740993LL}, {"ok", true},
                         {"list", {1, 2, 3}}};
    const std::vector<uint8_t> bytes = eng::RecordSerialiser::ToBytes("Sample", fields);
    ASSERT_FALSE(bytes.empty());
    const auto back = eng::RecordSerialiser::FromBytes(bytes, "Sample");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, fields);
    // The bytes are self-describing CBOR: any CBOR reader sees the names.
    EXPECT_EQ(json::from_cbor(bytes)["fields"]["name"], "Korvun");
    EXPECT_FALSE(eng::RecordSerialiser::FromBytes(bytes, "Other").has_value());
    // The last argument limits the input size, and one byte less than the record needs is enough
    // to refuse it.
    EXPECT_FALSE(eng::RecordSerialiser::FromBytes(bytes, "Sample", bytes.size() - 1).has_value());
    EXPECT_TRUE(eng::RecordSerialiser::ToBytes("Sample", json::array({1})).empty()) << "fields must be a map";
    // Writing has a size limit as well: a string of 100 characters cannot fit in 50 bytes. Failure
    // is reported as an empty result, so callers must check for that before storing it.
    EXPECT_TRUE(eng::RecordSerialiser::ToBytes("Sample", {{"s", std::string(100, 'x')}}, 50).empty());
    const std::string text = eng::RecordSerialiser::ToText("Sample", fields);
    // FromText returns an optional, so a text that failed to decode would compare unequal to the
    // fields and fail here.
    EXPECT_EQ(eng::RecordSerialiser::FromText(text, "Sample"), fields);
}

}  // namespace
