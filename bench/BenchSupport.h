#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace bench_support
