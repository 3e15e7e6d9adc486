#pragma once
#include <cstdint>

namespace eng {

// Frame time of the fixed 60 Hz logic. Set by the session once per frame.
struct Time {
    static constexpr float kStep = 1.0f / 60.0f;
    static inline float deltaTime = 0;           // scaled
    static inline float unscaledDeltaTime = 0;   // real
    static inline float timeScale = 1;
    static inline double time = 0;               // scaled seconds since start
    static inline double unscaledTime = 0;       // real seconds since start
    static inline int64_t frameCount = 0;
    static inline int targetFrameRate = 60;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        time = unscaledTime = 0;
        frameCount = 0;
        targetFrameRate = 60;
    }
};

}  // namespace eng
