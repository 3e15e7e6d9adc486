#pragma once
#include <functional>

#include "engine/input/TouchTarget.h"

namespace eng {

class Image;

// Calls onClick on press and release over it; shrinks a little while pressed.
class Button : public TouchTarget {
public:
    std::function<void()> onClick;
    // A tap while it is not interactable (see disabledReason).
    std::function<void()> onRefused;
    Image* targetGraphic = nullptr;  // greyed while not interactable
    void SetInteractable(bool value);

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnRefusedClick() override {
        if (onRefused) onRefused();
    }

private:
    bool pressed_ = false;
};

// Touch callbacks without a button's look: tiles and full-screen taps.
class EventTrigger : public TouchTarget {
public:
    std::function<void()> onPointerDown;
    std::function<void()> onPointerClick;
    void OnPointerDown() override {
        if (onPointerDown) onPointerDown();
    }
    void OnPointerClick() override {
        if (onPointerClick) onPointerClick();
    }
};

// An on/off switch.
class Toggle : public TouchTarget {
public:
    bool isOn() const { return isOn_; }
    // Changes the state and reports it like a tap would.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    std::function<void(bool)> onValueChanged;
    Image* checkmark = nullptr;
    void OnPointerClick() override { SetIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

}  // namespace eng
