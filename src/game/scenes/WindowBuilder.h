#pragma once
#include <functional>
#include <string>

#include "game/ui/MenuWindow.h"

namespace eng {
class GameObject;
}

namespace korvun::ui {

struct WindowOptions {
    bool closeButton = true;
    std::function<void()> onClose;  // what the close button does; hiding the window when unset
    float cx = 180, cy = 320;       // panel centre, canvas units
    std::string panelSprite = "ui:panel";
};

// A pop-up window under parentRoot: the dimming layer (idPrefix + ".dim"), the panel
// (window->content, laid out in canvas units like any other builder's parent), an optional
// close button (idPrefix + ".close") and the animation parts the tween needs. A screen adds
// its content under window->content. The window starts hidden after its first frame.
korvun::MenuWindow* MakeWindow(eng::GameObject* parentRoot, const std::string& idPrefix, float w, float h,
                               korvun::MenuWindow::TweenType tween, const WindowOptions& options = {});

// For a fadeScale window, once its content is built: every fully opaque picture and label under
// the panel fades with it (the close button keeps its own greying).
void FadeWithPanel(korvun::MenuWindow* window);

}  // namespace korvun::ui
