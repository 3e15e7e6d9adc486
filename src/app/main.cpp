#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "app/DataCheck.h"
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
        "  --game-data  where the game's own data is (default: beside the program)");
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
        } else if (a == "--data-dir") {
            options.storeDir = next("--data-dir");
        } else if (a == "--game-data") {
            options.dataDir = next("--game-data");
        } else if (a == "--seed") {
            options.seed = std::stoull(next("--seed"));
            options.seeded = true;
        } else if (a == "--clock") {
            options.clock = next("--clock");
        } else if (a == "--size") {
            std::string v = next("--size");
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2) {
                std::fprintf(stderr, "korvun: --size wants WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (a == "--scene") {
            options.startScene = std::stoi(next("--scene"));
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
    options.data = korvun::ReadDataForStart(options.dataDir);
    if (!options.data) {
        if (options.headless || drive) std::puts(R"({"ok":false,"error":"the game data has errors"})");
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
