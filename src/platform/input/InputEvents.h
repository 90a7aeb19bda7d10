#pragma once
// Raw input as the window host (or a script, or a test) reports it; the input system turns the
// events of a frame into the pointer and key states that game code reads. Positions are in
// pixels with the origin at the bottom left of the window, as game code expects.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace br {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    glm::vec2 position{0};
    bool touch = false;  // from a touch screen rather than the mouse
    int64_t finger = 0;  // which finger, for touches: the same number from Down to Up
};

struct KeyEvent {
    std::string key;  // "Escape", "F11", "F12", "Space", letters as "A".."Z"
    bool down = true;
};

}  // namespace br
