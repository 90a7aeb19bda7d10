#pragma once
// The gift screen that shows a skin from the start and opens it for a rewarded ad. The finish
// screen hands over to it when the skin bar fills up and restarts the level once it closes.
// The screen itself is still to come: EnableGift leaves a line in the log and closes at once,
// so the player is never left waiting for a screen that is not there.

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class UIExposedGift final : public UIScreen {
    BR_TYPE(UIExposedGift)
public:
    Event<> onGiftClose;

    void EnableGift(Ref<ISkin> skin);
};

}  // namespace br
