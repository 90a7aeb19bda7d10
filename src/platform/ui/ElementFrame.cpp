/*
 * Builds the frame of an element from its parent's frame, starting at the root canvas. Each step
 * copies the parent, replaces the rectangle and position, extends the map to canvas space, and
 * then adds the element's own group and mask, so both also act on the element itself. Of does this
 * for a single object by replaying the chain of parents from the root down.
 */
#include "platform/ui/ElementFrame.h"

#include <vector>

#include "platform/ui/RectMask2D.h"

namespace br {
namespace {

// All four corners are mapped because a rotation can make any of them the extreme one. The result
// is the upright box around the shape: a 10 by 10 square turned 45 degrees gives about 14 by 14.
UIRect Bounds(const Affine2D& map, const UIRect& r) {
    glm::vec2 a = map(r.min()), b = map({r.xMax(), r.y}), c = map(r.max()),
              d = map({r.x, r.yMax()});
    return UIRect::MinMax(glm::min(glm::min(a, b), glm::min(c, d)),
                          glm::max(glm::max(a, b), glm::max(c, d)));
}

void ApplyOwn(ElementFrame& f) {
    if (!f.rect) return;
    if (f.rect->group()) f.groups.Apply(*f.rect->group());
    if (f.rect->mask()) {
        UIRect own = Bounds(f.toCanvas, f.localRect);
        // Until a first mask is met clip holds no meaningful area, so that mask's box is taken
        // whole instead of being intersected.
        f.clip = f.clipped ? f.clip.Intersect(own) : own;
        f.clipped = true;
    }
}

}  // namespace

ElementFrame ElementFrame::Root(Canvas& root) {
    ElementFrame f;
    f.object = root.gameObject();
    f.rect = root.rectTransform();
    f.localRect = f.rect->RectWithin(glm::vec2(0));
    ApplyOwn(f);
    return f;
}

ElementFrame ElementFrame::Child(GameObject& child) const {
    return Child(child, RectTransform::Of(&child));
}

ElementFrame ElementFrame::Child(GameObject& child, RectTransform* childRect) const {
    ElementFrame f = *this;
    f.object = &child;
    f.rect = childRect;
    const Transform& t = *child.transform();
    if (f.rect) {
        f.localRect = f.rect->RectWithin(localRect.size());
        f.localPosition = f.rect->PositionWithin(localRect);
    } else {
        // A plain object keeps its parent's rectangle, seen from where it stands.
        f.localPosition = glm::vec2(t.localPosition());
        // With a parent rectangle starting at x -50 and a child at x 30, the same edge lies at -80
        // for the child.
        f.localRect = {localRect.x - f.localPosition.x, localRect.y - f.localPosition.y,
                       localRect.width, localRect.height};
    }
    // The child's own placement applies first, then the parent's map.
    f.toCanvas =
        toCanvas * Affine2D::TRS(f.localPosition, t.localRotation(), glm::vec2(t.localScale()));
    ApplyOwn(f);
    return f;
}

std::optional<ElementFrame> ElementFrame::Of(const GameObject& object) {
    RectTransform* r = RectTransform::Of(&object);
    Canvas* root = r ? r->canvas() : nullptr;
    if (!root) {
        for (Transform* t = object.transform()->parent(); t && !root; t = t->parent())
            if (RectTransform* up = RectTransform::Of(t->gameObject())) root = up->canvas();
        if (!root) return std::nullopt;
    }
    std::vector<GameObject*> chain;
    // Ends at the root's object, which must therefore be the object itself or one of its
    // ancestors.
    for (Transform* t = object.transform(); t->gameObject() != root->gameObject(); t = t->parent())
        chain.push_back(t->gameObject());
    ElementFrame f = Root(*root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        f = f.Child(**it);
    return f;
}

}  // namespace br
