/*
 * Drives the roll as a small state machine: Show starts phase 1 and Hide phase 10, Update advances
 * t and moves on to 2 or 11, and Finish settles the end state, then runs the caller's callback.
 * Init has to run before the first Show, since it records the width and resting position the roll
 * uses.
 */
#include "game/ui/MenuWindowRollout.h"
#include "game/anim/TweenStep.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void MenuWindowRollout::Awake() {
    // Idle until Show or Hide, unless one of them came first.
    if (!played_) SetEnabled(false);
}

eng::GameObject* MenuWindowRollout::Bgr() const { return WindowBgrRT ? WindowBgrRT : gameObject(); }

void MenuWindowRollout::SetScale(eng::Vec2 s) {
    WindowScale = s;
    Bgr()->SetLocalScale({s.x, s.y, 1});
}

void MenuWindowRollout::SetSize(eng::Vec2 s) {
    WindowSize = s;
    Bgr()->SetSize(s);
}

void MenuWindowRollout::Init() {
    eng::Vec3 p = Bgr()->localPosition();
    originalPos = {p.x, p.y};
    originalSize = Bgr()->size();
    // Leaves the background hidden with zero width scale; the empty callback means nobody is told.
    Finish(true, {});
}

void MenuWindowRollout::Show(MenuWindow::OnMenuWindowAction _callback) {
    played_ = true;
    callbackStart = std::move(_callback);
    eng::GameObject* bgr = Bgr();
    bgr->SetLocalPosition({StartingPos.x, StartingPos.y, bgr->localPosition().z});
    // Full width with no height, then scaled to nothing sideways: the strip phase 1 widens.
    SetSize({originalSize.x, 0});
    SetScale({0, 1});
    phase = 1;
    t = 0;
    bgr->SetActive(true);
    SetEnabled(true);
}

void MenuWindowRollout::Hide(MenuWindow::OnMenuWindowAction _callback) {
    played_ = true;
    callbackFinish = std::move(_callback);
    eng::Vec3 s = Bgr()->localScale();
    // Takes over the object's actual scale, because phase 11 reuses the stored y while it narrows
    // x.
    WindowScale = {s.x, s.y};
    WindowSize = Bgr()->size();
    phase = 10;
    t = 0;
    SetEnabled(true);
}

void MenuWindowRollout::Update() {
    if (!TweenStep(t, Duration)) {
        switch (phase) {
            case 1: SetScale({eng::Lerp(0.0f, 1.0f, t), WindowScale.y}); break;
            // With a height of 350, t 0.5 gives 175; phase 10 runs the same range downwards.
            case 2: SetSize({Bgr()->size().x, eng::Lerp(0.0f, WindowHeight, t)}); break;
            case 10: SetSize({Bgr()->size().x, eng::Lerp(WindowHeight, 0.0f, t)}); break;
            case 11: SetScale({eng::Lerp(1.0f, 0.0f, t), WindowScale.y}); break;
            default: break;
        }
        return;
    }
    // The overshoot of t is dropped at each phase change.
    switch (phase) {
        case 1:
            // Sets the exact end value, as the last step before the phase ended fell short of it.
            SetScale({1, 1});
            t = 0;
            phase = 2;
            break;
        case 2: Finish(false, callbackStart); break;
        case 10:
            SetSize({Bgr()->size().x, 0});
            t = 0;
            phase = 11;
            break;
        case 11: Finish(true, callbackFinish); break;
        default: SetEnabled(false); break;
    }
}

void MenuWindowRollout::Finish(bool _hide, MenuWindow::OnMenuWindowAction _callback) {
    // Disabled before the callback runs, so a roll started from inside it can enable the component
    // again.
    SetEnabled(false);
    eng::GameObject* bgr = Bgr();
    if (_hide) {
        SetScale({0, 1});
        // Undoes the move to StartingPos that Show made; z is kept.
        bgr->SetLocalPosition({originalPos.x, originalPos.y, bgr->localPosition().z});
        if (_callback) _callback();
        bgr->SetActive(false);
    } else {
        SetSize({bgr->size().x, WindowHeight});
        if (_callback) _callback();
    }
}

}  // namespace korvun
