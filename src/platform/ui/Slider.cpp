/*
 * Keeps a number between two ends, shows it by moving the anchors of the fill and the handle, and
 * turns presses and drags back into a value. A pointer position becomes a 0..1 fraction in
 * UpdateDrag, then goes through SetNormalizedValue and SetValue to Set, which clamps, redraws and
 * raises the event. OnEnable and LateUpdate clamp and redraw without going through Set, so a
 * correction made there raises no event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(Slider, .fields = FieldTable::Of<Slider>()
                                            .Inherit<Selectable>()
                                            .Optional("fillRect", &Slider::fillRect)
                                            .Optional("handleRect", &Slider::handleRect)
                                            .Add("direction", &Slider::direction)
                                            .Add("minValue", &Slider::minValue)
                                            .Add("maxValue", &Slider::maxValue)
                                            .Add("wholeNumbers", &Slider::wholeNumbers)
                                            .Add("value", &Slider::value_))

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clamp(float v) const {
    // The ends are sorted first because minValue may be the larger one, and std::clamp is
    // undefined when its low bound is above its high bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so pushing past an end raises nothing: with ends 0 and 1 and the
    // value at 1, setting 5 gives 1 again.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    // Equal ends leave no span to measure along, so the slider shows as empty.
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(minValue, maxValue, normalized));
}

void Slider::Awake() {
    Selectable::Awake();
    if (minValue > maxValue)
        Log::Warning("{}: Slider minValue {} is above maxValue {}; it fills from the max end",
                     name(), minValue, maxValue);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    // Catches ends or fields changed by hand since the value was last set.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = glm::vec2(0);
        fill->anchorMax = glm::vec2(1);
        // Reversed, the fill stays fixed at the far end: right to left at n = 0.25, anchorMin.x
        // becomes 0.75 and the fill spans the right quarter.
        if (reversed())
            fill->anchorMin[a] = 1 - n;
        else
            fill->anchorMax[a] = n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = glm::vec2(0);
        handle->anchorMax = glm::vec2(1);
        // Both anchors meet at one point along the axis; across it they still span the parent.
        handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1 - n : n;
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Along the rectangle the handle (or else the fill) moves in.
    RectTransform* track = handleRect ? handleRect->parent()
                           : fillRect ? fillRect->parent()
                                      : nullptr;
    if (!track) track = rectTransform();
    glm::vec2 local;
    if (!track->ScreenPointToLocal(e.position, local)) return;
    const UIRect r = track->rect();
    const int a = axis();
    if (r.size()[a] <= 0) return;
    // On a track 200 wide that starts at -100, a pointer at 50 gives 0.75, which right to left
    // becomes 0.25. Clamping holds the end value once the drag leaves the track.
    const float n = Mathf::Clamp01((local[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;  // the handle follows the finger from the first pixel
}

void Slider::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

}  // namespace br
