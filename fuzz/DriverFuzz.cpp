// The driver's command line: each input is a few lines, run in order against a fresh headless
// game whose store lives in a temporary folder. Every answer is one line of JSON. A first line
// "#known" starts with a player who has seen the notice, the intro and every hint, so a few
// lines reach the menus and the dungeons.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "app/DataCheck.h"
#include "app/Driver.h"
#include "engine/platform/KeyValueStore.h"
#include "platform/desktop/DesktopPlatform.h"

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::shared_ptr<korvun::GameData>& Data() {
    static std::shared_ptr<korvun::GameData> data;
    return data;
}

void RemoveFolder() {
    std::error_code ec;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}

// Lines that would run for long are left out: the fuzzer looks for faults, not for patience.
constexpr double kMaxSeconds = 5;
constexpr int kMaxFramesPerInput = 720;
constexpr size_t kMaxLines = 24;

// The frames a line asks for, or -1 when it asks for too many to be worth running.
int FramesOf(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    double n = 0;
    if (cmd == "advance" && in >> n) return n > kMaxSeconds ? -1 : static_cast<int>(std::ceil(std::max(n, 0.0) * 60));
    if (cmd == "frames" && in >> n) return n > kMaxSeconds * 60 ? -1 : static_cast<int>(std::max(n, 0.0));
    // The scripted player plays whole floors; a few steps only.
    if (cmd == "play-through") return in >> n && n >= 0 && n <= 20 ? static_cast<int>(n) * 30 : -1;
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MuteLog();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvun-fuzz-driver.XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    Folder() = pattern;
    std::atexit(RemoveFolder);
    // Whatever the game would write under the user's folders stays here too.
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_DATA_HOME", pattern.c_str(), 1);
    eng::desktop::Install();
    Data() = korvun::ReadDataForStart(KORVUN_SOURCE_DATA_DIR);
    FUZZ_CHECK(Data() != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path store = Folder() / "store";
    std::error_code ec;
    std::filesystem::remove_all(store, ec);

    std::istringstream lines(std::string(fuzzing::Text(data, size)));
    std::string line;
    if (std::string_view(fuzzing::Text(data, size)).rfind("#known\n", 0) == 0) {
        std::getline(lines, line);
        eng::KeyValueStore known(store.string());
        known.SetInt("LegalNoticeShown", 1);
        known.SetInt("IntroPlayed", 1);
        known.SetString("TutorialStates", "001001001001001001001001001001001001");
        FUZZ_CHECK(known.Flush());
    }

    korvun::AppOptions options;
    options.headless = true;
    options.storeDir = store.string();
    options.dataDir = KORVUN_SOURCE_DATA_DIR;
    options.data = Data();
    options.seed = 1;
    options.seeded = true;
    options.clock = "2026-12-23T10:00:00";
    auto app = std::make_unique<korvun::App>(options);
    FUZZ_CHECK(app->ok());
    korvun::Driver driver(*app);

    int frames = 0;
    for (size_t n = 0; n < kMaxLines && std::getline(lines, line) && !driver.quit(); ++n) {
        // A screenshot goes into the temporary folder, whatever file it names.
        if (line.rfind("screenshot", 0) == 0 && line.size() > 10) line = "screenshot " + (Folder() / "shot.png").string();
        const int cost = FramesOf(line);
        if (cost < 0 || (frames += cost) > kMaxFramesPerInput) continue;
        const std::string answer = driver.Execute(line);
        FUZZ_CHECK(answer.find('\n') == std::string::npos);
        const nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
        FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean());
        if (app->session().quitRequested()) break;
    }
    return 0;
}
