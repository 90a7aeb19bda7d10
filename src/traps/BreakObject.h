#pragma once
// A breakable prop, typically glass: broken by the beam, by a fan's volume and by explosions.
// Only the fan reaches it so far; the break itself (the intact model swapped for loose
// pieces that burst out, spin and shrink away) comes with the breakable props.

#include "platform/object/Component.h"

namespace br {

class BreakObject final : public Component {
    BR_TYPE(BreakObject)
public:
    void Break();
};

}  // namespace br
