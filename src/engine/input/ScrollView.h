#pragma once
#include <functional>
#include <string>

#include "engine/input/TouchTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class GameObject;

// A list that the finger drags: it sits on the visible area, which clips its children, and moves
// its content between its start and its end, down a column or, when horizontal, along a row. A
// quick flick carries on and slows down; a press that does not move is left to the target under it.
class ScrollView : public Component, public DragHandler {
public:
    std::string id;  // the driver's name for it, like a button's
    bool horizontal = false;
    // Per second, the share of a flick's speed that is kept.
    float decelerationRate = 0.135f;

    // The content, whose present local position is its rest at the start.
    void SetContent(GameObject* _content);
    GameObject* content() const { return content_; }
    void SetContentHeight(float _height);
    float contentHeight() const { return contentHeight_; }
    // How far the content has moved: 0 at the start (top or left), maxOffset() at the end.
    float offset() const { return offset_; }
    float maxOffset() const;
    // Moves to _offset, kept within the content, and stops a flick.
    void ScrollTo(float _offset);
    // Scrolls the least that shows the whole canvas rectangle (one of the content's objects).
    void ScrollIntoView(const Rect& _canvasRect);
    // The view's own canvas rectangle holds the whole of _canvasRect.
    bool FullyVisible(const Rect& _canvasRect) const;
    bool moving() const { return dragging_ || velocity_ != 0; }
    // Called after every change of the offset.
    std::function<void()> scrolled;

    void OnBeginDrag(Vec2 _canvas) override;
    void OnDrag(Vec2 _canvas, Vec2 _delta) override;
    void OnEndDrag(Vec2 _canvas) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float _offset);

    GameObject* content_ = nullptr;
    Vec3 rest_{};
    float contentHeight_ = 0;
    float offset_ = 0;
    float velocity_ = 0;    // canvas units per second, positive towards the end
    float frameMove_ = 0;   // what the finger moved since the last frame
    int stillFrames_ = 0;   // frames since the finger last moved
    bool dragging_ = false;
};

}  // namespace eng
