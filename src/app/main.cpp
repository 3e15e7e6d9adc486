/*
 * Reads the whole command line into options first, then runs one mode and returns its exit status.
 * The order of the modes matters: the data check comes first because it must work on data that the
 * start below refuses, then simulation, replay, the command loop of --headless or --drive, and
 * last the plain window. The game data is read once, between the check and the other modes, and
 * travels in options to the App built here. Status 2 stands for a refused command line, data set
 * or replay file, and 1 for a failure once the command loop's App has been built.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <SDL2/SDL.h>

#include "app/App.h"
#include "app/Driver.h"
#include "app/DataCheck.h"
#include "app/Replay.h"
#include "app/Simulation.h"
#include "app/Simulator.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "platform/desktop/DesktopPlatform.h"

namespace {

// Goes to standard output both when asked for and after an unknown option; the caller picks the
// status, 0 for the first and 2 for the second.
void Usage() {
    std::puts(
        "Saga of Korvun\n"
        "usage: korvun [--data-dir DIR] [--seed N] [--size WxH]\n"
        "       korvun --headless|--drive [--data-dir DIR] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
        "       korvun --check-data [--game-data DIR]\n"
        "       korvun --replay FILE [--drive] [--data-dir DIR]\n"
        "       korvun --simulate [--hero H|all] [--players LIST] [--games G] [--runs N] [--jobs J]\n"
        "              [--report FILE] [--chart FILE.svg] [--replays DIR] [--games-log FILE] [--seed N]\n"
        "       korvun --simulate --from-log FILE [--report FILE] [--chart FILE.svg]\n"
        "  --headless   run without a window, reading driver commands from standard input\n"
        "  --drive      the same commands against a real window\n"
        "  --data-dir   where the player's progress is stored\n"
        "  --game-data  where the game's own data is (default: beside the program)\n"
        "  --setting NAME=VALUE  replaces one value of data/settings.json for this run\n"
        "  --record FILE  with --headless or --drive: keeps the game (seed, clock, store, every command) in FILE\n"
        "  --replay FILE  plays a kept game again and tells whether it ends as it did; --drive shows it\n"
        "  --simulate     plays many games headless (players careless, careful, spender) and reports the balance");
}

// A bad value ends the start with one line naming the option, before anything is opened.
[[noreturn]] void BadValue(const std::string& option, const std::string& value, const char* wanted) {
    // Standard error keeps the message apart from the answers and reports that other modes write
    // to standard output.
    std::fprintf(stderr, "korvun: %s wants %s, not '%s'\n", option.c_str(), wanted, value.c_str());
    std::exit(2);
}

// The whole text as a number in [lo, hi]: no sign unless lo < 0, no blanks, nothing after it.
template <class T>
bool ParseWhole(const std::string& text, T lo, T hi, T& out) {
    // The minus test is not covered by the range test below: with lo at 0, "-0" would parse to 0
    // and pass as in range.
    if (text.empty() || text[0] == '+' || (text[0] == '-' && lo >= 0)) return false;
    T v{};
    // from_chars stops at the first character it cannot use, so "12x" ends at the x and is refused
    // because that is not the end of the text. A number too large for T sets ec instead of
    // wrapping round.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    korvun::AppOptions options;
    bool drive = false, check = false;
    std::string recordFile, replayFile;
    bool simulate = false;
    korvun::SimulateOptions sim;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop never reads a value as an option. Whatever follows
        // is taken, even another option: "--seed --drive" hands "--drive" to the number check,
        // which refuses it.
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korvun: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--drive") {
            drive = true;
        } else if (a == "--data-dir" || a == "--game-data") {
            const std::string v = next(a.c_str());
            // An empty dataDir means "use the default" after the loop, so an empty value typed by
            // hand is refused here rather than taken for that.
            if (v.empty()) BadValue(a, v, "a folder");
            (a == "--data-dir" ? options.storeDir : options.dataDir) = v;
        } else if (a == "--seed") {
            const std::string v = next("--seed");
            // The type is spelled out because the bounds 0 and UINT64_MAX have different types,
            // and T could not be deduced from them.
            if (!ParseWhole<uint64_t>(v, 0, UINT64_MAX, options.seed))
                BadValue(a, v, "a whole number from 0 to 18446744073709551615");
            // Zero is a valid seed, so a separate flag has to tell a given seed from an absent
            // one.
            options.seeded = true;
        } else if (a == "--clock") {
            const std::string v = next("--clock");
            // Parsed only to check the form; options keeps the text itself.
            if (!eng::DateTime::ParseIso8601(v, eng::DateTimeKind::Local)) BadValue(a, v, "YYYY-MM-DDTHH:MM:SS");
            options.clock = v;
        } else if (a == "--size") {
            const std::string v = next("--size");
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" for the height, which ParseWhole refuses.
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), 1, 16384, options.width) ||
                !ParseWhole(v.substr(x + 1), 1, 16384, options.height))
                BadValue(a, v, "WIDTHxHEIGHT, each from 1 to 16384");
        } else if (a == "--scene") {
            const std::string v = next("--scene");
            if (!ParseWhole(v, 0, 1, options.startScene)) BadValue(a, v, "0 (loading) or 1 (game)");
        } else if (a == "--setting") {
            const std::string v = next("--setting");
            // Only the first = separates, so "a=b=c" sets a to "b=c". The name must not be empty,
            // but the value may be. The option can be repeated, and a later value for the same
            // name replaces the earlier one.
            const size_t eq = v.find('=');
            if (eq == 0 || eq == std::string::npos) BadValue(a, v, "NAME=VALUE");
            options.settings[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (a == "--record" || a == "--replay") {
            const std::string v = next(a.c_str());
            if (v.empty()) BadValue(a, v, "a file");
            (a == "--record" ? recordFile : replayFile) = v;
        } else if (a == "--simulate") {
            simulate = true;
        } else if (a == "--hero") {
            const std::string v = next("--hero");
            int h = 0;
            if (v == "all") sim.heroes = {1, 2, 3, 4};
            else if (ParseWhole(v, 1, 4, h)) sim.heroes = {h};
            else BadValue(a, v, "a hero from 1 to 4, or all");
        } else if (a == "--players") {
            const std::string v = next("--players");
            // The list given replaces the one already in sim, including that of an earlier
            // --players.
            sim.players.clear();
            // With "careless,spender", 16 characters long, e is 8 and then 16, and b becomes 9 and
            // then 17, which ends the loop. Using <= rather than < lets an empty list or a
            // trailing comma yield an empty name, so that it reaches the KnownPlayer test instead
            // of being dropped.
            for (size_t b = 0; b <= v.size();) {
                const size_t e = std::min(v.find(',', b), v.size());
                const std::string name = v.substr(b, e - b);
                if (!korvun::KnownPlayer(name)) BadValue(a, v, "careless, careful and spender, separated by commas");
                sim.players.push_back(name);
                b = e + 1;
            }
        } else if (a == "--games" || a == "--runs" || a == "--jobs") {
            const std::string v = next(a.c_str());
            int n = 0;
            // The three counts share one parse; the option's name picks the upper bound here and
            // the field to fill below.
            if (!ParseWhole(v, 1, a == "--jobs" ? 64 : 100000, n)) BadValue(a, v, a == "--jobs" ? "a whole number from 1 to 64" : "a whole number from 1 to 100000");
            (a == "--games" ? sim.games : a == "--runs" ? sim.runs : sim.jobs) = n;
        } else if (a == "--fail-on-balance") {
            sim.failOnBalance = true;
        } else if (a == "--time-scale") {
            const std::string v = next("--time-scale");
            int n = 0;
            if (!ParseWhole(v, 1, 50, n)) BadValue(a, v, "a whole number from 1 to 50");
            sim.timeScale = static_cast<float>(n);
        } else if (a == "--report" || a == "--chart" || a == "--replays" || a == "--games-log" || a == "--from-log") {
            const std::string v = next(a.c_str());
            if (v.empty()) BadValue(a, v, a == "--replays" ? "a folder" : "a file");
            (a == "--report"      ? sim.report
             : a == "--chart"     ? sim.chart
             : a == "--replays"   ? sim.replays
             : a == "--games-log" ? sim.gamesLog
                                  : sim.fromLog) = v;
        } else if (a == "--check-data") {
            // Only noted here, so that a --game-data further along the line still counts for the
            // check.
            check = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            // Leaves at once: options before --help have already been checked, those after it are
            // not looked at.
            return 0;
        } else {
            std::fprintf(stderr, "korvun: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    eng::desktop::Install();  // the data is read through it
    if (options.dataDir.empty()) options.dataDir = korvun::App::DefaultDataDir();
    if (check) return korvun::CheckData(options.dataDir) ? 0 : 2;
    // A game whose data has errors says so and stops, rather than play with half of it.
    std::vector<std::string> problems;
    // The result goes into options and so reaches the App without a second read; Simulate is given
    // the folder's path instead.
    options.data = korvun::ReadDataForStart(options.dataDir, &problems);
    if (!options.data) {
        // A program sending commands reads its answers from standard output, so the refusal goes
        // there as a line of JSON.
        if (options.headless || drive)
            std::puts(R"({"ok":false,"error":"the game data has errors"})");
        else  // someone who started it from a menu sees no standard error
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Saga of Korvun",
                                     ("The game cannot start: " + korvun::StartRefusal(problems, 12) +
                                      "\n\nkorvun --check-data lists every error.").c_str(),
                                     nullptr);
        return 2;
    }
    if (simulate) {
        sim.gameData = options.dataDir;
        // Without --seed, sim keeps the seed it was made with.
        if (options.seeded) sim.seed = options.seed;
        if (!sim.replays.empty()) {
            // With an error_code the call reports trouble without throwing, and a folder that
            // already exists does not count as an error.
            std::error_code ec;
            std::filesystem::create_directories(sim.replays, ec);
        }
        return korvun::Simulate(sim, std::cout);
    }
    if (!replayFile.empty()) {
        eng::Log::quiet = true;
        std::string error;
        const auto log = korvun::ReplayLog::Read(replayFile, error);
        if (!log) {
            std::fprintf(stderr, "korvun: %s\n", error.c_str());
            return 2;
        }
        return korvun::PlayReplay(*log, options, drive, std::cout);
    }
    // The plain window run below has no Driver, hence no commands to keep, so the request is
    // refused before an App is built.
    if (!recordFile.empty() && !options.headless && !drive) {
        std::fprintf(stderr, "korvun: --record goes with --headless or --drive\n");
        return 2;
    }
    if (options.headless || drive) {
        eng::Log::quiet = true;
        // Declared before driver and record, so it is destroyed after both; the driver is built on
        // it and the record is begun and ended with it.
        korvun::App app(options);
        if (!app.ok()) {
            std::puts(R"({"ok":false,"error":"the renderer could not start"})");
            return 1;
        }
        korvun::Driver driver(app);
        // Declared outside the block below because the driver is given its address and must find
        // it valid for as long as commands run.
        std::optional<korvun::ReplayLog> record;
        if (!recordFile.empty()) {
            // Begun before the loop, so the first command is already part of the record.
            record = korvun::ReplayLog::Begin(app, options);
            driver.RecordInto(&*record);
        }
        // Shows a first picture now, since the loop below waits for a line of input before it
        // presents anything.
        if (drive) app.backend().Present(app.session(), true);
        std::string line;
        // One line in, one answer out, until the driver quits or the input ends. The quit test
        // stands first, so no further line is waited for after a quit.
        while (!driver.quit() && std::getline(std::cin, line)) {
            // endl flushes, which a program at the other end of a pipe needs: it may wait for this
            // answer before sending its next command.
            std::cout << driver.Execute(line) << std::endl;
            if (drive) {
                // Window events are handled and the picture renewed once per command; between
                // commands the program waits in getline.
                app.backend().PumpEvents(app.session());
                app.backend().Present(app.session());
            }
            // Tested after the answer is written, so the command that led to the quit still gets
            // its reply.
            if (app.session().quitRequested()) break;
        }
        // Reached from every way out of the loop, so a record is also finished when the input
        // simply ends.
        if (record) {
            // The driver outlives the record, which was declared later, so the pointer is taken
            // back before the record is closed.
            driver.RecordInto(nullptr);
            record->End(app, driver.State());
            std::string error;
            if (!record->Write(recordFile, error)) {
                std::fprintf(stderr, "korvun: %s\n", error.c_str());
                return 1;
            }
        }
        return 0;
    }
    korvun::App app(options);
    return app.RunWindow();
}
