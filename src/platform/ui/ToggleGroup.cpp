/*
 * Holds the registered toggles and enforces the rule by calling back into their setters. A toggle
 * reports that it came on, and the group switches off the others that are on. Those setters ask
 * the group for its active toggles and may raise events, so group code can be entered again in the
 * middle of a pass.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/ui/Toggle.h"

namespace br {

BR_REGISTER_COMPONENT(ToggleGroup,
                      .fields = FieldTable::Of<ToggleGroup>().Add("allowSwitchOff",
                                                                  &ToggleGroup::allowSwitchOff))

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end())
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Entries whose toggle no longer exists are swept out along the way.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Works on a copy, since a handler that runs during the loop may add or remove toggles.
    const auto toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (Toggle* other = t.get(); other && other != &toggle && other->isOn()) {
            if (notify)
                other->SetIsOn(false);
            else
                other->SetIsOnWithoutNotify(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.get(); toggle && toggle->isOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the pass, because Toggle::Set would otherwise refuse to switch off the last one;
    // the old setting is put back afterwards.
    allowSwitchOff = true;
    const auto toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (Toggle* toggle = t.get()) {
            if (notify)
                toggle->SetIsOn(false);
            else
                toggle->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* first = t.get()) {
            first->SetIsOn(true);
            // Leaves at once, as the handlers just run may have changed the list being walked.
            return;
        }
}

}  // namespace br
