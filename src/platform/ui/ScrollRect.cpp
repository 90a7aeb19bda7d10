/*
 * Moves a content rectangle inside a view: with the finger during a drag, otherwise by spring,
 * snapping or inertia in LateUpdate. UpdateBounds measures both rectangles in the view's own
 * space, and the edge, snap and position steps work from those stored bounds, so it has to run
 * before them. CalculateOffset turns the bounds into the shift that closes a gap at an edge, and
 * SetContentPosition writes a position and moves the stored bounds with it. With inertia on, a
 * drag leaves its measured speed in velocity_ for the frames after release.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/ui/ElementFrame.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(ScrollRect,
                      .fields = FieldTable::Of<ScrollRect>()
                                    .Optional("content", &ScrollRect::content)
                                    .Optional("viewport", &ScrollRect::viewport)
                                    .Add("horizontal", &ScrollRect::horizontal)
                                    .Add("vertical", &ScrollRect::vertical)
                                    .Add("movementType", &ScrollRect::movementType)
                                    .Add("elasticity", &ScrollRect::elasticity)
                                    .Add("inertia", &ScrollRect::inertia)
                                    .Add("decelerationRate", &ScrollRect::decelerationRate)
                                    .Add("snapToChildren", &ScrollRect::snapToChildren))

namespace {
// Slower than this (units a second), a snapping view settles on a child.
constexpr float kSnapSpeed = 150;
// Speeds below this count as stopped.
constexpr float kStopped = 1;

// How far content pulled `over` past an edge moves: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
    // Pulled 100 past the edge of a view 500 long, content moves 1 - 1/1.11 of 500, about 49.5;
    // however far the pull, it stays short of viewSize.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

// A rectangle of `from`'s space seen in `to`'s space (bounds, if turned).
std::optional<UIRect> RectIn(const RectTransform& from, const RectTransform& to) {
    auto a = ElementFrame::Of(*from.gameObject());
    auto b = ElementFrame::Of(*to.gameObject());
    if (!a || !b || !b->toCanvas.Invertible()) return std::nullopt;
    const Affine2D map = b->toCanvas.Inverse() * a->toCanvas;
    const UIRect& r = a->localRect;
    const glm::vec2 p[4] = {map(r.min()), map({r.xMax(), r.y}), map(r.max()), map({r.x, r.yMax()})};
    return UIRect::MinMax(glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3])),
                          glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3])));
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    RectTransform* v = viewport.get();
    return v ? v : rectTransform();
}

bool ScrollRect::UpdateBounds() {
    RectTransform* c = content.get();
    if (!c) return false;
    RectTransform& view = *viewRect();
    viewBounds_ = view.rect();
    auto bounds = RectIn(*c, view);
    if (!bounds) return false;
    contentBounds_ = *bounds;
    // Content smaller than the view is treated as the view's size, placed by its pivot.
    const glm::vec2 excess = viewBounds_.size() - contentBounds_.size();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // With pivot 1 on y, content 300 high in a view of 500 has an excess of 200: its low
            // edge drops by 200 and its top stays, so a short list keeps to the top.
            const float pivot = c->pivot[a];
            float lo = contentBounds_.min()[a] - excess[a] * pivot;
            if (a == 0) {
                contentBounds_.x = lo;
                contentBounds_.width = viewBounds_.width;
            } else {
                contentBounds_.y = lo;
                contentBounds_.height = viewBounds_.height;
            }
        }
    return true;
}

// The shift that closes the gap left at an edge once the content has moved by `delta`; zero when
// there is none. With the view from 0 to 500 and content from 0 to 800, a delta of 30 on x opens a
// gap at the left and gives -30. UpdateBounds pads small content to the view's size, so one axis
// cannot have gaps at both ends.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    const bool moves[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!moves[a]) continue;
        const float lo = contentBounds_.min()[a] + delta[a],
                    hi = contentBounds_.max()[a] + delta[a];
        const float loOffset = viewBounds_.min()[a] - lo, hiOffset = viewBounds_.max()[a] - hi;
        if (a == 0) {
            if (loOffset < -0.001f)
                offset.x = loOffset;
            else if (hiOffset > 0.001f)
                offset.x = hiOffset;
        } else {
            if (hiOffset > 0.001f)
                offset.y = hiOffset;
            else if (loOffset < -0.001f)
                offset.y = loOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform& c = *content;
    if (!horizontal) position.x = c.anchoredPosition.x;
    if (!vertical) position.y = c.anchoredPosition.y;
    if (position == c.anchoredPosition) return;
    const glm::vec2 moved = position - c.anchoredPosition;
    c.anchoredPosition = position;
    // Keeps the stored bounds in step without measuring again. The shift is added as it is, which
    // relies on the content's parent having the view's scale and axes.
    contentBounds_.x += moved.x;
    contentBounds_.y += moved.y;
}

void ScrollRect::OnDisable() {
    UIBehaviour::OnDisable();
    dragging_ = false;
    velocity_ = glm::vec2(0);
    // The next LateUpdate then only records where things are, and raises no onValueChanged for
    // changes made while this was off.
    hasPrevious_ = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    (void)e;
    // Cleared before a drag begins, so a press that never becomes one still ends the coasting.
    velocity_ = glm::vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !UpdateBounds()) return;
    // From where the finger went down, so the content stays under it from the first frame.
    if (!viewRect()->ScreenPointToLocal(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
    onBeginDrag.Raise();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    glm::vec2 local;
    if (!dragging_ || !content || !viewRect()->ScreenPointToLocal(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not added up frame by frame, so the edge resistance is
    // not applied twice.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
    // Back to the edge, where a clamped view stays; the elastic case then gives part of the pull
    // back. Content 100 past the left edge of a view 500 wide has an offset of -100: it returns by
    // 100, then moves out again by about 49.5.
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
    SetContentPosition(position);
    // The event system calls on every frame of a held drag; owners hear of moves only.
    if (e.delta != glm::vec2(0)) onDrag.Raise();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    (void)e;
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Raise();
}

bool ScrollRect::SnapTarget(glm::vec2& position) const {
    // The child whose centre is nearest the view's centre, along the axes that scroll.
    RectTransform& view = *viewRect();
    const glm::vec2 middle = viewBounds_.center();
    float best = Mathf::Infinity;
    glm::vec2 shift(0);
    for (Transform* t : content->transform()->children()) {
        if (!t->gameObject()->activeInHierarchy()) continue;
        RectTransform* child = RectTransform::Of(t->gameObject());
        if (!child) continue;
        auto r = RectIn(*child, view);
        if (!r) continue;
        glm::vec2 d = middle - r->center();
        if (!horizontal) d.x = 0;
        if (!vertical) d.y = 0;
        if (glm::dot(d, d) < best) {
            best = glm::dot(d, d);
            shift = d;
        }
    }
    if (best == Mathf::Infinity) return false;
    // The child moves as far as the content does: with the view's middle at 250 and the nearest
    // centre at 120, the content shifts by 130.
    position = content->anchoredPosition + shift;
    return true;
}

void ScrollRect::LateUpdate() {
    if (!content || !UpdateBounds()) return;
    const float dt = Time::unscaledDeltaTime;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0));
    if (!dragging_ && dt > 0 &&
        (offset != glm::vec2(0) || velocity_ != glm::vec2(0) || snapToChildren)) {
        glm::vec2 position = content->anchoredPosition;
        glm::vec2 snapTo;
        // Waits until the content is within its edges and slow, so a flick can pass several
        // children before one is chosen. The choice is made anew each frame.
        const bool snapping = snapToChildren && offset == glm::vec2(0) &&
                              glm::length(velocity_) < kSnapSpeed && SnapTarget(snapTo);
        for (int a = 0; a < 2; ++a) {
            float speed = velocity_[a];
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed,
                                                elasticity, Mathf::Infinity, dt);
                velocity_[a] = std::abs(speed) < kStopped ? 0 : speed;
            } else if (snapping) {
                position[a] = Mathf::SmoothDamp(position[a], snapTo[a], speed, elasticity,
                                                Mathf::Infinity, dt);
                velocity_[a] = speed;
                if (std::abs(snapTo[a] - position[a]) < 0.01f) {
                    position[a] = snapTo[a];
                    velocity_[a] = 0;
                }
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: at 0.135, a
                // speed of 1000 is down to 135 after one second, in however many frames.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < kStopped) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // prevPosition_ still holds the last frame's position here, so this has to come before the
        // record below. The blend evens out jitter: a frame of 1/60 s takes about a sixth of the
        // new speed, one of 0.1 s or longer takes all of it.
        const glm::vec2 measured = (content->anchoredPosition - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, measured, std::min(dt * 10, 1.0f));
    }
    if (!hasPrevious_ || !(viewBounds_ == prevViewBounds_) ||
        !(contentBounds_ == prevContentBounds_) || content->anchoredPosition != prevPosition_) {
        const bool first = !hasPrevious_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = content->anchoredPosition;
        hasPrevious_ = true;
        // Raised after the record is stored, so a handler that moves the content is noticed on the
        // next frame.
        if (!first) onValueChanged.Raise(normalizedPosition());
    }
}

glm::vec2 ScrollRect::normalizedPosition() {
    if (!content || !UpdateBounds()) return glm::vec2(0);
    glm::vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        // Content that fits has no hidden length to divide by, so the answer is only which side it
        // lies on.
        if (hidden <= 0) {
            out[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.0f : 0.0f;
            continue;
        }
        out[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    if (!content || !UpdateBounds()) return;
    glm::vec2 target = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
        const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
        // The inverse of normalizedPosition: with 300 hidden and the view's low edge at 0, a
        // position of 0.5 puts the content's low edge at -150. The event follows from the next
        // LateUpdate.
        const float wantedMin = viewBounds_.min()[a] - position[a] * hidden;
        target[a] += wantedMin - contentBounds_.min()[a];
    }
    SetContentPosition(target);
    velocity_ = glm::vec2(0);
}

}  // namespace br
