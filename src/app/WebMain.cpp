// The browser build's program: reads the saves from IndexedDB, then plays the game on the
// browser's animation frames. Nothing here blocks: each frame callback runs App::Frame once.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/DataCheck.h"
#include "app/Driver.h"
#include "engine/platform/Log.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/web/StoreSync.h"
#include "platform/web/WebAssets.h"
#include "platform/web/WebDriverExport.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPlatform.h"

namespace korvun {

std::string App::DefaultStoreDir() { return eng::web::kStoreDir; }
std::string App::DefaultDataDir() { return eng::web::WebAssets::kDataDir; }

}  // namespace korvun

namespace {

using eng::web::StoreSync;
using eng::web::WebPage;

std::unique_ptr<korvun::App> app;
std::unique_ptr<korvun::Driver> driver;
bool ended = false;
bool firstFrameReported = false;

void PageVisibility(bool hidden) {
    if (app) {
        if (eng::sdl::SdlAudioDevice* audio = app->backend().audio()) audio->SetPaused(hidden);
    }
    WebPage::SuspendAudio(hidden);
    // The tab may be closed next: whatever was flushed goes to IndexedDB now.
    if (hidden) StoreSync::Request();
}

void Start(bool) {
    korvun::AppOptions options;
    options.dataDir = korvun::App::DefaultDataDir();
    options.storeDir = korvun::App::DefaultStoreDir();
    // ?seed=N replays a game, as --seed does on the desktop; anything else is ignored.
    const std::string seed = WebPage::SeedParameter();
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (!seed.empty() && ec == std::errc() && end == seed.data() + seed.size()) {
        options.seed = value;
        options.seeded = true;
    } else if (!seed.empty()) {
        eng::Log::Warn("seed=%s is not a whole number from 0 to 18446744073709551615; using a new seed", seed.c_str());
    }
    std::vector<std::string> problems;
    options.data = korvun::ReadDataForStart(options.dataDir, &problems);
    if (!options.data) {
        // The page shows it; each line is in the console's log too.
        const std::string shown = korvun::StartRefusal(problems, 3);
        WebPage::StartFailed(shown.c_str());
        return;
    }
    app = std::make_unique<korvun::App>(options);
    if (!app->ok()) {
        app.reset();
        WebPage::StartFailed("the browser gave the game no WebGL canvas");
        return;
    }
    driver = std::make_unique<korvun::Driver>(*app);
    WebPage::OnVisibilityChange(&PageVisibility);
}

void Tick() {
    if (!app || ended) return;  // the saves are still loading, or the game is over
    if (!app->Frame()) {
        ended = true;
        emscripten_cancel_main_loop();
        StoreSync::Request();
        WebPage::GameEnded();
        return;
    }
    if (!firstFrameReported && app->firstFrameShown()) {
        firstFrameReported = true;
        WebPage::FirstFrameShown();
    }
}

EM_JS(double, korvun_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, korvun_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });

std::string reply;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* korvun_drive(const char* line) {
    if (!driver) {
        reply = R"({"ok":false,"error":"the game has not started yet"})";
        return reply.c_str();
    }
    const std::string command = line ? line : "";
    const std::string word = command.substr(0, command.find(' '));
    if (word == "quit" || word == "screenshot") {
        reply = nlohmann::json{{"ok", false}, {"error", word + " is not available in the browser"}}.dump();
    } else {
        reply = driver->Execute(command);
    }
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* korvun_layout(void) {
    if (!app) {
        reply = R"({"ok":false,"error":"the game has not started yet"})";
        return reply.c_str();
    }
    const eng::Rect r = app->backend().CanvasInWindow();
    reply = nlohmann::json{{"ok", true},
                           {"left", korvun_canvas_left() + r.x},
                           {"top", korvun_canvas_top() + r.y},
                           {"unit", r.w / eng::kCanvasWidth}}
                .dump();
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int korvun_started(void) { return firstFrameReported ? 1 : 0; }

}

int main() {
    eng::web::Install();
    WebPage::CatchBackButton();
    StoreSync::Load(eng::web::kStoreDir, &Start);
    // 0 fps: the browser's animation frames (requestAnimationFrame) pace the loop.
    emscripten_set_main_loop(&Tick, 0, 1);
    return 0;
}
