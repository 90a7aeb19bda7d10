#pragma once
// The named timers and their widgets: boosters count the levels they have left on them, and
// running timers are kept across restarts. The game manager starts the timers at start-up and
// stops every count when a level is won or lost (countersEnabled). The timers themselves are
// still to come: InitializeTimer leaves a line in the log and starts nothing.

#include "ui/UIScreen.h"

namespace br {

class UICounterManager final : public UIScreen {
    BR_TYPE(UICounterManager)
public:
    static inline bool countersEnabled = false;  // timers count only while it holds

    void InitializeTimer();
};

}  // namespace br
