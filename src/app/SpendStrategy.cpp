/*
 * Plays the menu between two runs by sending text commands through `run_` and reading the JSON
 * that comes back. Each step looks at fresh `state` or `buttons` output before it taps, since a
 * tap can change what is on offer. Steps that open a window close it through BackToMenu, because
 * the next one looks for its buttons on the menu.
 */
#include "app/SpendStrategy.h"

#include "app/PlayStrategy.h"

namespace korvun {

using nlohmann::json;

namespace {

constexpr auto InWindows = &PlayStrategy::InWindows;

}  // namespace

// Adds up the tallies of several visits; a new field in Spent has to be added here too, or its sum
// stays behind.
SpendStrategy::Spent& SpendStrategy::Spent::operator+=(const Spent& o) {
    levels += o.levels;
    itemUpgrades += o.itemUpgrades;
    artefactUpgrades += o.artefactUpgrades;
    equipped += o.equipped;
    questsClaimed += o.questsClaimed;
    chests += o.chests;
    return *this;
}

bool SpendStrategy::Offered(const std::string& id) {
    const json b = run_("buttons");
    for (const auto& e : b["buttons"])
        if (e.value("id", std::string()) == id) return true;
    return false;
}

void SpendStrategy::Tap(const std::string& id, double settle) {
    run_("tap " + id);
    run_("advance " + std::to_string(settle));
}

// `n` counts taps and `round` also counts waits, so with `most` at 30 the loop ends after 120
// rounds at the latest. A button that is gone while `itemDetail` reports an upgrade in progress is
// waited for; gone otherwise, it means there is nothing more to buy.
int SpendStrategy::TapWhileOffered(const std::string& id, int most) {
    int n = 0;
    // An upgrade's effect holds the window's buttons for a moment: each round waits a little first.
    for (int round = 0; n < most && round < most * 4; ++round) {
        if (Offered(id)) {
            Tap(id, 0.3);
            ++n;
        } else {
            const json s = run_("state");
            const bool busy = s["itemDetail"].is_object() && s["itemDetail"].value("upgrading", false);
            if (!busy) break;
            run_("advance 0.3");
        }
    }
    return n;
}

// State is read again after each press, as closing one window may uncover another. After eight
// presses it gives up and returns, whatever is still open.
void SpendStrategy::BackToMenu() {
    // Whatever is still open closes with the back key, as a player would leave it.
    for (int i = 0; i < 8; ++i) {
        const json s = run_("state");
        bool open = false;
        for (const char* w : {"quests", "dailyReward", "itemDetail", "artefactDetail", "inventory", "shop", "selectDungeon",
                              "purchaseConfirm", "newEquipmentFound"})
            open = open || InWindows(s, w);
        if (!open) return;
        run_("key back");
        run_("advance 0.5");
    }
}

void SpendStrategy::ClaimQuests(Spent& spent) {
    if (!run_("state").value("questsBadge", false)) return;
    Tap("menu.quests", 0.8);
    for (int pass = 0; pass < 20; ++pass) {
        // The list is read anew for each claim. When several claims are on offer the last one
        // listed is taken, and the others follow in later passes.
        const json b = run_("buttons");
        std::string claim;
        for (const auto& e : b["buttons"])
            if (e.value("id", std::string()).rfind("quests.claim.", 0) == 0) claim = e["id"];
        if (claim.empty()) break;
        Tap(claim, 0.6);
        ++spent.questsClaimed;
    }
    BackToMenu();
}

void SpendStrategy::OpenFreeChest(Spent& spent) {
    const json d = run_("state")["dailyReward"];
    if (!d.is_object() || !d.value("badge", false)) return;
    Tap("menu.chest", 0.8);
    // The window opened but offers nothing to take, so it is closed again and no chest is counted.
    if (!Offered("daily.take")) return BackToMenu();
    Tap("daily.take", 0.8);
    ++spent.chests;
    // The chest screen pays out tap by tap and closes by itself.
    for (int i = 0; i < 120; ++i) {
        const json s = run_("state");
        // The window's disappearance ends the loop. Each round advances 0.4 whether it taps or
        // waits, so a chest gets at most 120 * 0.4 = 48.
        if (!InWindows(s, "chest")) break;
        if (Offered("chest.tap")) Tap("chest.tap", 0.4);
        else run_("advance 0.4");
    }
    run_("advance 1");
    BackToMenu();
}

void SpendStrategy::Items(Spent& spent) {
    for (const char* slot : {"weapon", "shield", "helmet", "armour"}) {
        const std::string id = std::string("hero.slot.") + slot;
        if (!Offered(id)) continue;
        Tap(id, 0.8);
        json detail = run_("state")["itemDetail"];
        if (!detail.is_object()) {
            BackToMenu();
            continue;
        }
        // The best of his items of this kind: the catalogue lists them rising in class.
        int best = 0, bestIndex = detail.value("index", 0);
        // `bestIndex` starts at the index of the item shown, so only a higher one counts, and
        // `best` is the button number, from 1. With index 3 shown and a list of 2, 3, 5, the third
        // entry wins and `item.list.3` is tapped; 0 means nothing better.
        const json& list = detail["list"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].value("index", 0) > bestIndex) {
                bestIndex = list[i]["index"];
                best = static_cast<int>(i) + 1;
            }
        if (best > 0) {
            Tap("item.list." + std::to_string(best), 0.6);
            if (Offered("item.equip")) {
                Tap("item.equip", 0.6);
                ++spent.equipped;
            }
        }
        // Upgrades come after the swap, so they go to the better item and not to the one it
        // replaced.
        spent.itemUpgrades += TapWhileOffered("item.upgrade", 30);
        BackToMenu();
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string id = "hero.artefact." + std::to_string(n);
        if (!Offered(id)) continue;
        Tap(id, 0.8);
        spent.artefactUpgrades += TapWhileOffered("artefact.upgrade", 30);
        BackToMenu();
    }
}

// Starts by closing whatever the run left open. Quests and the chest come before the buying, so
// that what they pay can be spent in the same visit.
SpendStrategy::Spent SpendStrategy::BetweenRuns() {
    Spent spent;
    BackToMenu();
    ClaimQuests(spent);
    OpenFreeChest(spent);
    // Levels first (gold buys nothing else here), then the items the materials go to.
    spent.levels += TapWhileOffered("hero.upgrade", 100);
    Items(spent);
    return spent;
}

}  // namespace korvun
