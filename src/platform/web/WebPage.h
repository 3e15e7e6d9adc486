#pragma once
#include <functional>
#include <string>

namespace eng::web {

// The page around the game: the browser's history as the back key, the page being hidden or
// shown, the end of the game.
class WebPage {
public:
    // Pushes a history entry; the browser's back (popstate) becomes the back key (an Escape key
    // press through SDL's event queue) and the entry is pushed again, so the page stays.
    static void CatchBackButton();
    // Calls back with true when the page is hidden (tab switched, phone locked, page closing) and
    // false when it is shown again.
    static void OnVisibilityChange(std::function<void(bool hidden)> changed);
    // Suspends or resumes SDL's Web Audio context, so a hidden page costs no sound work.
    static void SuspendAudio(bool suspend);
    // Tells the page's script the game drew its first frame (hides the loading bar).
    static void FirstFrameShown();
    // Tells the page the game has ended (the player quit); it offers to start again.
    static void GameEnded();
    // Tells the page the game cannot start, and why (shown instead of the loading bar).
    static void StartFailed(const char* why);
    // The page address's `seed` parameter, or empty.
    static std::string SeedParameter();

    // From the page's script.
    static void OnBack();
    static void OnVisibility(bool hidden);

private:
    static inline std::function<void(bool)> visibility_;
};

}  // namespace eng::web
