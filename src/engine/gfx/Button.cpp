/*
 * Gives a button its pressed and disabled looks, and keeps a switch's state, checkmark and
 * listener in step.
 */
#include "engine/gfx/Button.h"

#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

void Button::SetInteractable(bool value) {
    interactable = value;
    if (targetGraphic) {
        Color c = targetGraphic->color();
        targetGraphic->SetColor({c.r, c.g, c.b, value ? 1.0f : 0.5f});
    }
}

void Button::OnPointerDown() {
    pressed_ = true;
    Vec3 s = gameObject()->localScale();
    gameObject()->SetLocalScale({s.x * 0.95f, s.y * 0.95f, s.z});
}

void Button::OnPointerUp() {
    // Without a press before it, the division would enlarge the button: 1 / 0.95 is about 1.05.
    if (!pressed_) return;
    pressed_ = false;
    Vec3 s = gameObject()->localScale();
    gameObject()->SetLocalScale({s.x / 0.95f, s.y / 0.95f, s.z});
}

void Button::OnPointerClick() {
    if (onClick) onClick();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (checkmark) checkmark->SetEnabled(on);
    if (Session* s = Session::current()) s->MarkDirty();
}

void Toggle::SetIsOn(bool on) {
    // A listener that sets the same value again ends here and does not call itself forever.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    if (onValueChanged) onValueChanged(on);
}

}  // namespace eng
