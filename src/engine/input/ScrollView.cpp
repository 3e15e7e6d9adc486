#include "engine/input/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

constexpr float kStopSpeed = 10;     // canvas units per second under which a flick ends
constexpr int kFlickFrames = 3;      // a finger held still this long before release does not flick
constexpr float kMaxSpeed = 4000;    // a flick never runs faster than this

}  // namespace

void ScrollView::SetContent(GameObject* _content) {
    content_ = _content;
    rest_ = _content ? _content->localPosition() : Vec3{};
    offset_ = 0;
    velocity_ = 0;
}

float ScrollView::maxOffset() const {
    const Vec2 size = gameObject()->size();
    return std::max(0.0f, contentHeight_ - (horizontal ? size.x : size.y));
}

void ScrollView::SetContentHeight(float _height) {
    contentHeight_ = std::max(0.0f, _height);
    Apply(offset_);
}

void ScrollView::ScrollTo(float _offset) {
    velocity_ = 0;
    Apply(_offset);
}

void ScrollView::Apply(float _offset) {
    const float clamped = std::clamp(_offset, 0.0f, maxOffset());
    const bool changed = clamped != offset_;
    offset_ = clamped;
    // World y grows upwards: scrolling down lifts the content; along a row it moves left.
    if (content_)
        content_->SetLocalPosition(horizontal ? Vec3{rest_.x - offset_, rest_.y, rest_.z}
                                              : Vec3{rest_.x, rest_.y + offset_, rest_.z});
    if (changed && scrolled) scrolled();
}

bool ScrollView::FullyVisible(const Rect& _r) const {
    const Rect view = gameObject()->CanvasRect();
    return _r.x >= view.x && _r.y >= view.y && _r.x + _r.w <= view.x + view.w && _r.y + _r.h <= view.y + view.h;
}

void ScrollView::ScrollIntoView(const Rect& _r) {
    const Rect view = gameObject()->CanvasRect();
    const float start = horizontal ? _r.x : _r.y, length = horizontal ? _r.w : _r.h;
    const float viewStart = horizontal ? view.x : view.y, viewLength = horizontal ? view.w : view.h;
    float to = offset_;
    if (start < viewStart)
        to -= viewStart - start;  // before the view: bring its first edge to the view's
    else if (start + length > viewStart + viewLength)
        to += std::min(start + length - (viewStart + viewLength), start - viewStart);  // its far edge in, never its first out
    ScrollTo(to);
}

void ScrollView::OnBeginDrag(Vec2) {
    dragging_ = true;
    velocity_ = 0;
    frameMove_ = 0;
    stillFrames_ = 0;
}

void ScrollView::OnDrag(Vec2, Vec2 _delta) {
    // Canvas y grows downwards: a finger moving up (or left) shows what lies further on.
    const float move = horizontal ? -_delta.x : -_delta.y;
    frameMove_ += move;
    Apply(offset_ + move);
}

void ScrollView::OnEndDrag(Vec2) {
    dragging_ = false;
    if (stillFrames_ >= kFlickFrames || offset_ <= 0 || offset_ >= maxOffset()) velocity_ = 0;
}

void ScrollView::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    if (dragging_) {
        // The speed of the last few frames, so a release carries it on.
        if (frameMove_ != 0) {
            velocity_ = std::clamp(0.5f * velocity_ + 0.5f * frameMove_ / dt, -kMaxSpeed, kMaxSpeed);
            stillFrames_ = 0;
        } else {
            ++stillFrames_;
        }
        frameMove_ = 0;
        return;
    }
    if (velocity_ == 0) return;
    Apply(offset_ + velocity_ * dt);
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < kStopSpeed || offset_ <= 0 || offset_ >= maxOffset()) velocity_ = 0;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
    frameMove_ = 0;
}

}  // namespace eng
