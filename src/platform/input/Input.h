#pragma once
// What game code reads of the player's hands: the primary pointer (the mouse, or the first
// finger on a touch screen) and the keyboard shortcuts. The input system fills these in at the
// start of every frame, so every reader in a frame sees the same state; with no input system
// running everything reads as untouched.
//
// Button 0 is the primary pointer; there is no other button. A press and a release that
// arrive within one frame are seen on two frames (down, then up), so a quick tap is never lost.

#include <glm/glm.hpp>
#include <string_view>

namespace br {

class Input final {
public:
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    // Pixels from the bottom left of the window.
    static glm::vec2 mousePosition();
    // The same point as a fraction of the screen, (0, 0) bottom left to (1, 1) top right.
    static glm::vec2 viewportPosition();
    // Fingers on the touch screen; 0 with the mouse.
    static int touchCount();

    // Keys by the names of KeyEvent: "Escape", "F11", "F12", "Space", "A".."Z".
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
};

}  // namespace br
