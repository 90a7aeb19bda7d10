#pragma once
// What a component implements to hear from the pointer and the keyboard. The event system sends
// each event to the topmost object under the pointer that has an enabled handler for it, going
// up the hierarchy from what was hit; an object without one lets it pass to its parent.
//
//   enter / exit          the pointer came over or left an object (or one of its children)
//   down / up / click     a press on it, its release (wherever that is), and a click: the
//                         release over the pressed object, without a drag in between
//   initializePotentialDrag, beginDrag, drag, endDrag
//                         a drag: once the pointer has moved past the drag threshold after
//                         a press, the press is dropped and the drag handler takes over
//   select / deselect     the object is the keyboard's focus, or stopped being it
//   textInput / key       typed text and editing keys, for the selected object

#include <string_view>

#include "platform/input/InputEvents.h"
#include "platform/ui/PointerEventData.h"

namespace br {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keys by the names of KeyEvent plus the editing keys: "Backspace", "Delete", "Left", "Right",
// "Home", "End", "Return", "Escape".
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(const KeyEvent& key) = 0;
};

}  // namespace br
