#pragma once
// Routes the pointer and the keyboard to interface elements. Each frame it finds what is under
// the pointer (RaycastAll: canvases from the topmost layer down, elements from the last drawn
// up), then sends enter and exit, the press to the topmost object that handles presses, the
// drag once the pointer moves past the threshold, the release, and a click when the release
// comes over the pressed object with no drag in between. Typed text goes to the selected
// object, the one last pressed that takes selection (an input field).
//
// A canvas group that blocks raycasts stops the pointer whether or not anything in it handles
// presses; a group that is not interactable still stops it, and its selectables refuse it, so
// the press goes nowhere.

#include <string_view>
#include <vector>

#include "platform/input/InputEvents.h"
#include "platform/ui/PointerEventData.h"

namespace br {

class EventSystem final {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running event system (the interface system's), or null.
    static EventSystem* current() { return current_; }

    // Pixels the pointer moves from its press before a drag begins.
    float pixelDragThreshold = 10;

    void Process(const PointerFrame& frame);
    void ProcessText(std::string_view utf8);
    void ProcessKey(const KeyEvent& key);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    const PointerEventData& pointer() const { return pointer_; }

    // Elements under a screen point (pixels from the bottom left), topmost first: graphics
    // that are raycast targets, on active objects, inside their masks, in canvas groups that
    // block raycasts. Empty outside every element.
    static std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // Whether the pointer, where it was last seen, is over any interface element: the game's
    // "is this touch meant for the interface?".
    static bool IsPointerOverGameObject();

private:
    void ProcessPress();
    void ProcessMove();
    void ProcessDrag();
    void ProcessRelease();

    static inline EventSystem* current_ = nullptr;
    PointerEventData pointer_;
    std::vector<Ref<GameObject>> hovered_;  // from the object under the pointer up to its root
    Ref<GameObject> selected_;
    Ref<GameObject> lastPressed_;  // for counting quick presses on the same object
};

}  // namespace br
