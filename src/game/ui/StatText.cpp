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
        if (!punching_) restX_ = text->gameObject()->localPosition().x;
        punching_ = true;
        punchT_ = 0;
    }
}

void StatText::SetScale(float s) {
    if (!text) return;
    eng::GameObject* o = text->gameObject();
    o->SetLocalScale({s, s, 1});
    // A number aligned to one side swells away from that side, so it never runs over what sits
    // beside it (the "/" between hit points and their maximum).
    const float grow = (s - 1) * o->size().x * 0.5f;
    const float shift = text->halign == eng::HAlign::Right ? -grow : text->halign == eng::HAlign::Left ? grow : 0;
    const eng::Vec3 p = o->localPosition();
    o->SetLocalPosition({restX_ + shift, p.y, p.z});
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
