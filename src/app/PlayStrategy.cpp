#include "app/PlayStrategy.h"

#include <algorithm>
#include <map>

namespace korvun {

using nlohmann::json;

namespace {

bool InWindows(const json& state, const char* name) {
    for (const auto& w : state["windows"])
        if (w.is_string() && w.get_ref<const std::string&>() == name) return true;
    return false;
}

// Lower is done first: pick up what lies around (potions heal before a fight), explore, then
// fight, then leave.
int Priority(const json& t) {
    const std::string c = t["contains"], s = t["state"];
    if (!t["interactable"].get<bool>()) return -1;
    if (s == "enabled") return 3;
    if (s != "shown") return -1;
    if (c == "Key") return 1;
    if (c == "treasure") return 2;
    if (c == "monster") return 4;
    if (c == "stairsOrChest" && t["unlocked"].get<bool>()) return 5;
    return -1;
}

// What a fight to the kill is likely to cost the hero: one blow of the monster for every
// exchange it survives, and one more in case it strikes first in the last.
int FightCost(const json& t, int heroStrength) {
    const json& m = t["monster"];
    if (!m.is_object()) return 0;
    const int hp = m.value("HP", 0), strength = m.value("strength", 0);
    const int exchanges = (hp + heroStrength - 1) / heroStrength;
    return strength * exchanges;
}

// A hint covers the screen; its button, usable after a moment, does what the hint asks.
__attribute__((noinline)) bool PassHint(const PlayStrategy::Command& run) {
    const std::string id = "tutorial.button";
    for (int i = 0; i < 40; ++i) {
        const json buttons = run("buttons");
        for (const auto& b : buttons["buttons"])
            if (b.value("id", std::string()) == id) {
                run("tap " + id);
                run("advance 0.7");
                return true;
            }
        run("advance 0.1");
    }
    return false;
}

// What the screen shows, without the clocks that move on every frame.
json View(const json& state) {
    json view = state;
    for (const char* clock : {"time", "frame", "clock"}) view.erase(clock);
    return view;
}

}  // namespace

bool PlayStrategy::Step(const json& state) {
    const json& dungeon = state["dungeon"];
    const int sector = dungeon["ActualSector"]["Index"];
    // The stored strength leaves the weapons out, so costs are if anything too high.
    const int heroStrength = std::max(1, state["hero"].value("strength", 1));
    const json* best = nullptr;
    int bestPriority = 100, bestCost = 0;
    // Work left per sector decides which open door to take.
    std::map<int, int> work;
    const json* doors[2] = {nullptr, nullptr};
    for (const auto& t : dungeon["tiles"]) {
        const int p = Priority(t);
        if (p >= 0) ++work[t["sector"].get<int>()];
        if (t["sector"] != sector) continue;
        const int cost = p == 4 ? FightCost(t, heroStrength) : 0;
        if (p >= 0 && (p < bestPriority || (p == bestPriority && cost < bestCost))) {
            best = &t;
            bestPriority = p;
            bestCost = cost;
        }
        const std::string c = t["contains"];
        if ((c == "localDoorLeft" || c == "localDoorRight") && t["state"] == "shown" && t["unlocked"].get<bool>())
            doors[c == "localDoorRight" ? 1 : 0] = &t;
    }
    if (!best) {
        // Nothing here: go towards the side with work left, else away from where we came from.
        const json* door = nullptr;
        for (int side = 0; side < 2 && !door; ++side) {
            const int target = sector + (side ? 1 : -1);
            if (doors[side] && work[target] > 0) door = doors[side];
        }
        for (int side = 0; side < 2 && !door; ++side)
            if (doors[side] && sector + (side ? 1 : -1) != lastSector_) door = doors[side];
        if (!door) door = doors[0] ? doors[0] : doors[1];
        if (!door) return false;
        best = door;
        lastSector_ = sector;
    }
    run_("tap-tile " + std::to_string(best->at("row").get<int>()) + " " + std::to_string(best->at("column").get<int>()));
    run_("advance 0.7");
    return true;
}

bool PlayStrategy::TapWhenReady(const std::string& id) {
    for (int i = 0; i < 20; ++i) {
        const json buttons = run_("buttons");
        for (const auto& b : buttons["buttons"])
            if (b.value("id", std::string()) == id) {
                run_("tap " + id);
                return true;
            }
        run_("advance 0.1");
    }
    return false;
}

PlayStrategy::Result PlayStrategy::PlayDungeon(int maxSteps) {
    Result r;
    // Idleness counts only while nothing on screen changes: a long story and the chest screen
    // take their time but are not stuck. The waits since the last tap on a tile bound it all.
    int idle = 0, lastFloor = -1, storyWaits = 0, waits = 0;
    json lastView;
    while (r.steps < maxSteps) {
        const json state = run_("state");
        if (json view = View(state); view != lastView) {
            idle = 0;
            lastView = std::move(view);
        }
        if (++waits > kMaxWaits) {
            r.stuck = "no tile tap for " + std::to_string(kMaxWaits) + " rounds";
            return r;
        }
        if (InWindows(state, "mainMenu")) {
            r.left = true;
            return r;
        }
        if (InWindows(state, "gameOver")) {
            if (!TapWhenReady("gameover.giveup")) {
                r.stuck = "the game-over window takes no tap";
                return r;
            }
            r.died = true;
            run_("advance 0.5");
            continue;
        }
        if (InWindows(state, "tutorial")) {
            if (!PassHint(run_)) {
                r.stuck = "the tutorial hint takes no tap";
                return r;
            }
            continue;
        }
        if (InWindows(state, "story")) {
            // Read page by page: the window takes a tap a second after each page shows. A page
            // that never takes one is the last that may be shown, and only the close button ends it.
            const json buttons = run_("buttons");
            bool next = false, close = false;
            for (const auto& b : buttons["buttons"]) {
                next = next || b["id"] == "story.next";
                close = close || b["id"] == "story.close";
            }
            if (next || (close && storyWaits >= 4)) {
                run_(next ? "tap story.next" : "tap story.close");
                ++r.storyTaps;
                storyWaits = 0;
                idle = 0;
            } else {
                ++storyWaits;
            }
            run_("advance 0.5");
            if (++idle > 120) {
                r.stuck = "the story takes no tap";
                return r;
            }
            continue;
        }
        if (InWindows(state, "chest")) {
            // The chest pays out tap by tap and leaves the dungeon by itself.
            const json buttons = run_("buttons");
            for (const auto& b : buttons["buttons"])
                if (b.value("id", std::string()) == "chest.tap") {
                    run_("tap chest.tap");
                    ++r.chestTaps;
                    idle = 0;
                }
            run_("advance 0.5");
            if (++idle > 120) {
                r.stuck = "the chest screen stays without a tap";
                return r;
            }
            continue;
        }
        if (state["dungeon"].is_null()) {
            run_("advance 0.5");  // a fade between floors or out of the dungeon
            if (++idle > 20) {
                r.stuck = "no dungeon and no menu";
                return r;
            }
            continue;
        }
        const int floor = state["globals"]["actualDungeonFloor"];
        if (floor != lastFloor) {
            lastFloor = floor;
            ++r.floorsSeen;
        }
        if (Step(state)) {
            idle = 0;
            waits = 0;
            ++r.steps;
            continue;
        }
        run_("advance 0.5");  // let delayed taps, flights and slides finish
        if (++idle > 20) {
            r.stuck = "nothing to tap on floor " + std::to_string(floor);
            return r;
        }
    }
    if (r.stuck.empty()) r.stuck = "step limit";
    return r;
}

}  // namespace korvun
