/*
 * Checks that the table of rows describing the player's record matches the record itself and
 * survives saving and loading. Sample fills a record by visiting the member pointer of each row,
 * and the fixture keeps a store in a temporary folder that can be closed and reopened to imitate a
 * restart. LoadSave and Globals are process-wide, so SetUp points them at the fixture's store and
 * TearDown clears them. Loading goes in two steps, LoadAll and then the fields loaded by their
 * owners.
 */
#include "game/persistence/PlayerRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "game/core/FieldCount.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"

namespace {

using eng::KeyValueStore;
using korvun::Globals;
using korvun::LoadSave;
using korvun::PlayerRecord;
using korvun::PlayerStats;
using Field = PlayerRecord::Field;
using nlohmann::json;

// Recognises a row by the member pointer it holds instead of by its name. Two variants holding
// different pointer types compare unequal, so asking an array row about an int member is simply
// false.
bool Is(const Field& f, auto member) { return f.member == PlayerRecord::Member(member); }

// A record in which every stored value differs from its default and from every other field's.
PlayerStats Sample() {
    PlayerStats p;
    int32_t row = 0;
    for (const Field& f : PlayerRecord::Fields()) {
        ++row;
        const size_t length = f.entries > 0 ? static_cast<size_t>(f.entries) : 3;
        std::visit(
            [&](auto member) {
                auto& value = p.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    // Counting rows from 1 keeps the numbers apart: the fourth row gets 1004 if it
                    // is a plain int. The two named fields take small values instead.
                    value = Is(f, &PlayerStats::selectedChar) ? 3 : Is(f, &PlayerStats::shopSaleAmount) ? 40 : 1000 + row;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // The opposite of the default: a fallback of 1 stores false, anything else
                    // stores true.
                    value = f.fallback != 1;
                } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
                    value.assign(length, 0);
                    for (size_t i = 0; i < length; ++i) value[i] = 10 * row + static_cast<int32_t>(i) + 2;
                    if (Is(f, &PlayerStats::unlockedCharacter)) value.assign(length, 1);  // a flag per hero
                } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                    value.assign(length, 0);
                    // Within what the row may hold: artefact levels and hint flags have their own tops.
                    const auto top = static_cast<size_t>(PlayerRecord::RangeOf(f).hi);
                    // The remainder keeps entries inside 0 to top. With row 3 and a top of 5 the
                    // first entry is (15 + 0 + 1) % 6 = 4; with a top of 255 it is (15 + 0 + 2) %
                    // 250 = 17.
                    for (size_t i = 0; i < length; ++i)
                        value[i] = static_cast<uint8_t>(top >= 250 ? (5 * row + i + 2) % 250 : (5 * row + i + 1) % (top + 1));
                } else {
                    // The month changes with the row and stays within 1 to 12, as row 12 wraps
                    // round to January.
                    value = eng::DateTime::FromCivil(2025, 1 + row % 12, 2, 3, 4, 5, eng::DateTimeKind::Local);
                }
            },
            f.member);
    }
    return p;
}

// The length an owner would give the field's array when it loads it.
int32_t LengthOf(const Field& f, const PlayerStats& p) {
    // Fields without a size() give -1. The requires test is settled for each member type at
    // compile time, so the size() call is never built for an int.
    return std::visit(
        [&](auto member) -> int32_t {
            const auto& value = p.*member;
            if constexpr (requires { value.size(); })
                return static_cast<int32_t>(value.size());
            else
                return -1;
        },
        f.member);
}

class RecordTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Open();
        // Hooked after the first Open, so the lines collected are those of the test itself.
        // Anything not starting with "info:" counts as a problem.
        eng::Log::sink = [this](const std::string& line) {
            if (line.rfind("info:", 0) != 0) problems_.push_back(line);
        };
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is. The store
        // pointer is likewise cleared before the store it points to is destroyed.
        eng::Log::sink = nullptr;
        LoadSave::store = nullptr;
        store_.reset();
        Globals::Reset();
    }
    // A fresh start of the program on the same store file.
    void Open() {
        LoadSave::store = nullptr;
        // Destroys the old store before the new one is built; a plain assignment would have two
        // stores open on one folder for a moment.
        store_.reset();
        store_ = std::make_unique<KeyValueStore>(dir_.path());
        LoadSave::store = store_.get();
        Globals::Reset();
    }
    // The start-up loads: LoadAll, then each owner's load at the given lengths.
    void LoadAsAtStart(const PlayerStats& lengths) {
        LoadSave::LoadAll();
        for (const Field& f : PlayerRecord::Fields())
            if (f.loader == PlayerRecord::Loader::Owner) LoadSave::LoadField(f, LengthOf(f, lengths));
    }
    std::set<std::string> Keys() const {
        const std::vector<std::string> keys = store_->Keys();
        return {keys.begin(), keys.end()};
    }

    testing_support::TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
    std::vector<std::string> problems_;
};

TEST_F(RecordTableTest, EachFieldOfTheRecordHasOneRowWithItsOwnNameAndKey) {
    const auto rows = PlayerRecord::Fields();
    ASSERT_EQ(rows.size(), korvun::FieldCount<PlayerStats>());
    std::set<std::string> names, keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Field& f = rows[i];
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second) << "name used twice";
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(rows[j].member == f.member) << "member also in " << rows[j].name;
        const bool stored = f.encoding != PlayerRecord::Encoding::NotStored;
        EXPECT_EQ(stored, f.loader != PlayerRecord::Loader::None);
        if (stored) {
            EXPECT_TRUE(keys.insert(f.key).second) << "key used twice";
        }
        std::visit([&](auto member) { EXPECT_EQ(&PlayerRecord::Of(member), &f); }, f.member);
    }
    // As many distinct members as the record has fields: each field has its row.
}

TEST_F(RecordTableTest, EveryStoredFieldRoundTripsThroughTheStoreUnderItsOwnKeys) {
    const PlayerStats sample = Sample();
    Globals::playerStats = sample;
    std::set<std::string> written;
    for (const Field& f : PlayerRecord::Fields()) {
        SCOPED_TRACE(f.name);
        const std::set<std::string> before = Keys();
        LoadSave::SaveField(f, false);
        std::vector<std::string> added;
        for (const std::string& k : Keys())
            if (!before.count(k)) added.push_back(k);
        if (f.encoding == PlayerRecord::Encoding::NotStored) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        // A key another row wrote already would not show up here.
        EXPECT_FALSE(added.empty()) << "the row wrote no key of its own";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the key begins with the row's own, and leaves room for suffixes.
        for (const std::string& k : added) EXPECT_EQ(k.rfind(f.key, 0), 0u) << k;
    }
    ASSERT_TRUE(store_->Flush());

    Open();
    LoadAsAtStart(sample);
    const PlayerStats fresh;
    for (const Field& f : PlayerRecord::Fields()) {
        SCOPED_TRACE(f.name);
        const bool stored = f.encoding != PlayerRecord::Encoding::NotStored;
        // Comparing as JSON serves every field type with one line. Rows that are not stored must
        // come back as in a new record, since the sample's values for them were never written.
        EXPECT_EQ(PlayerRecord::ValueJson(f, Globals::playerStats), PlayerRecord::ValueJson(f, stored ? sample : fresh));
    }
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(RecordTableTest, AnEmptyStoreLoadsTheDefaultOfEveryRow) {
    PlayerStats lengths;
    for (const Field& f : PlayerRecord::Fields())
        std::visit(
            [&](auto member) {
                if constexpr (requires { (lengths.*member).resize(4); }) (lengths.*member).resize(4);
            },
            f.member);
    LoadAsAtStart(lengths);

    const PlayerStats& p = Globals::playerStats;
    for (const Field& f : PlayerRecord::Fields()) {
        SCOPED_TRACE(f.name);
        if (f.encoding == PlayerRecord::Encoding::NotStored) continue;
        const json value = PlayerRecord::ValueJson(f, p);
        if (f.encoding == PlayerRecord::Encoding::DateText) {
            EXPECT_EQ(value, eng::DateTime::MinValue().ToIso8601());
        } else if (f.encoding == PlayerRecord::Encoding::Flag) {
            EXPECT_EQ(value, f.fallback == 1);
        } else if (!value.is_array()) {
            EXPECT_EQ(value, f.fallback);
        } else {
            ASSERT_GE(value.size(), 4u);
            for (size_t i = 0; i < value.size(); ++i) {
                // The first four entries may have a default per hero and later ones take the
                // fallback: HP starts at 45, 40, 35 and 30.
                const int32_t expected = f.hasPerCharacter && i < 4 ? f.perCharacter[i] : f.fallback;
                if (Is(f, &PlayerStats::unlockedCharacter) && i == 0) continue;  // forced to 1
                EXPECT_EQ(value[i], expected) << "entry " << i;
            }
        }
    }
    // The documented starting values, spelled out once.
    EXPECT_EQ(p.HP, (std::vector<int32_t>{45, 40, 35, 30}));
    EXPECT_EQ(p.equippedWeapon, (std::vector<uint8_t>{17, 41, 64, 85}));
    EXPECT_EQ(p.equippedShield, (std::vector<uint8_t>{0, 29, 0, 0}));
    EXPECT_EQ(p.unlockedCharacter, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_TRUE(p.sounds && p.music);
    EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(RecordTableTest, TheWholeRecordAsJsonNamesEveryField) {
    Globals::playerStats = Sample();
    const json all = PlayerRecord::ToJson(Globals::playerStats);
    // Object keys are unique, so two rows sharing a name would make this count fall short.
    EXPECT_EQ(all.size(), PlayerRecord::Fields().size());
    EXPECT_EQ(all["selectedChar"], 3);
    EXPECT_EQ(all["lastTreasureGeneration"], Globals::playerStats.lastTreasureGeneration.ToIso8601());
    EXPECT_EQ(all["equippedWeapon"], json(Globals::playerStats.equippedWeapon));
}

}  // namespace
