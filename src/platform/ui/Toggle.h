#pragma once
// An on/off switch: a click flips it and raises onValueChanged. Its `graphic` (the check mark,
// the lit tab) shows while it is on. In a ToggleGroup only one is on at a time, and unless the
// group allows switching off, clicking the one that is on leaves it on: the shop's tabs.

#include "platform/event/Event.h"
#include "platform/ui/Selectable.h"

namespace br {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
    BR_TYPE(Toggle)

public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Joins another group (or none), leaving the old one.
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> joined_;  // the group it registered with
};

}  // namespace br
