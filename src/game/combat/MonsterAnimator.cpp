/*
 * Moves a monster's picture by computing its pose from the current state and the time spent in it.
 * Play and ResetToDefault restart the clock, Update advances it and sends finished one-shots back
 * to the default, and all three end in Apply. Apply starts from the stored rest pose each time, so
 * motions neither add up nor drift.
 */
#include "game/combat/MonsterAnimator.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

namespace {

// Each name here and in kAttack needs its branch in Apply; without one the picture just holds its
// rest pose.
constexpr std::array<const char*, 6> kIdle{"breathe", "bob", "hover", "sway", "flicker", "crawl"};
constexpr std::array<const char*, 6> kAttack{"lunge", "bite", "slam", "spin", "shake", "pounce"};
constexpr float kAttackLength = 0.35f;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

template <size_t N>
bool In(const std::array<const char*, N>& names, const std::string& n) {
    for (const char* s : names)
        if (n == s) return true;
    return false;
}

}  // namespace

bool MonsterAnimator::IsIdleMotion(const std::string& _name) { return In(kIdle, _name); }
bool MonsterAnimator::IsAttackMotion(const std::string& _name) { return In(kAttack, _name); }

void MonsterAnimator::Play(const std::string& _state) {
    state_ = _state.empty() ? defaultState : _state;
    time_ = 0;
    Apply();
}

void MonsterAnimator::ResetToDefault() {
    state_ = defaultState;
    time_ = 0;
    Apply();
}

void MonsterAnimator::Update() {
    time_ += eng::Time::deltaTime;
    // Whatever is not an idle loop counts as a one-shot, so an unknown name also falls back after
    // 0.35 s.
    if (!IsIdleMotion(state_) && time_ >= kAttackLength) {
        state_ = defaultState;
        time_ = 0;
    }
    Apply();
}

void MonsterAnimator::Apply() {
    if (!target) return;
    // The rest pose is taken once, at the first Apply with a target. The picture must already be
    // in place by then, as later moves from outside are overwritten.
    if (!rest_) {
        restPosition_ = target->localPosition();
        restRotation_ = target->localRotation();
        restScale_ = target->localScale();
        rest_ = true;
    }
    eng::Vec3 p = restPosition_, s = restScale_;
    float rot = restRotation_;
    const float t = time_;
    if (IsIdleMotion(state_)) {
        const float wave = std::sin(t * kTau / 1.6f);
        if (state_ == "breathe") {
            s.y *= 1 + 0.04f * wave;
        } else if (state_ == "bob") {
            p.y += 4 * wave;
        } else if (state_ == "hover") {
            p.y += 8 * std::sin(t * kTau / 2.4f);
        } else if (state_ == "sway") {
            rot += 6 * wave;
        } else if (state_ == "flicker") {
            // Width and height use different periods, so the flicker does not look like an even
            // pulse.
            s.x *= 1 + 0.05f * std::sin(t * kTau / 0.5f);
            s.y *= 1 + 0.07f * std::sin(t * kTau / 0.37f);
        } else if (state_ == "crawl") {
            p.x += 3 * wave;
        }
    } else {
        const float u = std::fmin(t / kAttackLength, 1.0f);
        const float arc = std::sin(u * std::numbers::pi_v<float>);  // 0 -> 1 -> 0
        if (state_ == "lunge") {
            p.y -= 18 * arc;
        } else if (state_ == "bite" || state_ == "pounce") {
            s.x *= 1 + 0.25f * arc;
            s.y *= 1 + 0.25f * arc;
            if (state_ == "pounce") p.y += 14 * arc;
        } else if (state_ == "slam") {
            // Rises to 16 by u = 0.6, then drops in a straight line: 8 at u = 0.8 and 0 at the
            // end. Both halves give 16 where they meet, so there is no jump.
            p.y += (u < 0.6f ? 16 * std::sin(u / 0.6f * std::numbers::pi_v<float> * 0.5f) : 16 * (1 - u) / 0.4f);
        } else if (state_ == "spin") {
            // Ends on a full turn, which looks the same as the rest pose.
            rot += 360 * u;
        } else if (state_ == "shake") {
            // Four swings to each side that shrink to nothing by the end.
            p.x += 6 * std::sin(u * kTau * 4) * (1 - u);
        }
    }
    target->SetLocalPosition(p);
    target->SetLocalRotation(rot);
    target->SetLocalScale(s);
}

}  // namespace korvun
