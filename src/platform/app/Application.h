#pragma once
// Facts about the running program that game code asks for.

#include <atomic>
#include <string>

namespace br {

struct Application final {
    static inline int targetFrameRate =
        -1;  // frames per second for windowed runs; -1 = as fast as the display
    static inline bool isHeadless = true;
    static inline std::string persistentDataPath;  // the data directory
    static inline std::string version = BR_VERSION;
    // False while a content tool builds objects to write into a file rather than to play:
    // what it removes goes at once instead of at the end of the frame.
    static inline bool isPlaying = true;
    static void Quit() { quitRequested = true; }
    // Set from signal handlers too, so a lock-free atomic rather than a plain flag.
    static inline std::atomic<bool> quitRequested = false;
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace br
