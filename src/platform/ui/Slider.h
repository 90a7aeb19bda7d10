#pragma once
// A value between minValue and maxValue, shown by a fill rectangle that grows from one end and a
// handle that rides along, and set by pressing or dragging along it. Not interactable (with no
// transition) it is a progress bar: the level's progress, a revive countdown. SetValue raises
// onValueChanged when the value changes; Tweens::SliderValue animates it.

#include <array>

#include "platform/event/Event.h"
#include "platform/ui/Selectable.h"

namespace br {

class RectTransform;

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
    BR_TYPE(Slider)

public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as 0..1 between the ends.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const;
    bool reversed() const;

    float value_ = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::array names{"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
};

}  // namespace br
