#pragma once
// Where and when a trap strikes, as the built-in player judges it from the scene: the world box
// its kill volumes (TrapTrigger colliders) sweep over one firing, how long after the press they
// go live (its delayStart) and for how long they stay live.
//
// The box is conservative and simple, one per trap: the volumes as they stand now, carried
// along the kind's motion — a swing's volumes round the whole circle about the swinging part's
// local x, a press's stretched to full press, a spike's raised to its top, a fan's slid out
// across the path. Any other kind (the cannon, whose volumes lie along its line of fire)
// strikes where its volumes stand.

#include <optional>

#include "platform/render/Bounds.h"

namespace br {

class Trap;

struct TrapReach {
    Bounds box;         // world space
    float delay = 0;    // game seconds from the press until the volumes are live
    float seconds = 0;  // game seconds they stay live

    // Nothing when the trap has no volume.
    static std::optional<TrapReach> Of(const Trap& trap);
};

}  // namespace br
