#pragma once
// The clocks of the current frame, as game code reads them. The engine's loop writes them at
// the start of each frame (and sets deltaTime to the fixed step during fixed steps); game
// code may write timeScale (0 freezes scaled time) and fixedDeltaTime.

#include <cstdint>

namespace br {

struct Time final {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline double time = 0;              // scaled seconds since the start
    static inline double unscaledTime = 0;      // real seconds since the start
    static inline double timeSinceLevelLoad = 0;
    static inline double fixedTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this
    static inline int maxFixedStepsPerFrame = 8;
    static inline uint64_t frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = timeSinceLevelLoad = fixedTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace br
