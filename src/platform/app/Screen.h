#pragma once
// The size of the drawable area in pixels, as game code reads it. The window host writes it
// (and keeps it current on resizes); headless runs keep the portrait phone size.

namespace br {

struct Screen final {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 96;
    static inline bool fullScreen = false;
};

}  // namespace br
