#pragma once
#include <deque>

#include "engine/scene/Math.h"

namespace eng {

struct PointerEvent {
    enum class Kind { Down, Up, Move };
    Kind kind;
    Vec2 canvas;  // canvas units, top-left origin
};

// Per-frame input state. Mouse and touch arrive as one pointer.
class Input {
public:
    void QueuePointer(PointerEvent ev) { queue_.push_back(ev); }
    void QueueBack() { backQueued_ = true; }
    // True during the frame after the back key (Escape, Android back) was pressed, unless it
    // closed the top-most window: then the screen under it never sees it.
    bool backPressed() const { return backThisFrame_; }
    static bool GetBackKeyDown();

private:
    friend class Session;
    std::deque<PointerEvent> queue_;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
};

}  // namespace eng
