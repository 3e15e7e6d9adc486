/*
 * Carries signals both ways between the game and the browser page. Outgoing calls run small
 * JavaScript functions that touch the history, the audio context or optional hooks on Module, and
 * a hook that is not set is skipped. Incoming browser events call the exported C functions at the
 * end, which either queue an SDL key press or run the stored visibility callback.
 */
#include "platform/web/WebPage.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <utility>

namespace eng::web {

namespace {

// Each call adds another popstate listener, so a second call would turn one press into two back
// keys.
EM_JS(void, korvun_page_catch_back, (), {
    history.pushState({korvun: true}, "");
    window.addEventListener("popstate", () => {
        history.pushState({korvun: true}, "");
        _korvun_page_back();
    });
});

// Closing a page may fire both events, so the callback can get true twice in a row.
EM_JS(void, korvun_page_watch_visibility, (), {
    document.addEventListener("visibilitychange", () => _korvun_page_visibility(document.hidden ? 1 : 0));
    // Some browsers close a page without a visibilitychange; pagehide comes then.
    window.addEventListener("pagehide", () => _korvun_page_visibility(1));
});

EM_JS(void, korvun_page_suspend_audio, (int suspend), {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    // Resuming before the first touch is refused by the browser; SDL resumes it on that touch.
    (suspend ? context.suspend() : context.resume()).catch(() => {});
});

EM_JS(void, korvun_page_first_frame, (), {
    Module.korvunFirstFrameAt = performance.now();
    if (Module.onKorvunFirstFrame) Module.onKorvunFirstFrame();
    window.dispatchEvent(new Event("korvun-first-frame"));
});

EM_JS(void, korvun_page_game_ended, (), {
    if (Module.onKorvunEnded) Module.onKorvunEnded();
});

EM_JS(void, korvun_page_start_failed, (const char* whyPtr), {
    const why = UTF8ToString(whyPtr);
    console.error("korvun: " + why);
    if (Module.onKorvunFailed) Module.onKorvunFailed(why);
});

}  // namespace

void WebPage::StartFailed(const char* why) { korvun_page_start_failed(why); }

std::string WebPage::SeedParameter() {
    const char* seed = emscripten_run_script_string(
        "(new URLSearchParams(location.search).get('seed') || '').slice(0, 32)");
    // The pointer refers to a buffer Emscripten reuses, so the text is copied into a string at
    // once.
    return seed ? seed : "";
}

void WebPage::CatchBackButton() { korvun_page_catch_back(); }

void WebPage::OnVisibilityChange(std::function<void(bool hidden)> changed) {
    // Read before the move below: a later call swaps the stored callback without adding the
    // browser listeners again.
    const bool first = !visibility_;
    visibility_ = std::move(changed);
    if (first) korvun_page_watch_visibility();
}

void WebPage::SuspendAudio(bool suspend) { korvun_page_suspend_audio(suspend ? 1 : 0); }

void WebPage::FirstFrameShown() { korvun_page_first_frame(); }

void WebPage::GameEnded() { korvun_page_game_ended(); }

void WebPage::OnBack() {
    // Through SDL's queue like a real key, so the back end's one key path handles it.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}

void WebPage::OnVisibility(bool hidden) {
    if (visibility_) visibility_(hidden);
}

}  // namespace eng::web

extern "C" {
// The scripts above call this by its unmangled name with a leading underscore; KEEPALIVE stops the
// linker dropping it.
EMSCRIPTEN_KEEPALIVE void korvun_page_back() { eng::web::WebPage::OnBack(); }
EMSCRIPTEN_KEEPALIVE void korvun_page_visibility(int hidden) { eng::web::WebPage::OnVisibility(hidden != 0); }
}
