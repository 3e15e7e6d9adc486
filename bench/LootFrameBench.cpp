// One dungeon frame with the loot in motion: ten pick icons flying to the display and the
// floating pickup labels showing, updated and drawn offscreen at the default window size and
// at 540 x 960.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Log.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/combat/HitInfo.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/dungeon/Sector.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/scenes/GameSession.h"
#include "game/scenes/Ui.h"
#include "game/ui/StatText.h"

namespace {

// Times dungeon frames under a steady load of pickup effects. Setup creates the counters the icons
// fly to and reveals the tiles they leave from; after that keepBusy restarts whatever has
// finished, before each timed step. Effects are reused from the pools held by the rewards and
// monsters managers, with an inactive object meaning a free one. The draw flag separates the cost
// of updating from that of updating plus drawing, and a zero width and height leave the default
// window size.
void LootFrame(benchmark::State& state, bool draw, int width = 0, int height = 0) {
    korvun::AppOptions o = bench_support::HeadlessOptions(0, 3);
    o.width = width;
    o.height = height;
    bench_support::InDungeon run("loot", o);
    korvun::App& app = run.app;
    korvun::Driver& driver = run.driver;

    // Counters of our own where the display's would be, so the icons have somewhere to go.
    korvun::ObjectLinks* links = korvun::ObjectLinks::instance;
    korvun::RewardsManager* rm = korvun::RewardsManager::instance;
    eng::GameObject* hud = rm->gameObject();
    // Puts the label and its StatText on one object and links them by hand; returning the StatText
    // lets the caller register it with ObjectLinks.
    auto stat = [&](const char* name, float x) {
        eng::Text* t = korvun::ui::Label(hud, name, {.centre = {x, 24}, .size = {60, 20}, .text = "0", .fontSize = 14});
        auto* s = t->gameObject()->AddComponent<korvun::StatText>();
        s->text = t;
        return s;
    };
    // Each assignment replaces the whole list, so element 0 is certain to be the counter made here
    // when the targets are collected below.
    links->goldIconsText = {stat("Gold", 320)};
    links->HPIconsText = {stat("HP", 40)};
    links->strengthIconsText = {stat("Strength", 120)};

    // The first sector's tiles, revealed, are where the icons take off.
    korvun::AreaManager* am = korvun::AreaManager::instance;
    std::vector<korvun::Location*> tiles;
    const korvun::Sector* sector = korvun::Globals::Sectors[0];
    for (int r = sector->StartingRow; r < sector->StartingRow + am->RowsInArea; ++r)
        for (int c = sector->StartingCollumn; c < sector->StartingCollumn + am->CollumnsInArea; ++c) {
            korvun::Location* t = am->FindLocation(r, c);
            // Two separate tests rather than an else: a hidden tile that becomes enabled here is
            // shown by the next line in the same pass.
            if (t->state == korvun::Location::State::hidden) t->EnableLocation(true);
            if (t->state == korvun::Location::State::enabled) t->ShowLocation(0, false, false);
            tiles.push_back(t);
        }
    driver.Run("advance 1");
    const korvun::Treasure* coin = app.game().areas().treasures->Find("gold1");
    const std::vector<eng::GameObject*> targets = {links->goldIconsText[0]->gameObject(), links->HPIconsText[0]->gameObject(),
                                                  links->strengthIconsText[0]->gameObject()};
    size_t next = 0;
    // Keeps every icon in the air and the labels up: an arrival is sent off again at once.
    auto keepBusy = [&] {
        for (korvun::MoveTowardsObject* icon : rm->pickTreasureIcons)
            if (!icon->gameObject()->activeSelf()) {
                // One running number picks both ends of the flight. Starting from 0, the first
                // icon leaves tiles[0], next becomes 1, and the target is therefore targets[1],
                // the HP counter. The modulo wraps round when the tiles run out.
                korvun::Location* from = tiles[next++ % tiles.size()];
                icon->Go(coin->treasureSprite, from->gameObject(), targets[next % targets.size()], 1, {}, false, true,
                         rm->ItemMoveSpeed);
            }
        for (korvun::HitInfo* h : korvun::MonstersManager::instance->hitInfo)
            if (!h->gameObject()->activeSelf()) {
                // Labels advance the same number as the icons, so they also shift which tile and
                // target the next icon gets.
                korvun::Location* at = tiles[next++ % tiles.size()];
                korvun::MonstersManager::instance->ShowHitInfo(at, 0, "Gold <color=#FF0>+12</color>", false, {1, 1, 1, 1}, false);
            }
    };
    keepBusy();
    app.StepFrames(10);
    // Restarts anything that ended during the ten frames, so the warming draw below sees the full
    // load.
    keepBusy();
    app.backend().Present(app.session(), true);  // warm the caches
    for (auto _ : state) {
        // Runs inside the timed part, so restarting effects is charged to the step-only variant as
        // well.
        keepBusy();
        app.StepFrames(1);
        if (draw) app.backend().Present(app.session(), true);
    }
    state.counters["icons"] = static_cast<double>(rm->pickTreasureIcons.size());
    // The step-only loop never calls Present, so there this reflects drawing done before the loop.
    state.counters["drawCalls"] = static_cast<double>(app.backend().drawCalls());
}
void BM_LootFrame(benchmark::State& state) { LootFrame(state, true); }
void BM_LootStepOnly(benchmark::State& state) { LootFrame(state, false); }
void BM_LootFrameLarge(benchmark::State& state) { LootFrame(state, true, 540, 960); }
BENCHMARK(BM_LootFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LootFrameLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LootStepOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
