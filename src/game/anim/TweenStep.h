#pragma once
#include "engine/time/Time.h"

namespace korvun {

// The clock the tweens share. Progress t runs from 0 at the start to 1 at the end; the end is
// passed once t is beyond 1, and then the tween snaps to its end state.

// A tween of no duration has nothing to play: its Go snaps to the end state at once.
inline bool TweenInstant(float duration) { return !(duration > 0); }

inline bool TweenPast(float t) { return t > 1; }

// One frame of a tween: moves t on by dt (scaled frame time) over duration. True once the end
// is passed. No duration passes the end at once, also while time stands still.
inline bool TweenStep(float& t, float duration, float dt = eng::Time::deltaTime) {
    if (TweenInstant(duration)) {
        t = t > 1 ? t : 1.0000001f;  // just past the end
        return true;
    }
    t += dt / duration;
    return TweenPast(t);
}

}  // namespace korvun
