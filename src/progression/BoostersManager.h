#pragma once
// The catalogue of boosters, the booster the fighter has on loan and the counters that end
// the loan after two levels. The game manager sets it up at start-up: the counters before the
// progress is loaded, the rest after the shop. The boosters themselves are still to come: its
// calls leave a line in the log and lend nothing.

#include "platform/object/Component.h"

namespace br {

class BoostersManager final : public Component {
    BR_TYPE(BoostersManager)
public:
    void PreloadBoostersTimers();
    void Initialize();
};

}  // namespace br
