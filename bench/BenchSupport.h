#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/Log.h"

namespace bench_support {

// One fresh store folder per benchmark process, removed at exit, so runs share no player data.
inline const std::string& StoreDir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvun-bench-XXXXXX").string();
        const char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : "/tmp/korvun-bench");
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

// The real game, headless, on the shipped data and the benchmark's own store.
inline korvun::AppOptions HeadlessOptions(int startScene = 0, uint64_t seed = 1) {
    korvun::AppOptions o;
    o.headless = true;
    o.storeDir = StoreDir();
    o.dataDir = KORVUN_SOURCE_DATA_DIR;
    o.seed = seed;
    o.seeded = true;
    o.startScene = startScene;
    return o;
}

// The real game in dungeon 1 of hero 1, the intro seen and the legal notice accepted by an earlier start, in a
// store folder of its own (`name`) so benchmarks share no player data.
struct InDungeon {
    InDungeon(const std::string& name, korvun::AppOptions o) : options(Prepare(name, std::move(o))), app(options), driver(app) {
        driver.Run("advance 5");
        driver.Run("tap menu.play");
        driver.Run("advance 0.5");
        driver.Run("tap select.dungeon.1");
        driver.Run("advance 1");
    }
    korvun::AppOptions options;
    korvun::App app;
    korvun::Driver driver;

private:
    static korvun::AppOptions Prepare(const std::string& name, korvun::AppOptions o) {
        const std::string dir = StoreDir() + "/" + name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Log::quiet = true;
        o.storeDir = dir;
        korvun::App first(o);
        korvun::Driver setup(first);
        setup.Run("store-set-int LegalNoticeShown 1");
        setup.Run("store-set-int IntroPlayed 1");
        setup.Run("store-set-string TutorialStates 001001001001001001001001001001001001");  // no hint over the frame
        return o;
    }
};

}  // namespace bench_support
