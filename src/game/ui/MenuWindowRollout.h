#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/ui/MenuWindow.h"

namespace eng {
class GameObject;
}

namespace korvun {

// A window background that unrolls like a scroll: first a flat strip widens sideways, then it
// grows to full height; closing runs both steps backwards. Sits on the background object.
class MenuWindowRollout : public eng::Component {
public:
    eng::GameObject* WindowBgrRT = nullptr;  // the background; this object when unset
    eng::Vec2 StartingPos;
    float WindowHeight = 350;
    float Duration = 1;  // seconds per phase
    float t = 0;
    eng::Vec2 WindowSize;
    eng::Vec2 WindowScale;
    eng::Vec2 originalPos;
    eng::Vec2 originalSize;
    int phase = 1;  // 1, 2 opening; 10, 11 closing
    MenuWindow::OnMenuWindowAction callbackStart;
    MenuWindow::OnMenuWindowAction callbackFinish;

    void Init();
    void Show(MenuWindow::OnMenuWindowAction _callback);
    void Hide(MenuWindow::OnMenuWindowAction _callback);
    // Takes the callback by value: it may start the next roll and replace the stored one.
    void Finish(bool _hide, MenuWindow::OnMenuWindowAction _callback);

protected:
    void Awake() override;
    void Update() override;

private:
    eng::GameObject* Bgr() const;
    void SetScale(eng::Vec2 s);
    void SetSize(eng::Vec2 s);
    bool played_ = false;
};

}  // namespace korvun
