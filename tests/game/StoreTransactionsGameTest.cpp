#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/StoreBackend.h"
#include "engine/time/Time.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using eng::StoreBackend;
using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// One commit as the back end received it: the frame it came in and what it changed.
struct Commit {
    long frame;
    std::map<std::string, StoreBackend::Value> before, after;  // of the keys it touched
};

// A store kept in memory across launches that records every commit.
struct Disk {
    StoreBackend::Values values;
    std::vector<Commit> commits;
    bool recording = false;
};

class RecordingStore final : public StoreBackend {
public:
    explicit RecordingStore(Disk& disk) : disk_(disk) {}
    bool Load(Values& out) override {
        out = disk_.values;
        return true;
    }
    bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string&) override {
        ::Commit c{static_cast<long>(eng::Time::frameCount), {}, {}};
        if (clearFirst) disk_.values.clear();
        for (const Change& ch : changes) {
            if (const auto it = disk_.values.find(ch.key); it != disk_.values.end()) c.before.emplace(ch.key, it->second);
            if (ch.value) {
                c.after.emplace(ch.key, *ch.value);
                disk_.values.insert_or_assign(ch.key, *ch.value);
            } else {
                disk_.values.erase(ch.key);
            }
        }
        if (disk_.recording) disk_.commits.push_back(std::move(c));
        return true;
    }
    const std::string& path() const override { return path_; }

private:
    Disk& disk_;
    std::string path_ = "recording";
};

class StoreTransactionsGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::Platform::Current().openStore;
        eng::Platform::Current().openStore = [this](const std::string&) -> std::unique_ptr<StoreBackend> {
            return std::make_unique<RecordingStore>(disk_);
        };
    }
    void TearDown() override { eng::Platform::Current().openStore = saved_; }

    // A strong hero played through dungeons 1 and 2, every commit recorded.
    json PlayTwoDungeons() {
        auto game = testing_support::KnownPlayerInDungeon(
            dir_.path(), 11, {"store-set-int LocationsFinished0 2", "store-set-int HP1 900", "store-set-int STR1 200"}, 1);
        disk_.recording = true;
        for (int dungeon = 1; dungeon <= 2; ++dungeon) {
            if (dungeon > 1) {
                game->Do("tap menu.play");
                game->Do("advance 0.5");
                game->Do("tap select.dungeon." + std::to_string(dungeon));
                game->Do("advance 1");
            }
            const json r = game->Do("play-through");
            EXPECT_TRUE(r["left"].get<bool>()) << r.dump();
            game->Do("advance 3");
        }
        disk_.recording = false;
        return game->Do("state")["store"];
    }

    TempDir dir_;
    Disk disk_;
    std::function<std::unique_ptr<StoreBackend>(const std::string&)> saved_;
};

// A key first written with 0 was 0 before too.
bool Changed(const Commit& c, const std::string& key) {
    const auto a = c.after.find(key);
    if (a == c.after.end()) return false;
    const auto b = c.before.find(key);
    if (b == c.before.end()) return !(a->second == StoreBackend::Value(0));
    return !(b->second == a->second);
}

// A gold or material pickup writes its amount and its statistic in the same transaction, so a
// kill between them cannot keep one without the other; and the flushes of a frame are one
// commit, made at the frame's end.
TEST_F(StoreTransactionsGameTest, APickupIsOneTransactionAndAFrameCommitsOnce) {
    const json store = PlayTwoDungeons();
    ASSERT_FALSE(disk_.commits.empty());
    const std::vector<std::pair<std::string, std::vector<std::string>>> together = {
        {"Gold", {"TotalGoldCollected", "TotalGoldSpent"}},
        {"Materials", {"TotalRecourcesCollected", "TotalRecourcesSpent"}},
    };
    int pickups = 0;
    std::set<long> frames;
    for (const Commit& c : disk_.commits) {
        EXPECT_TRUE(frames.insert(c.frame).second) << "two commits in frame " << c.frame;
        for (const auto& [amount, statistics] : together) {
            bool statistic = false;
            for (const std::string& s : statistics) statistic = statistic || Changed(c, s);
            if (!statistic) continue;
            ++pickups;
            std::string keys;
            for (const auto& [k, v] : c.after) keys += k + (Changed(c, k) ? "* " : " ");
            EXPECT_TRUE(Changed(c, amount)) << "frame " << c.frame << ": a statistic of " << amount
                                            << " was committed without the amount: " << keys;
        }
    }
    EXPECT_GT(pickups, 5) << "the play-through picks things up";
    // Several flushes asked for in one frame made one commit.
    EXPECT_LT(store["transactions"].get<int>(), store["flushRequests"].get<int>()) << store.dump();
    EXPECT_EQ(store["pending"], 0);
}

}  // namespace
