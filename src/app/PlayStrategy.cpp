#include "app/PlayStrategy.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/platform/NumberFormat.h"

namespace korvun {

using nlohmann::json;

namespace {


// Lower is done first: pick up what lies around (potions heal before a fight, spells are cast), explore, then
// fight, then leave.
// Encounter tiles the player uses: every kind, the imp's video included.
bool UsableEncounter(const json& t) {
    if (t["contains"] == "watchAd") return true;
    if (t["contains"] != "specialEncounter") return false;
    const std::string k = t.value("encounter", std::string());
    return k == "fountain" || k == "wizard" || k == "well" || k == "teleport2floors" || k == "teleportToBottom" ||
           k == "calculations" || k == "specialOffer" || k == "quest";
}

// Names one tile of one floor of one dungeon.
std::string TileKey(const json& state, const json& t) {
    const json& g = state["globals"];
    return g["ActualLocationDef"].dump() + "/" + g["actualDungeonFloor"].dump() + "/" + t["row"].dump() + "/" +
           t["column"].dump();
}

int Priority(const json& t) {
    const std::string c = t["contains"], s = t["state"];
    if (!t["interactable"].get<bool>()) return -1;
    if (s == "enabled") return 3;
    if (s != "shown") return -1;
    if (c == "Key") return 1;
    // A spell is cast where it lies: the rages and the frost armour help the next fights.
    if (c == "treasure" || c == "spell") return 2;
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
    const int64_t exchanges = (int64_t{hp} + heroStrength - 1) / std::max(1, heroStrength);
    return static_cast<int>(std::min<int64_t>(int64_t{strength} * exchanges, INT32_MAX));
}

bool HasButton(const json& buttons, const char* id) {
    if (!buttons.is_object() || !buttons.contains("buttons")) return false;
    for (const auto& b : buttons["buttons"])
        if (b.is_object() && b.value("id", std::string()) == id) return true;
    return false;
}

// What the screen shows, without the clocks that move on every frame.
json View(const json& state) {
    json view = state;
    for (const char* clock : {"time", "frame", "clock"}) view.erase(clock);
    return view;
}

}  // namespace

bool PlayStrategy::InWindows(const json& state, const char* name) {
    for (const auto& w : state["windows"])
        if (w.is_string() && w.get_ref<const std::string&>() == name) return true;
    return false;
}

bool PlayStrategy::NeedsButtons(const json& state) {
    for (const char* w : {"gameOver", "tutorial", "story", "chest", "newEquipmentFound", "wizard", "well", "teleport",
                          "riddle", "imp", "advert", "localQuestOffer", "specialOffer", "pause", "leaveDungeon"})
        if (InWindows(state, w)) return true;
    return false;
}

bool PlayStrategy::WouldLose(const json& state, const json& tile) const {
    // The hero's numbers as the stats bar shows them in the dungeon: hit points and strength with
    // what weapons and artefacts add. Each exchange the monster survives costs one of its blows;
    // reckoned so, a fight that takes all his hit points is one he keeps away from. (Counting on
    // striking first makes him fight more and die far more often, and clear no more.)
    const json& run = state["hero"]["run"];
    if (!run.is_object()) return false;
    const int hp = run.value("HP", 0);
    const int strength = std::max(1, run.value("strength", 1) + run.value("addedStrength", 0));
    return FightCost(tile, strength) >= hp;
}

const json* PlayStrategy::ChooseTile(const json& state) {
    const json& dungeon = state["dungeon"];
    const int sector = dungeon["ActualSector"]["Index"];
    // The stored strength leaves the weapons out, so costs are if anything too high.
    const int heroStrength = std::max(1, state["hero"].value("strength", 1));
    const json* best = nullptr;
    int bestPriority = 100, bestCost = 0;
    // Work left per sector decides which open door to take.
    std::map<int, int> work;
    int dangerous = 0;  // monsters the careful player will not fight
    const json* doors[2] = {nullptr, nullptr};
    wantsToLeave_ = false;
    for (const auto& t : dungeon["tiles"]) {
        int p = Priority(t);
        if (p < 0 && t["state"] == "shown" && t["interactable"].get<bool>() && UsableEncounter(t) &&
            !triedEncounters_.count(TileKey(state, t)))
            p = 2;
        if (p == 4 && style_ == Style::Careless) p = 0;
        if (p == 4 && style_ == Style::Careful && WouldLose(state, t)) {
            ++dangerous;
            p = -1;
        }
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
    if (best) return best;
    // Nothing left anywhere but fights he would lose: the careful player goes home with what he has.
    if (style_ == Style::Careful && dangerous > 0 && work.empty()) {
        wantsToLeave_ = true;
        return nullptr;
    }
    // Nothing here: go towards the side with work left, else away from where we came from.
    const json* door = nullptr;
    for (int side = 0; side < 2 && !door; ++side) {
        const int target = sector + (side ? 1 : -1);
        if (doors[side] && work[target] > 0) door = doors[side];
    }
    for (int side = 0; side < 2 && !door; ++side)
        if (doors[side] && sector + (side ? 1 : -1) != lastSector_) door = doors[side];
    if (!door) door = doors[0] ? doors[0] : doors[1];
    if (door) lastSector_ = sector;
    return door;
}

PlayStrategy::Move PlayStrategy::Next(const json& state, const json& buttons) {
    Move m;
    auto tap = [&m](std::string id, double settle) {
        m.kind = Move::Kind::Tap;
        m.id = std::move(id);
        m.settle = settle;
        return m;
    };
    // A target that does not take taps yet (windows block input for a moment) is waited for.
    auto wait = [&m](std::string what, double step, int patience) {
        m.waiting = std::move(what);
        m.settle = step;
        m.patience = patience;
        return m;
    };
    if (InWindows(state, "mainMenu")) {
        m.kind = Move::Kind::Left;
        return m;
    }
    if (InWindows(state, "gameOver")) {
        if (HasButton(buttons, "gameover.giveup")) return tap("gameover.giveup", 0.5);
        return wait("the game-over window takes no tap", 0.1, 20);
    }
    if (InWindows(state, "tutorial")) {
        // A hint covers the screen; its button, usable after a moment, does what the hint asks.
        if (HasButton(buttons, "tutorial.button")) return tap("tutorial.button", 0.7);
        return wait("the tutorial hint takes no tap", 0.1, 40);
    }
    if (InWindows(state, "story")) {
        // Read page by page: the window takes a tap a second after each page shows. A page
        // that never takes one is the last that may be shown, and only the close button ends it.
        const bool next = HasButton(buttons, "story.next");
        if (next || (HasButton(buttons, "story.close") && storyWaits_ >= 4)) {
            storyWaits_ = 0;
            return tap(next ? "story.next" : "story.close", 0.5);
        }
        ++storyWaits_;
        return wait("the story takes no tap", 0.5, 120);
    }
    if (InWindows(state, "newEquipmentFound")) {
        // A found item shows over the chest; the player reads it and goes on (an empty slot wore it already).
        if (HasButton(buttons, "newEquipmentFound.close")) return tap("newEquipmentFound.close", 0.7);
        return wait("the new item's window takes no tap", 0.1, 30);
    }
    // The encounters: each window is answered so that its tile is used up.
    if (InWindows(state, "wizard")) {
        if (HasButton(buttons, "wizard.levelup")) return tap("wizard.levelup", 0.7);
        if (HasButton(buttons, "wizard.close")) return tap("wizard.close", 0.7);
        return wait("the wizard takes no tap", 0.1, 30);
    }
    for (const char* w : {"well.drink", "teleport.go"}) {
        const std::string id = w;
        if (InWindows(state, id.substr(0, id.find('.')).c_str())) {
            if (HasButton(buttons, w)) return tap(id, 0.7);
            return wait("the " + id.substr(0, id.find('.')) + " takes no tap", 0.1, 30);
        }
    }
    if (InWindows(state, "riddle")) {
        const json& e = state["encounter"];
        const std::string answer = "riddle.answer." + e.value("correct", json(1)).dump();
        if (e.value("outcome", std::string()) == "open" && HasButton(buttons, answer.c_str())) return tap(answer, 0.7);
        if (e.value("outcome", std::string()) != "open" && HasButton(buttons, "riddle.close")) return tap("riddle.close", 0.7);
        return wait("the riddle takes no tap", 0.1, 30);
    }
    // A video runs its count-down to the end.
    if (InWindows(state, "advert")) return wait("the advert counts down", 1.0, 10);
    if (InWindows(state, "imp")) {
        // One try: a video that fails (adverts off) leaves the imp.
        if (state["encounter"].value("attempts", 0) == 0 && HasButton(buttons, "imp.watch")) return tap("imp.watch", 0.7);
        if (HasButton(buttons, "imp.close")) return tap("imp.close", 0.7);
        return wait("the imp takes no tap", 0.1, 30);
    }
    if (InWindows(state, "localQuestOffer")) {
        if (HasButton(buttons, "quest.accept")) return tap("quest.accept", 0.7);
        if (HasButton(buttons, "quest.reject")) return tap("quest.reject", 0.7);
        return wait("the quest giver takes no tap", 0.1, 30);
    }
    if (InWindows(state, "specialOffer")) {
        // The first card; once it is turned the merchant is left.
        const bool chosen = state["specialOffer"].is_object() && !state["specialOffer"].value("chosen", json()).is_null();
        if (!chosen && HasButton(buttons, "offer.card.1")) return tap("offer.card.1", 0.7);
        if (chosen && HasButton(buttons, "specialOffer.close")) return tap("specialOffer.close", 0.7);
        return wait("the merchant takes no tap", 0.1, 30);
    }
    if (InWindows(state, "chest")) {
        // The chest pays out tap by tap and leaves the dungeon by itself.
        if (HasButton(buttons, "chest.tap")) return tap("chest.tap", 0.5);
        return wait("the chest screen stays without a tap", 0.5, 120);
    }
    // Leaving on purpose: the pause menu, then its question.
    if (InWindows(state, "leaveDungeon")) {
        if (HasButton(buttons, "leave.yes")) return tap("leave.yes", 1.0);
        return wait("the leave question takes no tap", 0.1, 30);
    }
    if (InWindows(state, "pause")) {
        if (style_ == Style::Careful && HasButton(buttons, "pause.leave")) return tap("pause.leave", 0.7);
        if (HasButton(buttons, "pause.resume")) return tap("pause.resume", 0.7);
        return wait("the pause menu takes no tap", 0.1, 30);
    }
    // A fade between floors or out of the dungeon.
    if (state["dungeon"].is_null()) return wait("no dungeon and no menu", 0.5, 20);
    if (const json* t = ChooseTile(state)) {
        if (t->at("contains") == "monster" && t->at("state") == "shown") {
            // The careful player fires a ready artefact before he strikes (one at a time).
            if (style_ == Style::Careful && !artefactTapped_ && state["artefacts"].is_object() &&
                state["artefacts"].value("armed", json()).is_null())
                for (const auto& slot : state["artefacts"]["slots"])
                    if (slot.value("ready", false)) {
                        artefactTapped_ = true;
                        return tap("hud.artefact." + slot["slot"].dump(), 0.5);
                    }
            artefactTapped_ = false;
            const json& mon = t->at("monster");
            lastFoe_ = {mon.value("monsterIndex", 0), mon.value("boss", false),
                        state["globals"].value("actualDungeonFloor", 0)};
        }
        m.row = t->at("row").get<int>();
        m.column = t->at("column").get<int>();
        if (UsableEncounter(*t) && t->at("state") == "shown") triedEncounters_.insert(TileKey(state, *t));
        return tap("tile." + std::to_string(m.row) + "." + std::to_string(m.column), 0.7);
    }
    if (wantsToLeave_) return tap("hud.pause", 0.7);
    // Let delayed taps, flights and slides finish.
    return wait("nothing to tap on floor " + std::to_string(state["globals"].value("actualDungeonFloor", 0)), 0.5, 20);
}

PlayStrategy::Result PlayStrategy::PlayDungeon(int maxSteps) {
    Result r;
    // Idleness counts only while nothing on screen changes: a long story and the chest screen
    // take their time but are not stuck. The waits since the last tap on a tile bound it all.
    int idle = 0, lastFloor = -1, waits = 0;
    json lastView;
    while (r.steps < maxSteps) {
        r.encounters = static_cast<int>(triedEncounters_.size());
        const json state = run_("state");
        if (json view = View(state); view != lastView) {
            idle = 0;
            lastView = std::move(view);
        }
        if (++waits > kMaxWaits) {
            r.stuck = "no tile tap for " + std::to_string(kMaxWaits) + " rounds";
            return r;
        }
        if (!state["dungeon"].is_null() && !NeedsButtons(state) && !InWindows(state, "mainMenu")) {
            const int floor = state["globals"]["actualDungeonFloor"];
            if (floor != lastFloor) {
                lastFloor = floor;
                ++r.floorsSeen;
            }
        }
        const Move m = Next(state, NeedsButtons(state) ? run_("buttons") : json::object());
        if (m.kind == Move::Kind::Left) {
            r.left = true;
            return r;
        }
        if (m.kind == Move::Kind::Wait) {
            run_("advance " + eng::NumberFormat::Fixed(m.settle, 1));
            if (++idle > m.patience) {
                r.stuck = m.waiting;
                return r;
            }
            continue;
        }
        if (m.row >= 0) {
            run_("tap-tile " + std::to_string(m.row) + " " + std::to_string(m.column));
            waits = 0;
            ++r.steps;
        } else {
            run_("tap " + m.id);
            r.died = r.died || m.id == "gameover.giveup";
            r.leftWeak = r.leftWeak || m.id == "leave.yes";
            r.artefactTaps += m.id.rfind("hud.artefact.", 0) == 0;
            r.storyTaps += m.id == "story.next" || m.id == "story.close";
            r.chestTaps += m.id == "chest.tap";
        }
        idle = 0;
        run_("advance " + eng::NumberFormat::Fixed(m.settle, 1));
    }
    if (r.stuck.empty()) r.stuck = "step limit";
    return r;
}

}  // namespace korvun
