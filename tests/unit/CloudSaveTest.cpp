/*
 * Runs the cloud save inside a whole game session kept in memory, and checks which records are
 * accepted, what a restore leaves in the store, and what the window shows at each stage of a
 * transfer. A record goes from PlayerStats through Payload and Frame to text, and comes back
 * through Read, which measures it against Limits taken from a reference record. The live record,
 * the store and the saved games are static state, so the fixture resets the saved games and the
 * failure switch around each test.
 */
#include "game/persistence/CloudSave.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/Globals.h"
#include "game/persistence/CloudRecord.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"
#include "platform/null/NullPlatform.h"

namespace {

using korvun::CloudRecord;
using korvun::CloudSave;
using korvun::Globals;
using korvun::PlayerRecord;
using korvun::PlayerStats;
using eng::null::MemorySavedGames;
using eng::null::MemoryStore;
using nlohmann::json;

// The game on the null platform, its cloud window open; the saved games in memory.
class CloudSaveTest : public ::testing::Test {
protected:
    // The saved games are emptied before the session starts, so nothing from an earlier test is
    // there to be found. The instance is read only after a second of steps and must exist by then.
    void SetUp() override {
        MemorySavedGames::Reset();
        session = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir));
        testing_support::StepSeconds(*session, 1);
        cloud = CloudSave::instance;
        ASSERT_NE(cloud, nullptr);
    }
    void TearDown() override {
        // The switch is static: a test that stops early at a failed ASSERT would otherwise leave
        // every later commit failing.
        MemoryStore::failCommits = false;
        session.reset();
        MemorySavedGames::Reset();
    }
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) session->Step();
    }
    // The saved text of a record that differs from the one in play.
    std::string OtherRecord() {
        // This is a copy, so the live record stays untouched and a restore of this text has
        // visible differences to apply.
        PlayerStats p = Globals::playerStats;
        p.gold = {500, 0, 0, 77};
        if (!p.artefacts.empty()) p.artefacts[0] = 3;
        if (!p.TutorialStates.empty()) p.TutorialStates.back() = 1;
        return CloudRecord::Frame(CloudRecord::Payload(p), "");
    }
    // Turns whole numbers into text so that both kinds of stored value fit one map. The result is
    // a copy, which lets a test hold the state from before a restore and compare it later.
    std::map<std::string, std::string> Disk() const {
        std::map<std::string, std::string> out;
        for (const auto& [key, value] : MemoryStore::Disk()[dir.path()])
            out[key] = std::holds_alternative<int32_t>(value) ? std::to_string(std::get<int32_t>(value))
                                                               : std::get<std::string>(value);
        return out;
    }

    testing_support::TempDir dir;
    std::unique_ptr<korvun::GameSession> session;
    CloudSave* cloud = nullptr;
};

TEST_F(CloudSaveTest, TheRecordComesBackFieldForField) {
    // A reference, not a copy: these values go into the live record itself. The comparison at the
    // end is made on the JSON form, so it covers the fields ToJson writes.
    PlayerStats& p = Globals::playerStats;
    p.gold = {1, 2, 3, 999999};
    p.exp = {10, 0, 5, 1};
    p.doubleGold = true;
    p.totalDamageDealt = 1234;
    p.nextShopRefresh = eng::DateTime::FromCivil(2026, 12, 31, 23, 0, 0);
    std::string why;
    const auto back = CloudRecord::Read(CloudRecord::Frame(CloudRecord::Payload(p), "now"),
                                        CloudRecord::Limits::Of(p), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(PlayerRecord::ToJson(*back), PlayerRecord::ToJson(p));
}

TEST_F(CloudSaveTest, ShorterCatalogueArraysArePaddedAndLongerOnesRefused) {
    PlayerStats p = Globals::playerStats;
    ASSERT_GT(p.gems.size(), 2u);
    const size_t gems = p.gems.size();
    p.gems.resize(2);
    std::string why;
    // The limits come from the live record, not from the shortened copy. Two gems are therefore
    // filled up to the full count, while one gem more than that count is refused with a reason
    // naming the field.
    const auto padded = CloudRecord::Read(CloudRecord::Frame(CloudRecord::Payload(p), ""),
                                          CloudRecord::Limits::Of(Globals::playerStats), why);
    ASSERT_TRUE(padded) << why;
    EXPECT_EQ(padded->gems.size(), gems);
    p.gems.resize(gems + 1);
    EXPECT_FALSE(CloudRecord::Read(CloudRecord::Frame(CloudRecord::Payload(p), ""),
                                   CloudRecord::Limits::Of(Globals::playerStats), why));
    EXPECT_NE(why.find("gems"), std::string::npos) << why;
}

// Every rule names its field, so a log line says what was wrong with the saved game.
TEST_F(CloudSaveTest, EachFieldIsCheckedForItsRange) {
    struct Case {
        const char* field;
        std::function<void(PlayerStats&)> change;
    };
    // Each change breaks one field of a fresh copy, so the reason must come from that field's own
    // rule. The added finishedDungeon entry is an ordinary 0; what is wrong there is the length of
    // the array.
    const std::vector<Case> cases = {
        {"selectedChar", [](PlayerStats& p) { p.selectedChar = 0; }},
        {"unlockedCharacter", [](PlayerStats& p) { p.unlockedCharacter[1] = 2; }},
        {"HP", [](PlayerStats& p) { p.HP[0] = -1; }},
        {"finishedDungeon", [](PlayerStats& p) { p.finishedDungeon.push_back(0); }},
        {"equippedWeapon", [](PlayerStats& p) { p.equippedWeapon[0] = 255; }},
        {"TutorialStates", [](PlayerStats& p) { p.TutorialStates[0] = 2; }},
        {"totalGoldSpent", [](PlayerStats& p) { p.totalGoldSpent = -5; }},
        {"equipmentLevels", [](PlayerStats& p) { p.equipmentLevels[0] = 1000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        PlayerStats p = Globals::playerStats;
        c.change(p);
        std::string why;
        EXPECT_FALSE(CloudRecord::Read(CloudRecord::Frame(CloudRecord::Payload(p), ""),
                                       CloudRecord::Limits::Of(Globals::playerStats), why));
        // Searching backwards from position 0 can match only at the start, so the reason has to
        // begin with the field name.
        EXPECT_EQ(why.rfind(c.field, 0), 0u) << why;
    }
}

TEST_F(CloudSaveTest, ARestoreThatCannotBeFlushedLeavesTheStoreAndTheRecordAsTheyWere) {
    const json recordBefore = PlayerRecord::ToJson(Globals::playerStats);
    const auto diskBefore = Disk();
    const std::vector<std::string> keysBefore = korvun::LoadSave::store->Keys();
    // Set after the three snapshots and before the restore, so that the failure hits the restore's
    // own flush.
    MemoryStore::failCommits = true;
    cloud->LoadSaveString(OtherRecord());
    EXPECT_EQ(cloud->statusKey(), "UI_cloudsave_restore_failed");
    EXPECT_FALSE(cloud->restartShown());
    EXPECT_EQ(PlayerRecord::ToJson(Globals::playerStats), recordBefore);
    EXPECT_EQ(korvun::LoadSave::store->Keys(), keysBefore);
    // Once the disk takes writes again, what is still pending writes the old values only.
    MemoryStore::failCommits = false;
    korvun::LoadSave::Flush();
    EXPECT_EQ(Disk(), diskBefore);
}

TEST_F(CloudSaveTest, ARestoreWritesEveryKeyWithOneFlush) {
    const std::string text = OtherRecord();
    cloud->LoadSaveString(text);
    EXPECT_EQ(cloud->statusKey(), "UI_cloudsave_restore_success");
    EXPECT_TRUE(cloud->restartShown());
    EXPECT_EQ(korvun::LoadSave::store->PendingCount(), 0u);
    const auto disk = Disk();
    // Each of the four gold values takes six digits: 500, 0, 0 and 77 become 000500, 000000,
    // 000000 and 000077, joined without a separator. Artefacts take three digits each, so the
    // first one, 3, reads 003.
    EXPECT_EQ(disk.at("Gold"), "000500000000000000000077");
    EXPECT_EQ(disk.at("Artefacts").substr(0, 3), "003");
    EXPECT_EQ(disk.at("TutorialStates").back(), '1');
    // The heroes wait for the restart in memory.
    EXPECT_EQ(Globals::playerStats.level, (std::vector<int32_t>{0, 0, 0, 0}));
    cloud->RestartGame();
    EXPECT_TRUE(session->session().restartRequested());
}

TEST_F(CloudSaveTest, TheServiceDecidesTheStatusLine) {
    struct Case {
        const char* name;
        bool refuseSignIn;
        bool failAll;
        bool saving;
        const char* afterOpen;
        const char* afterConfirm;
    };
    const std::vector<Case> cases = {
        {"sign-in refused", true, false, true, "UI_cloudsave_failed", "UI_cloudsave_not_connected"},
        {"a backup that fails", false, true, true, "", "UI_cloudsave_backup_failed"},
        {"a restore that fails", false, true, false, "", "UI_cloudsave_restore_failed"},
        {"a backup", false, false, true, "", "UI_cloudsave_backup_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up once, so each case first takes that session down and
        // starts its own. The last session is left for the fixture's closing TearDown.
        TearDown();
        SetUp();
        // Both switches are set after SetUp, which resets the saved games, and before Show, which
        // begins connecting.
        MemorySavedGames::refuseSignIn = c.refuseSignIn;
        MemorySavedGames::failAll = c.failAll;
        cloud->Show();
        EXPECT_EQ(cloud->statusKey(), "UI_cloudsave_connecting");
        EXPECT_FALSE(cloud->closeEnabled());
        Frames();
        EXPECT_EQ(cloud->statusKey(), c.afterOpen);
        EXPECT_EQ(cloud->saveEnabled(), !c.refuseSignIn);
        if (c.saving) cloud->SaveGameToCloud();
        else cloud->LoadGameFromCloud();
        // The first call only chooses the direction; this one confirms it. With sign-in refused
        // there is no transfer to wait for, so the close button is checked only in the other
        // cases.
        cloud->OpenSaveFile();
        if (!c.refuseSignIn) {
            EXPECT_FALSE(cloud->closeEnabled()) << "the close button waits for the transfer";
        }
        Frames();
        EXPECT_EQ(cloud->statusKey(), c.afterConfirm);
        EXPECT_TRUE(cloud->closeEnabled());
        EXPECT_FALSE(cloud->saveEnabled() || cloud->loadEnabled());
    }
}

}  // namespace
