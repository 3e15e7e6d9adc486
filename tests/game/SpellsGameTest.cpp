/*
 * Lets the scripted player clear dungeon 2 under successive seeds and checks each spell it sets
 * off against the game state before and after. PlayAndCheck puts itself between PlayStrategy and
 * the Driver: it takes a state before each tile tap, notes a coming cast in a Pending, and hands
 * it to CheckCast after the next advance. Seen gathers the coverage across seeds, which decides
 * when the scan may stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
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

// Under the default rounding mode nearbyint takes halves to the even neighbour: 30.5 becomes 30
// and 31.5 becomes 32.
int Rounded(double x) { return static_cast<int>(std::nearbyint(x)); }

// What the casts seen over the whole scan covered.
struct Seen {
    std::set<std::string> cast;
    // Counts of monsters, not of bombs: hit next to the bomb, hit two tiles away, and left unhurt
    // at exactly three tiles in the same sector.
    int innerRing = 0, outerRing = 0, spared = 0;
};

// A cast the scripted player is about to make: the spell and the game just before it.
struct Pending {
    std::string spell, power;
    int row = 0, column = 0;
    json before;
};

void CheckCast(const Pending& p, const json& after, Seen& seen) {
    SCOPED_TRACE(p.spell + " at " + std::to_string(p.row) + "," + std::to_string(p.column));
    seen.cast.insert(p.spell);
    const json& was = p.before["hero"]["run"];
    const json& now = after["hero"]["run"];
    const json* tile = TileAt(after, p.row, p.column);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ((*tile)["contains"], "nothing") << "a cast empties its tile";
    // Both rages share the rage1 fields and differ only in the count. At strength 60 a first cast
    // adds 30 and gives 90; a second cast while it runs leaves both 90 and 30 as they are.
    if (p.power == "spell_rage1" || p.power == "spell_rage2") {
        EXPECT_EQ(now["rage1"], p.power == "spell_rage1" ? 10 : 20);
        if (was["rage1"] == 0) {
            const int added = Rounded(was["strength"].get<int>() * 0.5);
            EXPECT_EQ(now["rage1AddedStrength"], added);
            EXPECT_EQ(now["strength"], was["strength"].get<int>() + added);
        } else {
            // A running rage takes the new count but adds no strength again.
            EXPECT_EQ(now["strength"], was["strength"]);
            EXPECT_EQ(now["rage1AddedStrength"], was["rage1AddedStrength"]);
        }
    } else if (p.power == "spell_shield1") {
        EXPECT_EQ(now["shield1"], 15);
        // Renewing keeps the absorb value; a fresh armour absorbs 2 in the first dungeons.
        EXPECT_EQ(now["shield1Added"], was["shield1"] == 0 ? json(2) : was["shield1Added"]);
    } else if (p.power == "malus01_poisonCloud") {
        const int base = p.before["hero"]["HP"], lost = was["HP"].get<int>() - now["HP"].get<int>();
        // A hero brought to 0 may have had less left than the cloud takes, so the range holds only
        // for a survivor. With a base of 400 the loss lies between 24 and 36.
        if (now["HP"] > 0) {
            EXPECT_GE(lost, Rounded(0.06 * base));
            EXPECT_LE(lost, Rounded(0.09 * base));
        }
        EXPECT_GT(lost, 0);
    } else if (p.power == "p10_hitMonstersAround") {
        for (const auto& t : p.before["dungeon"]["tiles"]) {
            if (t["contains"] != "monster" || !t.contains("monster")) continue;
            const int r = t["row"], c = t["column"];
            const json* later = TileAt(after, r, c);
            ASSERT_NE(later, nullptr);
            // A killed monster no longer stands on its tile, so it counts as having 0 HP, which
            // also passes as a loss.
            const bool dead = (*later)["contains"] != "monster";
            const int hpBefore = t["monster"]["HP"], hpAfter = dead ? 0 : (*later)["monster"]["HP"].get<int>();
            const int dr = std::abs(r - p.row), dc = std::abs(c - p.column);
            // The reach is a square of five by five tiles, limited to shown tiles of the current
            // sector. For a bomb at 4,4 a monster at 6,5 is in the outer ring, and one at 7,4 is
            // out of reach.
            const bool inRange = t["state"] == "shown" && t["sector"] == p.before["dungeon"]["ActualSector"]["Index"] &&
                                 dr < 3 && dc < 3;
            if (inRange) {
                EXPECT_LT(hpAfter, hpBefore) << "monster at " << r << "," << c;
                ++(dr <= 1 && dc <= 1 ? seen.innerRing : seen.outerRing);
            } else {
                EXPECT_EQ(hpAfter, hpBefore) << "monster at " << r << "," << c << " is out of the bomb's reach";
                if (t["sector"] == p.before["dungeon"]["ActualSector"]["Index"] && std::max(dr, dc) == 3) ++seen.spared;
            }
        }
    }
}

// Hero 1 in dungeon 2 (the great rage appears from there on) with the given seed, played by the
// scripted player; every spell it casts is checked against the game before and after.
void PlayAndCheck(uint64_t seed, Seen& seen) {
    TempDir dir;
    const auto game = testing_support::KnownPlayerInDungeon(
        dir.path(), seed, {"store-set-int LocationsFinished0 1", "store-set-int HP1 400", "store-set-int STR1 60"}, 2);
    korvun::Driver& driver = *game->driver;
    ASSERT_EQ(driver.Run("state")["globals"]["actualDungeon"], 2);
    Pending pending;
    bool waiting = false;
    korvun::PlayStrategy player([&](const std::string& cmd) {
        if (cmd.rfind("tap-tile ", 0) == 0) {
            // Taken before the command runs, because the tap itself changes the tile and the hero.
            const json before = driver.Run("state");
            int r = 0, c = 0;
            std::sscanf(cmd.c_str(), "tap-tile %d %d", &r, &c);
            const json* t = TileAt(before, r, c);
            // A shown spell is cast by the tap; a poison cloud goes off when its tile is revealed.
            if (t && t->contains("spell") && ((*t)["state"] == "shown" || (*t)["spell"]["power"] == "malus01_poisonCloud")) {
                pending = {(*t)["spell"]["name"], (*t)["spell"]["power"], r, c, before};
                waiting = true;
            }
        }
        json result = driver.Run(cmd);
        EXPECT_TRUE(result["ok"].get<bool>()) << cmd;
        // The check waits for the player's next advance, so that frames have passed since the tap.
        if (waiting && cmd.rfind("advance", 0) == 0) {
            waiting = false;
            CheckCast(pending, driver.Run("state"), seen);
        }
        return result;
    });
    const korvun::PlayStrategy::Result r = player.PlayDungeon();
    EXPECT_TRUE(r.left) << r.stuck;
}

TEST(SpellsGameTest, ASeedScanCastsEverySpellAndEachDoesWhatItShould) {
    Seen seen;
    const std::set<std::string> every{"bomb", "poisonCloud", "rage", "greatRage", "frostArmour"};
    for (uint64_t seed = 1; seed <= 40 && (seen.cast != every || seen.spared == 0 || seen.outerRing == 0); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayAndCheck(seed, seen);
        // A failed ASSERT leaves only the function it stands in, so the scan has to ask for it
        // here to stop.
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(seen.cast, every);
    EXPECT_GT(seen.innerRing, 0);
    EXPECT_GT(seen.outerRing, 0);
    EXPECT_GT(seen.spared, 0) << "no bomb had a monster three tiles away";
}

}  // namespace
