/*
 * Drives the running game through text commands to test backing up a player's record to a folder,
 * restoring it and refusing damaged files. The fixture fills a store with known values, launches
 * the game with a second folder for saved games, and walks the options, cloud and confirmation
 * windows by tapping button ids. State comes back as JSON, while the saved file is read and
 * overwritten directly on disk. A backup has to come before a restore, and time has to be advanced
 * after a tap before its result is looked at.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "game/persistence/CloudRecord.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::IndexedText;
using testing_support::TempDir;

// Reads in binary mode, so the bytes come back without newline translation. A file that can't be
// opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A known player whose saved games go to a folder of the test's own.
class CloudGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::KnownPlayerStore(store.path(), {"store-set-string Gold " + IndexedText({120, 5, 0, 0}),
                                                         "store-set-int INI2 4",
                                                         "store-set-string Artefacts 001002000003"});
    }
    std::unique_ptr<DrivenGame> Launch(const std::string& folder) {
        korvun::AppOptions o = testing_support::ClockedOptions(store.path(), 3, "2026-12-24T18:30:00");
        o.settings = {{"savedGames", "folder"}, {"savedGames.folder", folder}};
        auto game = std::make_unique<DrivenGame>(o);
        game->Do("advance 5");
        return game;
    }
    std::unique_ptr<DrivenGame> Launch() { return Launch(saves.path()); }
    static void OpenCloud(DrivenGame& g) {
        // Options is opened only when it isn't up yet, so this works from the main menu and also
        // when closing the cloud window has left options open.
        if (!g.HasWindow("options")) {
            EXPECT_EQ(g.Do("tap menu.options")["hit"], "menu.options");
            g.Do("advance 1");
        }
        EXPECT_EQ(g.Do("tap options.cloud")["hit"], "options.cloud");
        g.Do("advance 0.5");
    }
    // Backup or restore, confirmed.
    static void Confirmed(DrivenGame& g, const std::string& button) {
        EXPECT_EQ(g.Do("tap " + button)["hit"], button);
        g.Do("advance 0.5");
        EXPECT_TRUE(g.HasWindow("cloudConfirm"));
        EXPECT_EQ(g.Do("tap cloud.yes")["hit"], "cloud.yes");
        g.Do("advance 0.5");
    }
    static json Cloud(DrivenGame& g) { return g.Do("state")["cloud"]; }
    // Every key of the store with its answer.
    static std::map<std::string, json> Store(DrivenGame& g) {
        std::map<std::string, json> all;
        const json keys = g.Do("store-keys")["keys"];
        for (const auto& key : keys) all[key] = g.Do("store-get " + key.get<std::string>());
        return all;
    }
    std::string SavedGame() const { return saves.path() + "/SagaOfKorvunSave"; }

    // Being fixture members, both folders outlive the game that a test body launches as a local.
    TempDir store, saves;
};

TEST_F(CloudGameTest, ABackupWritesTheSavedGameAndShowsTheSuccessStatus) {
    auto g = Launch();
    OpenCloud(*g);
    EXPECT_TRUE(g->HasWindow("cloudSave"));
    // Signed in: no status, every button usable at once.
    EXPECT_EQ(Cloud(*g), (json{{"status", nullptr}, {"backup", true}, {"restore", true}, {"close", true},
                               {"saving", false}}));
    Confirmed(*g, "cloud.backup");
    const json cloud = Cloud(*g);
    EXPECT_EQ(cloud["status"], "UI_cloudsave_backup_success");
    // After a finished backup only closing remains possible, until the window is opened anew.
    EXPECT_EQ(cloud["backup"], false);
    EXPECT_EQ(cloud["restore"], false);
    EXPECT_EQ(cloud["close"], true);
    EXPECT_EQ(g->Offer("cloud.close"), "offered");
    const std::string text = FileText(SavedGame());
    EXPECT_EQ(text.rfind("SagaOfKorvunSave 1 ", 0), 0u) << text.substr(0, 80);
    // The last digit is left open because frames move the clock: 5 s at launch, 1 s for options,
    // 0.5 s for the cloud window and 0.5 s for the confirmation put the backup about 7 s after
    // 18:30:00.
    EXPECT_NE(text.find(" 2026-12-24T18:30:0"), std::string::npos) << "the description is the local time of the backup";
    // The backup changed nothing here.
    EXPECT_EQ(g->Do("state")["playerStats"]["gold"], (json{120, 5, 0, 0}));

    // Declining the confirmation starts nothing.
    g->Do("tap cloud.close");
    g->Do("advance 0.5");
    OpenCloud(*g);
    EXPECT_EQ(g->Do("tap cloud.restore")["hit"], "cloud.restore");
    g->Do("advance 0.5");
    EXPECT_EQ(g->Do("tap cloud.no")["hit"], "cloud.no");
    g->Do("advance 0.5");
    EXPECT_FALSE(g->HasWindow("cloudConfirm"));
    EXPECT_EQ(Cloud(*g)["status"], nullptr);
}

TEST_F(CloudGameTest, ARestoreAndTheRestartBringBackTheBackedUpRecord) {
    auto g = Launch();
    OpenCloud(*g);
    Confirmed(*g, "cloud.backup");
    ASSERT_EQ(Cloud(*g)["status"], "UI_cloudsave_backup_success");
    g->Do("tap cloud.close");
    g->Do("advance 0.5");
    // These values differ from the backed-up ones, so the checks after the restore can't pass just
    // because nothing was touched.
    g->Do("store-set-string Gold " + IndexedText({7, 7, 7, 7}));
    g->Do("store-set-int INI2 1");
    g->Do("store-set-string Artefacts 000000000000");
    g->Do("store-set-int WatchedAdInShop 1");  // the device keeps this one

    OpenCloud(*g);
    Confirmed(*g, "cloud.restore");
    const json state = g->Do("state");
    EXPECT_EQ(state["cloud"]["status"], "UI_cloudsave_restore_success");
    EXPECT_TRUE(DrivenGame::Has(state, "restartGame"));
    // Modal: the restart is the only target, and the back key closes nothing.
    const json buttons = g->Do("buttons")["buttons"];
    ASSERT_EQ(buttons.size(), 1u) << buttons.dump();
    EXPECT_EQ(buttons[0]["id"], "cloud.restart");
    g->Do("key back");
    g->Do("advance 0.5");
    EXPECT_TRUE(g->HasWindow("restartGame"));
    EXPECT_EQ(g->Do("store-get Gold")["string"], IndexedText({120, 5, 0, 0}));

    EXPECT_EQ(g->Do("tap cloud.restart")["hit"], "cloud.restart");
    g->Do("advance 6");
    const json after = g->Do("state");
    EXPECT_FALSE(DrivenGame::Has(after, "restartGame"));
    EXPECT_TRUE(DrivenGame::Has(after, "mainMenu")) << after["windows"].dump();
    EXPECT_EQ(after["playerStats"]["gold"], (json{120, 5, 0, 0}));
    // The key's number counts from 1 and the array from 0, so INI2 is read back at index 1.
    EXPECT_EQ(after["playerStats"]["initiative"][1], 4);
    EXPECT_EQ(after["playerStats"]["level"], (json{1, 1, 1, 1}));
    EXPECT_EQ(g->Do("store-get INI2")["int"], 4);
    // Only the twelve characters set at the start are compared, so a longer stored string passes
    // too.
    EXPECT_EQ(g->Do("store-get Artefacts")["string"].get<std::string>().substr(0, 12), "001002000003");
    EXPECT_EQ(g->Do("store-get WatchedAdInShop")["int"], 1);
    // The restarted game plays: the menu takes taps again.
    EXPECT_EQ(g->Offer("menu.play"), "offered");
}

TEST_F(CloudGameTest, ABrokenSavedGameGivesTheFailureStatusAndChangesNoKey) {
    auto g = Launch();
    OpenCloud(*g);
    Confirmed(*g, "cloud.backup");
    const std::string good = FileText(SavedGame());
    ASSERT_FALSE(good.empty());
    g->Do("tap cloud.close");
    g->Do("advance 0.5");
    // The store now differs from the backup, so a restore that wrote gold before failing would
    // turn 9 into 120 and show up in the comparison below.
    g->Do("store-set-string Gold " + IndexedText({9, 9, 9, 9}));

    const size_t newline = good.find('\n');
    // The good record with one field out of range, framed with a right checksum.
    auto reframed = [&](const std::function<void(korvun::PlayerStats&)>& change) {
        std::string why;
        korvun::CloudRecord::Limits roomy;
        // Wide limits let the good record be read here without the game's own sizes. The restore
        // under test must still refuse oversized lists.
        roomy.gems = roomy.materials = roomy.equipmentLevels = roomy.artefacts = roomy.tutorialStates = 4096;
        std::optional<korvun::PlayerStats> p = korvun::CloudRecord::Read(good, roomy, why);
        EXPECT_TRUE(p) << why;
        // The lambda returns a string, which rules out a fatal assertion, so the failure is noted
        // above and an empty text handed back.
        if (!p) return std::string();
        change(*p);
        // Framing the changed record again gives a checksum that fits it, so the refusal has to
        // come from the check of the field itself.
        return korvun::CloudRecord::Frame(korvun::CloudRecord::Payload(*p), "2026-12-24T18:30:00");
    };
    std::string flipped = good;
    // Using B when the character is already A makes sure that it changes. Both are Base64 letters,
    // so length and alphabet stay valid.
    flipped[newline + 20] = flipped[newline + 20] == 'A' ? 'B' : 'A';
    std::string wrongSum = good;
    // Finds the third space and overwrites the eight characters after it, the header's fourth
    // field, without changing the length.
    wrongSum.replace(good.find(' ', good.find(' ', good.find(' ') + 1) + 1) + 1, 8, "00000000");
    std::string version2 = good;
    version2.replace(good.find(" 1 "), 3, " 2 ");
    // Damaged texts come first, then well-framed records with one bad field. For gold, 1000000 is
    // the first seven-digit value, one past 999999.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a changed character", flipped},
        {"cut off half way", good.substr(0, good.size() / 2)},
        {"only the header", good.substr(0, newline + 1)},
        {"a wrong checksum", wrongSum},
        {"another format version", version2},
        {"empty", ""},
        {"not Base64", korvun::CloudRecord::Frame("not base64 at all!", "")},
        {"a level of 0", reframed([](korvun::PlayerStats& p) { p.level[2] = 0; })},
        {"gold past six digits", reframed([](korvun::PlayerStats& p) { p.gold[0] = 1000000; })},
        {"three heroes' experience", reframed([](korvun::PlayerStats& p) { p.exp.pop_back(); })},
        {"hero 5 selected", reframed([](korvun::PlayerStats& p) { p.selectedChar = 5; })},
        {"more gems than the catalogue has", reframed([](korvun::PlayerStats& p) { p.gems.resize(4000, 1); })},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the game reads the file.
        std::ofstream(SavedGame(), std::ios::binary | std::ios::trunc) << text;
        // Taken anew for each case, so a change made by one case isn't blamed on the next.
        const std::map<std::string, json> before = Store(*g);
        const json recordBefore = g->Do("state")["playerStats"];
        OpenCloud(*g);
        Confirmed(*g, "cloud.restore");
        const json state = g->Do("state");
        EXPECT_EQ(state["cloud"]["status"], "UI_cloudsave_restore_failed");
        EXPECT_EQ(state["cloud"]["close"], true);
        EXPECT_FALSE(DrivenGame::Has(state, "restartGame"));
        EXPECT_EQ(state["playerStats"], recordBefore);
        EXPECT_EQ(Store(*g), before);
        g->Do("tap cloud.close");
        g->Do("advance 0.5");
    }
}

TEST_F(CloudGameTest, AFolderThatCannotBeUsedFailsTheSignIn) {
    // A regular file stands where a parent folder is needed, so no folder can be made or opened
    // below it.
    const std::string file = saves.path() + "/a-file";
    std::ofstream(file) << "x";
    auto g = Launch(file + "/saves");
    OpenCloud(*g);
    EXPECT_EQ(Cloud(*g), (json{{"status", "UI_cloudsave_failed"}, {"backup", false}, {"restore", false},
                               {"close", true}, {"saving", false}}));
    std::string reason;
    EXPECT_NE(g->Offer("cloud.backup", &reason), "offered");
}

}  // namespace
