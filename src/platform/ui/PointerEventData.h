#pragma once
// The pointer as the event system sees it, for the one finger (or the mouse) of this game, and
// the state of one frame it is fed with. Positions are pixels from the bottom left of the
// window, as Input reports them.

#include <glm/glm.hpp>

#include "platform/object/Ref.h"

namespace br {

class Canvas;
class GameObject;
class Graphic;

// What the pointer did in one frame.
struct PointerFrame {
    glm::vec2 position{0};
    bool down = false;  // pressed this frame
    bool held = false;
    bool up = false;  // released this frame
};

// One element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the canvas layer it was found in
    glm::vec2 screenPosition{0};
    int sortingOrder = 0;
};

struct PointerEventData {
    glm::vec2 position{0};
    glm::vec2 delta{0};          // since the last frame
    glm::vec2 pressPosition{0};  // where the press began
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // under the pointer, as enter and exit were last sent
    Ref<GameObject> pointerPress;     // took the press (its down handler, else its click handler)
    Ref<GameObject> rawPointerPress;  // what was hit at the press
    Ref<GameObject> pointerDrag;      // will take or takes the drag
    bool eligibleForClick = false;    // a release here still clicks
    bool dragging = false;
    bool useDragThreshold = true;  // a drag handler may start at once by clearing it
    double clickTime = 0;
    int clickCount = 0;
    // A handler sets this to keep the event from reaching handlers further up.
    bool used = false;
};

}  // namespace br
