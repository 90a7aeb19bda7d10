#pragma once
// A view that scrolls its content with the finger: the content follows the drag, keeps moving
// after release and slows down (inertia, decelerationRate being the share of speed left after a
// second), and pulled past an edge it stretches with resistance and springs back within
// `elasticity` seconds (elastic), stops at the edge (clamped) or goes anywhere (unrestricted).
// With snapToChildren it comes to rest with the content's child nearest the middle centred: pages
// of a carousel. It runs on unscaled time, so a shop opened over a paused game still scrolls.
//
// The viewport (this object's rectangle unless given) is usually clipped with a RectMask2D; the
// content is a child of the viewport, usually grown to its list by a layout group and a
// ContentSizeFitter.

#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIRect.h"

namespace br {

class RectTransform;

class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
    BR_TYPE(ScrollRect)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    bool snapToChildren = false;
    // The normalised position, raised whenever the content moves.
    Event<glm::vec2> onValueChanged;
    // A drag of the content: its start, each move of the finger (raised after the content has
    // followed it; a frame the finger holds still is none) and its end, for owners that page
    // the content themselves.
    Event<> onBeginDrag;
    Event<> onDrag;
    Event<> onEndDrag;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0); }
    bool isDragging() const { return dragging_; }
    // 0 to 1 along each axis: (0, 0) shows the content's bottom left, (0, 1) its top left.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);

    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* viewRect() const;
    bool UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    bool SnapTarget(glm::vec2& position) const;

    UIRect viewBounds_, contentBounds_;
    UIRect prevViewBounds_, prevContentBounds_;
    glm::vec2 prevPosition_{0};
    glm::vec2 velocity_{0};
    glm::vec2 pointerStart_{0}, contentStart_{0};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::array names{"unrestricted", "elastic", "clamped"};
};

}  // namespace br
