/*
 * Plays dungeon 5 with a scripted player under one seed after another, until the wanted encounters
 * have all been met and used or the seeds run out, and checks what a use did. A wrapper sits
 * between the player and the driver: it passes the commands on, notes which encounters appear in
 * the state, and keeps a snapshot of the game just before a move that uses one. The next advance
 * leads to a comparison of that snapshot with the new state. Results are gathered over all seeds,
 * so no single one has to show everything.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;
using testing_support::TileAt;

constexpr int kFloors = 4;  // dungeon 5's floors

// What the scan met and used.
struct Seen {
    std::set<std::string> kinds;  // on the tiles
    std::set<std::string> used;   // each checked against its rule
};

// What a move is about to do, and the game just before it.
struct Pending {
    std::string what;
    json before;
};

// Picks the rule by the move's name and compares the two states. The name is recorded at the end
// even if an expectation failed, so a broken rule is reported as broken and not also as never
// used.
void Check(const Pending& p, const json& after, Seen& seen) {
    SCOPED_TRACE(p.what);
    const json& was = p.before;
    if (p.what == "fountain") {
        EXPECT_EQ(after["hero"]["run"]["invincibleFor"], 3);
    } else if (p.what == "wizard.levelup") {
        const int price = was["encounter"]["price"];
        EXPECT_EQ(after["playerStats"]["gems"][0], was["playerStats"]["gems"][0].get<int>() - price);
        EXPECT_EQ(after["playerStats"]["level"][0], was["playerStats"]["level"][0].get<int>() + 1);
    } else if (p.what == "well.drink") {
        // With a base of 900 a gain must be at least 117 and a loss at most 90. With a base of 30,
        // 13 percent comes to only 3, so the minimum gain of 5 applies. No change counts as a loss
        // of 0 and passes.
        const int base = was["hero"]["HP"], change = after["hero"]["run"]["HP"].get<int>() - was["hero"]["run"]["HP"].get<int>();
        if (change > 0) {
            EXPECT_GE(change, std::max(5, static_cast<int>(0.13 * base)));
        } else {
            EXPECT_LE(-change, static_cast<int>(0.1 * base + 0.5));
        }
    } else if (p.what == "teleport.go") {
        // Two floors is offered only where two floors down is still in the dungeon.
        const int from = was["globals"]["actualDungeonFloor"], to = after["globals"]["actualDungeonFloor"];
        // The two-floor kind leads from 1 to 3 or from 2 to 4; the other kind has to land on floor
        // 4 from wherever it starts.
        EXPECT_EQ(to, was["encounter"]["kind"] == "teleport2floors" ? from + 2 : kFloors) << "from floor " << from;
    } else if (p.what == "imp.watch") {
        // The finished video pays the imp's gold once, and the imp is gone.
        EXPECT_EQ(after["advert"]["lastOutcome"], "finished");
        const int gold = was["encounter"]["gold"];
        EXPECT_GT(gold, 0);
        EXPECT_EQ(after["playerStats"]["gold"][0], was["playerStats"]["gold"][0].get<int>() + gold);
        EXPECT_TRUE(after["encounter"].is_null() || after["encounter"]["window"] != "imp") << after["encounter"];
    } else if (p.what.rfind("offer.card.", 0) == 0) {
        int turned = 0;
        for (const json& c : after["specialOffer"]["cards"]) turned += c["turned"].get<bool>();
        EXPECT_EQ(turned, 1);
        EXPECT_FALSE(after["specialOffer"]["chosen"].is_null());
        const std::string kind = after["specialOffer"]["cards"][after["specialOffer"]["chosen"].get<int>() - 1]["treasure"];
        // Health and strength cards are exempt; the other treasures have to show up in
        // playerStats.
        if (kind.find("health") == std::string::npos && kind.find("strength") == std::string::npos) {
            EXPECT_NE(after["playerStats"], was["playerStats"]) << kind << " paid nothing";
        }
    } else if (p.what == "quest.accept") {
        auto active = [](const json& s) {
            int n = 0;
            for (const json& q : s["localQuests"]) n += q["active"].get<bool>();
            return n;
        };
        EXPECT_EQ(active(after), active(was) + 1);
    } else if (p.what.rfind("riddle.answer.", 0) == 0) {
        EXPECT_EQ(after["encounter"]["outcome"], "won");
        // Both parts are joined as text because the prize may land in the player's record or in
        // the current run.
        EXPECT_NE(after["playerStats"].dump() + after["hero"]["run"].dump(),
                  was["playerStats"].dump() + was["hero"]["run"].dump())
            << "the right answer pays its prize";
    }
    seen.used.insert(p.what);
}

// Hero 1, strong, in dungeon 5 (four floors: both teleports may come) with the given seed,
// played by the scripted player; every encounter it uses is checked before and after.
void PlayAndCheck(uint64_t seed, Seen& seen) {
    TempDir dir;
    const auto game = testing_support::KnownPlayerInDungeon(dir.path(), seed,
                                                            {"store-set-int LocationsFinished0 4", "store-set-int HP1 900",
                                                             "store-set-int STR1 200", "store-set-string Gems 000500"},
                                                            5);
    korvun::Driver& driver = *game->driver;
    ASSERT_EQ(driver.Run("state")["globals"]["actualDungeon"], 5);
    Pending pending;
    bool waiting = false;
    korvun::PlayStrategy player([&](const std::string& cmd) {
        if (cmd.rfind("state", 0) == 0) {
            json s = driver.Run(cmd);
            if (!s["dungeon"].is_null())
                for (const auto& t : s["dungeon"]["tiles"]) {
                    // The imp is told by what the tile contains, the other kinds by the tile's
                    // encounter entry.
                    if (t.contains("encounter"))
                        seen.kinds.insert(t["encounter"].get<std::string>());
                    else if (t["contains"] == "watchAd")
                        seen.kinds.insert("imp");
                }
            // An accepted quest counts what the hero does on the floors.
            for (const json& q : s["localQuests"])
                if (q["active"].get<bool>() && q["progress"].get<int>() > 0) seen.used.insert("quest counted");
            return s;
        }
        if (cmd.rfind("tap-tile ", 0) == 0) {
            int r = 0, c = 0;
            std::sscanf(cmd.c_str(), "tap-tile %d %d", &r, &c);
            const json before = driver.Run("state");
            const json* t = TileAt(before, r, c);
            // Only a fountain in the state "shown" counts; a tap on the tile in another state must
            // not be held against the rule.
            if (t && t->value("encounter", std::string()) == "fountain" && (*t)["state"] == "shown") {
                pending = {"fountain", before};
                waiting = true;
            }
        }
        for (const char* id : {"wizard.levelup", "well.drink", "teleport.go", "riddle.answer.", "imp.watch", "offer.card.",
                               "quest.accept"})
            if (cmd.find(id) != std::string::npos) {
                // Taken before the command runs below, so it shows the game ahead of the move.
                // Cutting the command from the id on keeps the ending, so one that ends in
                // offer.card.1 gives just that.
                pending = {cmd.substr(cmd.find(id)), driver.Run("state")};
                waiting = true;
            }
        json result = driver.Run(cmd);
        EXPECT_TRUE(result["ok"].get<bool>()) << cmd;
        // The effect is checked only once time has passed. State requests between the tap and the
        // advance return earlier and leave the flag set.
        if (waiting && cmd.rfind("advance", 0) == 0) {
            waiting = false;
            // A teleport lands after the fade.
            if (pending.what == "teleport.go") driver.Run("advance 1.5");
            // The imp pays when its video has run.
            if (pending.what == "imp.watch") driver.Run("advance 6");
            Check(pending, driver.Run("state"), seen);
        }
        return result;
    });
    const korvun::PlayStrategy::Result r = player.PlayDungeon();
    EXPECT_TRUE(r.left) << r.stuck;
}

TEST(EncountersGameTest, ASeedScanMeetsEveryKindAndEachDoesItsRule) {
    Seen seen;
    const std::set<std::string> every{"specialOffer", "wizard", "well", "fountain", "teleport2floors", "teleportToBottom",
                                      "calculations", "quest", "imp"};
    const std::set<std::string> rules{"fountain", "wizard.levelup", "well.drink", "teleport.go", "imp.watch",
                                      "offer.card.1", "quest.accept", "quest counted"};
    auto done = [&] {
        bool riddle = false;
        // The ending of a riddle answer varies, so any name with this beginning counts; the list
        // of rules holds only exact names.
        for (const auto& u : seen.used) riddle = riddle || u.rfind("riddle.answer.", 0) == 0;
        for (const auto& k : every)
            if (!seen.kinds.count(k)) return false;
        for (const auto& k : rules)
            if (!seen.used.count(k)) return false;
        return riddle;
    };
    // The seeds that met everything last time come first; should the floors change, the scan
    // goes on through the rest.
    std::vector<uint64_t> seeds{6, 18, 34, 37};
    // Adds the 36 seeds of 1 to 40 that aren't already in front, so none of the 40 is played
    // twice.
    for (uint64_t s = 1; s <= 40; ++s)
        if (std::find(seeds.begin(), seeds.end(), s) == seeds.end()) seeds.push_back(s);
    for (uint64_t seed : seeds) {
        if (done()) break;
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayAndCheck(seed, seen);
        // A fatal assertion in PlayAndCheck only leaves that function, so the scan has to stop
        // itself here.
        if (HasFatalFailure()) return;
    }
    for (const auto& k : every) EXPECT_TRUE(seen.kinds.count(k)) << k << " never met";
    for (const auto& k : rules) EXPECT_TRUE(seen.used.count(k)) << k << " never used";
    // Also covers the riddle, which the two loops above don't name.
    EXPECT_TRUE(done());
}

}  // namespace
