#pragma once
// How an enemy picks its way: the flags the level and the route set on it. The steering
// itself comes with the enemies' own behaviour.

#include "platform/object/Component.h"

namespace br {

class AI final : public Component {
    BR_TYPE(AI)
public:
    bool findHostage = false;  // walk at the nearest hostage instead of the fighter
    bool chaoticRun = false;   // run about between random points and never strike
};

}  // namespace br
