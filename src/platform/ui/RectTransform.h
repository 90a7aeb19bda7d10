#pragma once
// The rectangle of an interface element: a component beside the object's Transform. The
// Transform keeps what it always keeps (the hierarchy, the rotation and the scale, so transform
// tweens punch and spin buttons); the RectTransform says where the element sits inside its
// parent's rectangle:
//
//   anchorMin, anchorMax  the anchor box, as fractions of the parent's rectangle
//   sizeDelta             the element's size minus the anchor box's size
//   pivot                 the point of the element (as fractions of it) that anchoredPosition
//                         places, and that rotation and scale turn about
//   anchoredPosition      the pivot's offset from the anchor reference point (the anchor box
//                         corner picked by the pivot)
//
// Canvas units have y up; an element's own space has its origin at its pivot. The rectangle is
// worked out from these values on every read, so there is nothing to mark dirty and nothing to
// go stale. Each frame's layout pass copies the position into Transform::localPosition (x and
// y; z is left alone), so a Transform's position reads in screen pixels from the bottom left
// under a screen canvas and in world units under a world canvas. Move elements through
// anchoredPosition (UITweens.h has the tween); a tween of the Transform's local position is
// overwritten by the next pass.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/UIRect.h"

namespace br {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class Graphic;
class ILayoutElement;
class LayoutGroup;
class RectMask2D;

class RectTransform final : public Component {
    BR_TYPE(RectTransform)

public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec2 pivot{0.5f};

    // The RectTransform of an object, or null; On makes one when it is missing.
    static RectTransform* Of(const GameObject* object);
    static RectTransform& On(GameObject& object);

    // The parent object's RectTransform, or null at the top of an interface.
    RectTransform* parent() const;

    // The rectangle in its own space (origin at the pivot).
    UIRect rect() const;
    // The same, for a parent of the given size, and where the pivot lands in that parent's space.
    UIRect RectWithin(glm::vec2 parentSize) const;
    glm::vec2 PositionWithin(const UIRect& parentRect) const;

    // The corners of the rectangle relative to the anchor box corners.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Fills the parent, inset by `inset` on every side.
    void Stretch(float inset = 0);
    // Resizes along an axis keeping the anchors, as a person dragging an edge would.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long across it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The canvas this element is drawn in (the root of nested canvases); null outside one.
    Canvas* canvas() const;
    // From this element's own space to its root canvas's space; nothing outside a canvas.
    std::optional<Affine2D> LocalToCanvas() const;
    // Corners in world space, from the bottom left clockwise. Under a screen canvas the world is
    // the screen: pixels from the bottom left, z 0.
    bool GetWorldCorners(glm::vec3 corners[4]) const;
    // A screen point (pixels from the bottom left) in this element's own space; false when the
    // point does not land on its canvas (a world canvas seen edge-on, or no camera to ask).
    bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The interface components of this object that are active and enabled, kept by them as they
    // switch on and off, so the canvas passes need no component searches.
    Canvas* canvasHere() const { return canvas_; }
    CanvasGroup* group() const { return group_; }
    Graphic* graphic() const { return graphic_; }
    RectMask2D* mask() const { return mask_; }
    LayoutGroup* layoutGroup() const { return layoutGroup_; }
    ContentSizeFitter* fitter() const { return fitter_; }
    const std::vector<ILayoutElement*>& layoutElements() const { return layoutElements_; }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class RectMask2D;
    friend class LayoutGroup;
    friend class ContentSizeFitter;
    friend class UIBehaviour;

    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    RectMask2D* mask_ = nullptr;
    LayoutGroup* layoutGroup_ = nullptr;
    ContentSizeFitter* fitter_ = nullptr;
    std::vector<ILayoutElement*> layoutElements_;
};

}  // namespace br
