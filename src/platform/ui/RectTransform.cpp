/*
 * Works out an element's rectangle from its anchors, pivot and sizes, and converts points between
 * its own space, its canvas and the screen. No result is stored: rect() climbs through the parents
 * on every call, so a changed field shows in the next read. The offset, inset and size setters
 * only rewrite those fields, while the conversions combine ElementFrame with the root canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementFrame.h"

namespace br {

BR_REGISTER_COMPONENT(RectTransform,
                      .fields = FieldTable::Of<RectTransform>()
                                    .Add("anchorMin", &RectTransform::anchorMin)
                                    .Add("anchorMax", &RectTransform::anchorMax)
                                    .Add("anchoredPosition", &RectTransform::anchoredPosition)
                                    .Add("sizeDelta", &RectTransform::sizeDelta)
                                    .Add("pivot", &RectTransform::pivot))

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // A type check instead of a dynamic_cast: the canvas passes ask this for every element.
    const TypeInfo& wanted = StaticType();
    // Comparing for the exact type is enough because the class is final.
    for (const auto& c : object->components())
        if (&c->type() == &wanted) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

RectTransform& RectTransform::On(GameObject& object) {
    if (RectTransform* r = Of(&object)) return *r;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parent() const {
    // Objects without a RectTransform are passed over, so the result may sit several levels up.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (RectTransform* r = Of(t->gameObject())) return r;
    return nullptr;
}

UIRect RectTransform::rect() const {
    RectTransform* p = parent();
    // Without a parent the anchors span nothing and sizeDelta alone is the size.
    return RectWithin(p ? p->rect().size() : glm::vec2(0));
}

UIRect RectTransform::RectWithin(glm::vec2 parentSize) const {
    // Anchors 0 and 1 in a parent 400 wide with sizeDelta -20 give 380; pivot 0.5 then puts the
    // left edge at -190.
    glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::PositionWithin(const UIRect& parentRect) const {
    glm::vec2 reference =
        parentRect.min() + parentRect.size() * glm::mix(anchorMin, anchorMax, pivot);
    return reference + anchoredPosition;
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Moving the lower left corner takes `by` off the size; shifting the pivot by its (1 - pivot)
    // share keeps the upper right corner still.
    glm::vec2 by = offset - offsetMin();
    sizeDelta -= by;
    anchoredPosition += by * (glm::vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 by = offset - offsetMax();
    sizeDelta += by;
    anchoredPosition += by * pivot;
}

void RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    // Each setter leaves the opposite corner alone, so sizeDelta ends at -2 * inset: an inset of
    // 10 leaves 380 of 400.
    SetOffsetMin(glm::vec2(inset));
    SetOffsetMax(glm::vec2(-inset));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = int(axis);
    RectTransform* p = parent();
    float parentSize = p ? p->rect().size()[i] : 0;
    // The anchor box already supplies part of the size: 300 in a parent of 400 with anchors 0 and
    // 1 needs -100. The pivot stays where it was.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    anchorMin[i] = anchorMax[i] = far ? 1.0f : 0.0f;
    sizeDelta[i] = size;
    // With size 100, pivot 0.5 and inset 10 the pivot lies 60 inside the edge: -60 from the top or
    // right, 60 from the left or bottom.
    anchoredPosition[i] = far ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The climb goes on after a hit, so the outermost registered canvas wins.
    for (const Transform* t = transform(); t; t = t->parent())
        if (RectTransform* r = Of(t->gameObject()); r && r->canvas_) found = r->canvas_;
    return found;
}

std::optional<Affine2D> RectTransform::LocalToCanvas() const {
    auto frame = ElementFrame::Of(*gameObject());
    if (!frame) return std::nullopt;
    return frame->toCanvas;
}

bool RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    auto frame = ElementFrame::Of(*gameObject());
    Canvas* root = canvas();
    if (!frame || !root) return false;
    const UIRect& r = frame->localRect;
    const glm::vec2 local[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
    const bool screen = root->drawsInScreenSpace();
    const Affine2D toScreen = screen ? root->CanvasToScreen() : Affine2D{};
    const glm::mat4 toWorld = screen ? glm::mat4(1) : root->CanvasToWorld();
    for (int i = 0; i < 4; ++i) {
        glm::vec2 c = frame->toCanvas(local[i]);
        corners[i] = screen ? glm::vec3(toScreen(c), 0) : glm::vec3(toWorld * glm::vec4(c, 0, 1));
    }
    return true;
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
    auto frame = ElementFrame::Of(*gameObject());
    Canvas* root = canvas();
    glm::vec2 onCanvas;
    // An element scaled to nothing has no inverse; `local` is written only on success.
    if (!frame || !root || !frame->toCanvas.Invertible() ||
        !root->ScreenToCanvas(screenPoint, onCanvas))
        return false;
    local = frame->toCanvas.Inverse()(onCanvas);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    glm::vec2 local;
    return ScreenPointToLocal(screenPoint, local) && rect().Contains(local);
}

}  // namespace br
