#include "game/ui/StatText.h"

#include <cmath>
#include <numbers>

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/anim/Animation.h"

namespace korvun {

void StatText::SetAnimatedText(const std::string& _text, bool _animate) {
    if (text) text->SetText(_text);
    if (!_animate) return;
    if (anim) anim->Play();
    if (punchScale > 1 && text) {
        punching_ = true;
        punchT_ = 0;
    }
}

void StatText::SetScale(float s) {
    if (text) text->gameObject()->SetLocalScale({s, s, 1});
}

void StatText::Update() {
    if (!punching_) return;
    punchT_ += eng::Time::deltaTime;
    const float p = punchDuration > 0 ? punchT_ / punchDuration : 1;
    if (p >= 1) {
        punching_ = false;
        SetScale(1);
        return;
    }
    SetScale(1 + (punchScale - 1) * std::sin(std::numbers::pi_v<float> * p));
}

void StatText::OnDisable() {
    // A pulse cut short by hiding must not leave the number swollen.
    if (punching_) {
        punching_ = false;
        SetScale(1);
    }
}

}  // namespace korvun
