#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <SDL2/SDL.h>

#include "app/App.h"
#include "app/Driver.h"
#include "app/DataCheck.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "platform/desktop/DesktopPlatform.h"

namespace {

void Usage() {
    std::puts(
        "Saga of Korvun\n"
        "usage: korvun [--data-dir DIR] [--seed N] [--size WxH]\n"
        "       korvun --headless|--drive [--data-dir DIR] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS]\n"
        "       korvun --check-data [--game-data DIR]\n"
        "  --headless   run without a window, reading driver commands from standard input\n"
        "  --drive      the same commands against a real window\n"
        "  --data-dir   where the player's progress is stored\n"
        "  --game-data  where the game's own data is (default: beside the program)\n"
        "  --setting NAME=VALUE  replaces one value of data/settings.json for this run");
}

// A bad value ends the start with one line naming the option, before anything is opened.
[[noreturn]] void BadValue(const std::string& option, const std::string& value, const char* wanted) {
    std::fprintf(stderr, "korvun: %s wants %s, not '%s'\n", option.c_str(), wanted, value.c_str());
    std::exit(2);
}

// The whole text as a number in [lo, hi]: no sign unless lo < 0, no blanks, nothing after it.
template <class T>
bool ParseWhole(const std::string& text, T lo, T hi, T& out) {
    if (text.empty() || text[0] == '+' || (text[0] == '-' && lo >= 0)) return false;
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    korvun::AppOptions options;
    bool drive = false, check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            if (v.empty()) BadValue(a, v, "a folder");
            (a == "--data-dir" ? options.storeDir : options.dataDir) = v;
        } else if (a == "--seed") {
            const std::string v = next("--seed");
            if (!ParseWhole<uint64_t>(v, 0, UINT64_MAX, options.seed))
                BadValue(a, v, "a whole number from 0 to 18446744073709551615");
            options.seeded = true;
        } else if (a == "--clock") {
            const std::string v = next("--clock");
            if (!eng::DateTime::ParseIso8601(v, eng::DateTimeKind::Local)) BadValue(a, v, "YYYY-MM-DDTHH:MM:SS");
            options.clock = v;
        } else if (a == "--size") {
            const std::string v = next("--size");
            const size_t x = v.find('x');
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), 1, 16384, options.width) ||
                !ParseWhole(v.substr(x + 1), 1, 16384, options.height))
                BadValue(a, v, "WIDTHxHEIGHT, each from 1 to 16384");
        } else if (a == "--scene") {
            const std::string v = next("--scene");
            if (!ParseWhole(v, 0, 1, options.startScene)) BadValue(a, v, "0 (loading) or 1 (game)");
        } else if (a == "--setting") {
            const std::string v = next("--setting");
            const size_t eq = v.find('=');
            if (eq == 0 || eq == std::string::npos) BadValue(a, v, "NAME=VALUE");
            options.settings[v.substr(0, eq)] = v.substr(eq + 1);
        } else if (a == "--check-data") {
            check = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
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
    options.data = korvun::ReadDataForStart(options.dataDir, &problems);
    if (!options.data) {
        if (options.headless || drive)
            std::puts(R"({"ok":false,"error":"the game data has errors"})");
        else  // someone who started it from a menu sees no standard error
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Saga of Korvun",
                                     ("The game cannot start: " + korvun::StartRefusal(problems, 12) +
                                      "\n\nkorvun --check-data lists every error.").c_str(),
                                     nullptr);
        return 2;
    }
    if (options.headless || drive) {
        eng::Log::quiet = true;
        korvun::App app(options);
        if (!app.ok()) {
            std::puts(R"({"ok":false,"error":"the renderer could not start"})");
            return 1;
        }
        korvun::Driver driver(app);
        if (drive) app.backend().Present(app.session(), true);
        std::string line;
        while (!driver.quit() && std::getline(std::cin, line)) {
            std::cout << driver.Execute(line) << std::endl;
            if (drive) {
                app.backend().PumpEvents(app.session());
                app.backend().Present(app.session());
            }
            if (app.session().quitRequested()) break;
        }
        return 0;
    }
    korvun::App app(options);
    return app.RunWindow();
}
