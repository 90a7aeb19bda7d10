/*
 * Holds an on/off state, shows it through the tint of a graphic and keeps it in step with a toggle
 * group. Clicks and setters meet in Set, which asks the group's rules, stores the state, tells the
 * group, redraws and then raises the event. `group` is the wanted group, while `joined_` is set
 * only while registered.
 */
#include "platform/ui/Toggle.h"

#include "platform/object/Register.h"
#include "platform/ui/ToggleGroup.h"

namespace br {

BR_REGISTER_COMPONENT(Toggle, .fields = FieldTable::Of<Toggle>()
                                            .Inherit<Selectable>()
                                            .Add("isOn", &Toggle::isOn_)
                                            .Optional("graphic", &Toggle::graphic)
                                            .Optional("group", &Toggle::group))

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group.get());
    // A toggle that starts on never passed through Set, so the group is told here, silently.
    if (isOn_ && joined_) joined_->NotifyToggleOn(*this, false);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = joined_.get()) g->Unregister(*this);
    joined_ = nullptr;
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
    group = g;
    if (joined_.get() == g) return;
    if (ToggleGroup* old = joined_.get()) old->Unregister(*this);
    joined_ = nullptr;
    // While inactive only `group` is remembered; OnEnable calls this again and registers then.
    if (g && isActiveAndEnabled()) {
        g->Register(*this);
        joined_ = g;
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = joined_.get();
    // The one toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool another = false;
        for (Toggle* t : g->ActiveToggles())
            another = another || t != this;
        if (!another) return;
    }
    // Stored before the group and listeners are called, so they already see the new state.
    isOn_ = on;
    if (on && g) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData& e) {
    (void)e;
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace br
