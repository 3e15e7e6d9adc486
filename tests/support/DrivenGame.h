#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"

namespace testing_support {

// A headless game on `dir` with the given seed at the given clock (ISO 8601, local time).
inline korvun::AppOptions ClockedOptions(const std::string& dir, uint64_t seed, const std::string& clock) {
    korvun::AppOptions o;
    o.headless = true;
    o.storeDir = dir;
    o.dataDir = KORVUN_SOURCE_DATA_DIR;
    o.seed = seed;
    o.seeded = true;
    o.clock = clock;
    return o;
}

// The real game, headless on the shipped data and a test's own store, at a fixed clock; unseeded,
// it draws its seed from the system as a player's launch does.
inline std::unique_ptr<korvun::App> HeadlessApp(const std::string& dir, uint64_t seed, bool seeded = true) {
    korvun::AppOptions o = ClockedOptions(dir, seed, "2026-12-23T10:00:00");
    o.seeded = seeded;
    return std::make_unique<korvun::App>(o);
}

// The tile at row, column of the dungeon in a state, or none.
inline const nlohmann::json* TileAt(const nlohmann::json& state, int row, int column) {
    if (state["dungeon"].is_null()) return nullptr;
    for (const auto& t : state["dungeon"]["tiles"])
        if (t["row"] == row && t["column"] == column) return &t;
    return nullptr;
}

// The store's indexed text of the given values: six digits per entry.
inline std::string IndexedText(const std::vector<int>& values) {
    std::string text;
    for (int v : values) {
        const std::string digits = std::to_string(v);
        text += std::string(6 - digits.size(), '0') + digits;
    }
    return text;
}

// That game driven through the driver's commands like a player.
struct DrivenGame {
    DrivenGame(const std::string& dir, uint64_t seed, bool seeded = true)
        : app(HeadlessApp(dir, seed, seeded)), driver(std::make_unique<korvun::Driver>(*app)) {}
    explicit DrivenGame(const korvun::AppOptions& options)
        : app(std::make_unique<korvun::App>(options)), driver(std::make_unique<korvun::Driver>(*app)) {}
    nlohmann::json Do(const std::string& cmd) {
        nlohmann::json r = nlohmann::json::parse(driver->Execute(cmd));
        EXPECT_TRUE(r["ok"].get<bool>()) << cmd << " -> " << r.dump();
        return r;
    }
    static bool Has(const nlohmann::json& state, const std::string& window) {
        for (const auto& w : state["windows"])
            if (w == window) return true;
        return false;
    }
    bool HasWindow(const std::string& name) { return Has(Do("state"), name); }
    // A tap on a target, then `settle` seconds of play; the state after.
    nlohmann::json TapAndSettle(const std::string& id, double settle = 1) {
        Do("tap " + id);
        Do("advance " + std::to_string(settle));
        return Do("state");
    }
    // A tap on a greyed button, where a player's finger would land, then `settle` seconds of play.
    nlohmann::json TapGreyed(const std::string& id, double settle = 1) {
        const nlohmann::json list = Do("buttons");
        for (const auto& b : list["disabled"])
            if (b["id"] == id) Do("tap-at " + std::to_string(b["x"].get<int>()) + " " + std::to_string(b["y"].get<int>()));
        Do("advance " + std::to_string(settle));
        return Do("state");
    }
    // Where a button is now: "offered", "greyed" (with its reason) or "absent".
    std::string Offer(const std::string& id, std::string* reason = nullptr) {
        const nlohmann::json list = Do("buttons");
        for (const auto& b : list["buttons"])
            if (b["id"] == id) return "offered";
        for (const auto& b : list["disabled"])
            if (b["id"] == id) {
                if (reason) *reason = b["reason"].get<std::string>();
                return "greyed";
            }
        return "absent";
    }
    // Advances in steps of 0.1 s until the state satisfies `done`; the seconds taken, or -1.
    double Until(const std::function<bool(const nlohmann::json&)>& done, double limit) {
        for (double t = 0; t <= limit; t += 0.1) {
            if (done(Do("state"))) return t;
            Do("advance 0.1");
        }
        return -1;
    }
    std::unique_ptr<korvun::App> app;
    std::unique_ptr<korvun::Driver> driver;
};

inline constexpr const char* kEveryHintSeen = "001001001001001001001001001001001001";

// Writes to the store on `dir`, in a launch of its own, a player who has accepted the notice and
// seen the intro and the given hints, then runs the given store commands; a later launch on
// `dir` starts on the main menu with that record.
inline void KnownPlayerStore(const std::string& dir, const std::vector<std::string>& store = {},
                             const std::string& hints = kEveryHintSeen) {
    DrivenGame setup(dir, 1);
    setup.Do("store-set-int LegalNoticeShown 1");
    setup.Do("store-set-int IntroPlayed 1");
    setup.Do("store-set-string TutorialStates " + hints);
    for (const std::string& c : store) setup.Do(c);
}

// A known player with the given store entries, launched with `seed` and taken from the main menu
// into dungeon `dungeon` of the selected hero.
inline std::unique_ptr<DrivenGame> KnownPlayerInDungeon(const std::string& dir, uint64_t seed,
                                                        const std::vector<std::string>& store, int dungeon) {
    KnownPlayerStore(dir, store);
    auto game = std::make_unique<DrivenGame>(dir, seed);
    game->Do("advance 5");
    EXPECT_EQ(game->Do("tap menu.play")["hit"], "menu.play");
    game->Do("advance 0.5");
    const std::string id = "select.dungeon." + std::to_string(dungeon);
    EXPECT_EQ(game->Do("tap " + id)["hit"], id);
    game->Do("advance 1");
    return game;
}

// A headless game in a window of the given size, for a player who has seen the intro and every
// hint (a first run on `dir` writes that to the store); the legal notice still comes.
inline korvun::AppOptions SizedKnownPlayer(const std::string& dir, int width, int height, uint64_t seed = 7) {
    {
        DrivenGame setup(dir, 1);
        setup.Do("store-set-int IntroPlayed 1");
        setup.Do("store-set-string TutorialStates 001001001001001001001001001001001001");
    }
    korvun::AppOptions o = ClockedOptions(dir, seed, "2026-12-23T10:00:00");
    o.width = width;
    o.height = height;
    return o;
}

}  // namespace testing_support
