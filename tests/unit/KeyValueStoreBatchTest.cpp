#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/StoreBackend.h"

namespace {

using eng::KeyValueStore;
using eng::StoreBackend;

// What the store handed its back end.
struct Calls {
    std::vector<std::set<std::string>> commits;
    int backups = 0;
    bool failCommits = false;
    bool readOnly = false;
    StoreBackend::Values stored = {{"Gold", std::string("000100")}};
};

class FakeBackend final : public StoreBackend {
public:
    explicit FakeBackend(Calls& calls) : calls_(calls) {}
    bool Load(Values& out) override {
        out = calls_.stored;
        return true;
    }
    bool Commit(bool, const std::vector<Change>& changes, std::string& why) override {
        if (calls_.failCommits) {
            why = "database or disk is full";
            return false;
        }
        std::set<std::string> keys;
        for (const Change& c : changes) keys.insert(c.key);
        calls_.commits.push_back(std::move(keys));
        return true;
    }
    const std::string& path() const override { return path_; }
    void Backup() override { ++calls_.backups; }
    bool readOnly() const override { return calls_.readOnly; }

private:
    Calls& calls_;
    std::string path_ = "fake";
};

class KeyValueStoreBatchTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::sink = [this](const std::string& l) { log_.push_back(l); }; }
    void TearDown() override { eng::Log::sink = nullptr; }
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<KeyValueStore>(std::make_unique<FakeBackend>(calls_)); }
    int Errors() const {
        int n = 0;
        for (const std::string& l : log_) n += l.rfind("error:", 0) == 0;
        return n;
    }
    Calls calls_;
    std::vector<std::string> log_;
};

// The flushes asked for in a frame reach the back end as one commit at its end, holding every
// key written before the end; a frame that asked for none commits nothing.
TEST_F(KeyValueStoreBatchTest, RequestsOfAFrameBecomeOneCommitAtItsEnd) {
    auto store = Open();
    store->SetInt("TotalGoldCollected", 5);
    store->RequestFlush();
    store->SetString("Gold", "000105");
    store->RequestFlush();
    store->SetInt("EXP1", 3);  // after the last request, still in the frame
    EXPECT_TRUE(calls_.commits.empty()) << "nothing before the frame ends";
    EXPECT_TRUE(store->CommitRequested());
    ASSERT_EQ(calls_.commits.size(), 1u);
    EXPECT_EQ(calls_.commits[0], (std::set<std::string>{"EXP1", "Gold", "TotalGoldCollected"}));
    EXPECT_EQ(store->transactions(), 1u);
    EXPECT_EQ(store->flushRequests(), 2u);

    store->SetInt("Unflushed", 1);
    EXPECT_TRUE(store->CommitRequested());
    EXPECT_EQ(calls_.commits.size(), 1u) << "writes without a request wait";
    EXPECT_EQ(store->PendingCount(), 1u);
}

// A failing disk: the writes stay pending and visible, the failure is logged once for the spell,
// the last good copy is not refreshed from it, and the first commit that works saves them all.
TEST_F(KeyValueStoreBatchTest, FailedCommitsKeepTheWritesUntilOneWorks) {
    auto store = Open();
    calls_.failCommits = true;
    for (int frame = 1; frame <= 3; ++frame) {
        store->SetInt("EXP1", frame);
        store->RequestFlush();
        EXPECT_FALSE(store->CommitRequested());
    }
    EXPECT_TRUE(store->saveFailed());
    EXPECT_EQ(store->failedFlushes(), 3u);
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(store->GetInt("EXP1"), 3);
    store->Backup();
    EXPECT_EQ(calls_.backups, 0) << "no copy from a store whose writes fail";

    calls_.failCommits = false;
    store->SetInt("TotalMonstersKilled", 1);
    store->RequestFlush();
    EXPECT_TRUE(store->CommitRequested());
    EXPECT_FALSE(store->saveFailed());
    ASSERT_EQ(calls_.commits.size(), 1u);
    EXPECT_EQ(calls_.commits[0], (std::set<std::string>{"EXP1", "TotalMonstersKilled"}));
    store->Backup();
    EXPECT_EQ(calls_.backups, 1);
}

// Backup commits what the frame asked for first, so the copy holds it.
TEST_F(KeyValueStoreBatchTest, BackupCommitsTheRequestedFlushFirst) {
    auto store = Open();
    store->SetString("Gold", "000200");
    store->RequestFlush();
    store->Backup();
    EXPECT_EQ(calls_.commits.size(), 1u);
    EXPECT_EQ(calls_.backups, 1);
}

// A store that can only be read: its record is there to play with, writes stay in memory, and
// nothing is handed to the back end.
TEST_F(KeyValueStoreBatchTest, AReadOnlyStoreLoadsAndWritesNothing) {
    calls_.readOnly = true;
    auto store = Open();
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetString("Gold"), "000100");
    store->SetString("Gold", "000150");
    store->RequestFlush();
    EXPECT_FALSE(store->CommitRequested());
    EXPECT_FALSE(store->Flush());
    store->Backup();
    EXPECT_TRUE(calls_.commits.empty());
    EXPECT_EQ(calls_.backups, 0);
    EXPECT_EQ(store->GetString("Gold"), "000150");
    EXPECT_FALSE(store->saveFailed()) << "said at the start, not as a failing disk";
}

}  // namespace
