#pragma once
// The developer panel of buttons for trying stages, looks and boosters on a device. The screen
// manager switches its object off when a run begins. The panel's buttons are still to come:
// its start leaves a line in the log and the panel shows nothing.

#include "platform/object/Component.h"

namespace br {

class UIDebug final : public Component {
    BR_TYPE(UIDebug)
public:
    void Start() override;
};

}  // namespace br
