#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"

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

}  // namespace bench_support
