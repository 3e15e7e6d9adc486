#pragma once
#include <functional>
#include <string>

#include "engine/scene/Math.h"
#include "game/ui/MenuWindow.h"

namespace eng {
class GameObject;
}

namespace korvun::ui {

// Where the panel goes, how big it is and how it comes and goes.
struct WindowLayout {
    eng::Vec2 size{};
    korvun::MenuWindow::TweenType tween = korvun::MenuWindow::TweenType::fadeScale;
    eng::Vec2 centre{180, 320};  // panel centre, canvas units
};

struct WindowOptions {
    bool closeButton = true;
    std::function<void()> onClose;  // what the close button does; hiding the window when unset
    std::string panelSprite = "ui:panel";
};

// A pop-up window under parentRoot: the dimming layer (idPrefix + ".dim"), the panel
// (window->content, laid out in canvas units like any other builder's parent), an optional
// close button (idPrefix + ".close") and the animation parts the tween needs. A screen adds
// its content under window->content. The window starts hidden after its first frame.
korvun::MenuWindow* MakeWindow(eng::GameObject* parentRoot, const std::string& idPrefix, const WindowLayout& layout,
                               const WindowOptions& options = {});

// For a fadeScale window, once its content is built: every fully opaque picture and label under
// the panel fades with it (the close button keeps its own greying).
void FadeWithPanel(korvun::MenuWindow* window);

}  // namespace korvun::ui
