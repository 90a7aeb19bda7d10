#pragma once
// One element as the canvas passes meet it: its rectangle, where its own space lands in the
// canvas, and what the groups and masks above it add up to. The draw pass, the pointer's hit
// test and the geometry queries all walk the hierarchy with these, so the three always agree.

#include <optional>

#include "platform/ui/Affine2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"

namespace br {

class Canvas;
class GameObject;
class RectTransform;

struct ElementFrame {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for a plain object inside an interface
    UIRect localRect;               // in its own space
    glm::vec2 localPosition{0};     // its pivot in the parent's space
    Affine2D toCanvas;              // own space to root canvas space
    CanvasGroup::State groups;
    bool clipped = false;
    UIRect clip;  // in root canvas space, when clipped

    // The root canvas itself.
    static ElementFrame Root(Canvas& root);
    // A child of this element, and the same when its RectTransform (or null) is known.
    ElementFrame Child(GameObject& child) const;
    ElementFrame Child(GameObject& child, RectTransform* childRect) const;
    // Any element, through the chain from its root canvas; nothing outside a canvas.
    static std::optional<ElementFrame> Of(const GameObject& object);
};

// Visits a canvas layer in draw order (parents before children, children in order): the whole
// hierarchy of a root canvas, or of a canvas that overrides sorting, minus inactive objects and
// the nested canvases that draw as layers of their own. The visitor returns false to skip an
// element's children.
template <class Visit>
void WalkLayer(const ElementFrame& start, Visit&& visit);

}  // namespace br

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace br {

namespace detail {
template <class Visit>
void WalkChildren(const ElementFrame& parent, Visit& visit) {
    for (Transform* t : parent.object->transform()->children()) {
        GameObject& child = *t->gameObject();
        if (!child.activeSelf()) continue;
        RectTransform* r = RectTransform::Of(&child);
        if (r && r->canvasHere() && r->canvasHere()->overrideSorting) continue;
        ElementFrame frame = parent.Child(child, r);
        if (visit(frame)) WalkChildren(frame, visit);
    }
}
}  // namespace detail

template <class Visit>
void WalkLayer(const ElementFrame& start, Visit&& visit) {
    if (visit(start)) detail::WalkChildren(start, visit);
}

}  // namespace br
