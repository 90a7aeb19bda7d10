#pragma once
// Keeps one of its toggles on: switching one on switches the others off. With allowSwitchOff
// the last one may be switched off too, leaving none on.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Toggle;

class ToggleGroup final : public Component {
    BR_TYPE(ToggleGroup)

public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Called by toggles as they join, leave and switch on.
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    // With no switching off and none on, the first one comes on.
    void EnsureValidState();

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace br
