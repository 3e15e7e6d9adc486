/*
 * Plays one simulated player's game from a fresh store to its last run and returns it as JSON.
 * PlayGame prepares the store with a first App, closes that, then opens the real App on the same
 * folder. From there each command goes through the `run` lambda, which the strategies get too, so
 * frames, seconds and counts are gathered in one place. A round reads the state, lets the spender
 * spend, taps into the next dungeon, plays it, and takes the results from the difference between
 * the states before and after.
 */
#include "app/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/App.h"
#include "app/Driver.h"
#include "app/PlayStrategy.h"
#include "app/Replay.h"
#include "app/SpendStrategy.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/combat/Monster.h"
#include "game/combat/MonsterCatalogue.h"

namespace korvun {

using nlohmann::json;

namespace {

constexpr int kDungeons = 12;

// A store folder of its own for one game, gone with it.
struct GameFolder {
    GameFolder() {
        // In memory where the machine offers it: the store syncs every transaction to its disk.
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        // mkdtemp writes the final name over the X letters, so it needs a buffer of its own. When
        // it fails, path stays empty, which PlayGame checks before it opens an App.
        std::string tmpl = (base / "korvun-sim-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~GameFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Anything but an array counts as 0, and entries that are not whole numbers are skipped.
int Sum(const json& values) {
    int total = 0;
    if (values.is_array())
        for (const auto& v : values)
            if (v.is_number_integer()) total += v.get<int>();
    return total;
}

// Heroes count from 1. Hero 0 would turn into the largest size_t, fail the size check and give 0,
// as would an entry the array does not have.
int HeroEntry(const json& values, int hero) {
    const size_t i = static_cast<size_t>(hero - 1);
    return values.is_array() && i < values.size() && values[i].is_number_integer() ? values[i].get<int>() : 0;
}

bool InMainMenu(const json& state) {
    for (const auto& w : state["windows"])
        if (w == "mainMenu") return true;
    return false;
}

// Every name but careless plays carefully, which is how the spender gets his style in the dungeon.
PlayStrategy::Style StyleOf(const std::string& player) {
    return player == "careless" ? PlayStrategy::Style::Careless : PlayStrategy::Style::Careful;
}

json SpentJson(const SpendStrategy::Spent& s) {
    return {{"levels", s.levels},     {"itemUpgrades", s.itemUpgrades}, {"artefactUpgrades", s.artefactUpgrades},
            {"equipped", s.equipped}, {"questsClaimed", s.questsClaimed}, {"chests", s.chests}};
}

}  // namespace

bool KnownPlayer(const std::string& name) { return name == "careless" || name == "careful" || name == "spender"; }

json PlayGame(const GamePlan& plan, const std::function<void(const json&)>& onRun) {
    json game = {{"hero", plan.hero}, {"player", plan.player}, {"seed", plan.seed}, {"runs", json::array()}};
    // Declared before both Apps, so it is destroyed after them: the folder must outlive the store
    // opened in it.
    GameFolder folder;
    if (folder.path.empty()) {
        game["error"] = "no folder for the store";
        return game;
    }
    eng::Log::quiet = true;
    AppOptions o;
    o.headless = true;
    o.storeDir = folder.path;
    o.dataDir = plan.gameData;
    o.seed = plan.seed;
    o.seeded = true;
    o.clock = plan.clock;
    {
        // A new player who has read the notice, seen the intro and every hint, with this hero freed and chosen.
        App setup(o);
        // These commands write to the store on disk. The block ends before the real App is built,
        // so that one starts with the values in place.
        Driver d(setup);
        d.Run("store-set-int LegalNoticeShown 1");
        d.Run("store-set-int IntroPlayed 1");
        d.Run("store-set-string TutorialStates 001001001001001001001001001001001001");
        if (plan.hero > 1) {
            d.Run("store-set-int UnlockedCharacter" + std::to_string(plan.hero) + " 1");
            d.Run("store-set-int Character " + std::to_string(plan.hero));
        }
    }
    App app(o);
    Driver driver(app);
    driver.SetLogicOnly(true);
    eng::Time::timeScale = plan.timeScale;
    std::unique_ptr<ReplayLog> log;
    // Begun after the setup, so the log's starting store already holds the prepared values and no
    // setup command is recorded.
    if (!plan.replayDir.empty()) {
        log = std::make_unique<ReplayLog>(ReplayLog::Begin(app, o));
        driver.RecordInto(log.get());
    }
    // A null entry becomes an empty name rather than being left out, so positions still match the
    // monster numbers used for the foe below.
    std::vector<std::string> monsterNames;
    for (const auto& m : app.game().data().monsters.monsters) monsterNames.push_back(m ? m->monsterName : std::string());

    // The strategies speak in seconds of play; faster time covers them in fewer frames.
    const double scale = plan.timeScale;
    int64_t frames = 0;
    std::map<std::string, double> spentOn;  // seconds per command, for the speed figures
    std::map<std::string, int> counted;
    auto run = [&](const std::string& line) -> json {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string word = line.substr(0, line.find(' '));
        json reply;
        if (word == "advance") {
            const double secs = std::atof(line.c_str() + 8);
            // Half a second is 30 frames at scale 1 and 7.5, so 8, at scale 4. The small
            // subtraction keeps a rounding error just above 30 from making it 31, and at least one
            // frame passes.
            const int n = std::max(1, static_cast<int>(std::ceil(secs * 60.0 / scale - 1e-6)));
            frames += n;
            reply = driver.Run("frames " + std::to_string(n));
        } else {
            reply = driver.Run(line);
        }
        spentOn[word] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++counted[word];
        return reply;
    };
    // The request for a review comes over the menu now and then, also as PLAY is tapped: the
    // player declines it and taps again. A window still coming up shows no buttons yet.
    auto tapped = [&](const std::string& id) {
        // With nothing offered this gives up after 30 waits of 0.2 seconds, 6 seconds of play.
        // True means the tap hit this very button; a tap that hit something else is not repeated.
        for (int i = 0; i < 30; ++i) {
            bool review = false, offered = false;
            const json list = run("buttons");
            for (const auto& b : list["buttons"]) {
                review = review || b.value("id", std::string()) == "review.close";
                offered = offered || b.value("id", std::string()) == id;
            }
            if (review) {
                run("tap review.close");
                run("advance 0.7");
                continue;
            }
            if (offered) return run("tap " + id).value("hit", json()) == id;
            run("advance 0.2");
        }
        return false;
    };

    run("advance 5");
    SpendStrategy::Spent spentSoFar;
    const int h = plan.hero;
    for (int n = 1; n <= plan.runs; ++n) {
        json s = run("state");
        const int finished = HeroEntry(s["playerStats"]["finishedDungeon"], h);
        if (finished >= kDungeons) break;
        json r = {{"run", n}};
        if (plan.player == "spender") {
            const SpendStrategy::Spent spent = SpendStrategy(run).BetweenRuns();
            spentSoFar += spent;
            r["spent"] = SpentJson(spent);
            s = run("state");
        }
        // These references point into `s`, so they are taken only after the spender's fresh state
        // was assigned. It also means that what he spent does not lower the earnings.
        const json& ci = s["characterInfo"];
        r["entry"] = {{"level", ci.value("level", 0)}, {"strength", ci.value("strength", 0) + ci.value("strengthBonus", 0)},
                      {"HP", ci.value("hp", 0)}};
        const json& ps = s["playerStats"];
        const int gold = HeroEntry(ps["gold"], h), gems = Sum(ps["gems"]), materials = Sum(ps["materials"]);
        const int dungeon = finished + 1;
        r["dungeon"] = dungeon;
        const std::string select = "select.dungeon." + std::to_string(dungeon);
        if (!tapped("menu.play")) {
            r["stuck"] = "PLAY took no tap";
            r["windows"] = run("state")["windows"];
            r["buttons"] = run("buttons");
            game["runs"].push_back(r);
            break;
        }
        run("advance 0.5");
        if (!tapped(select)) {
            r["stuck"] = select + " took no tap";
            game["runs"].push_back(r);
            break;
        }
        run("advance 1");
        PlayStrategy player(run, StyleOf(plan.player));
        const PlayStrategy::Result res = player.PlayDungeon(20000);
        run("advance 1");
        const json after = run("state");
        const json& pa = after["playerStats"];
        // Judged by the stored count of finished dungeons going up, not by what the strategy
        // reports.
        const bool cleared = HeroEntry(pa["finishedDungeon"], h) > finished;
        r["cleared"] = cleared;
        r["died"] = res.died;
        r["leftWeak"] = res.leftWeak;
        r["floors"] = res.floorsSeen;
        r["steps"] = res.steps;
        r["artefactTaps"] = res.artefactTaps;
        r["earned"] = {{"gold", HeroEntry(pa["gold"], h) - gold},
                       {"gems", Sum(pa["gems"]) - gems},
                       {"materials", Sum(pa["materials"]) - materials}};
        if (!res.left) r["stuck"] = res.stuck;
        if (res.died) {
            const PlayStrategy::Foe& foe = player.lastFoe();
            const size_t i = static_cast<size_t>(foe.monster - 1);
            r["foe"] = {{"monster", foe.monster > 0 && i < monsterNames.size() ? json(monsterNames[i]) : json(nullptr)},
                        {"boss", foe.boss},
                        {"floor", foe.floor}};
            if (log) {
                // The end goes on a copy, so the live log keeps recording. A death in run 7 thus
                // gives a replay from the game's first frame through all seven runs.
                ReplayLog copy = *log;
                copy.End(app, driver.State());
                std::string error;
                const std::string file = plan.replayDir + "/hero" + std::to_string(h) + "-" + plan.player + "-seed" +
                                         std::to_string(plan.seed) + "-run" + std::to_string(n) + ".replay";
                if (copy.Write(file, error)) r["replay"] = file;
            }
        }
        game["runs"].push_back(r);
        if (onRun) onRun(r);
        if (!res.left || !InMainMenu(after)) {
            // A player who cannot get back to the menu ends his game here.
            break;
        }
        // The command gets whole seconds: 30 minutes become 1800.
        run("clock-advance " + std::to_string(static_cast<int>(plan.minutesBetweenRuns * 60)));
    }
    game["frames"] = frames;
    json timing = json::object();
    // `run` fills both maps under the same word, so each timing has its count. Advances are listed
    // as advance, though the driver got frames.
    for (const auto& [w, secs] : spentOn) timing[w] = {{"seconds", std::round(secs * 1000) / 1000}, {"count", counted[w]}};
    game["timing"] = timing;
    game["spent"] = SpentJson(spentSoFar);
    return game;
}

}  // namespace korvun
