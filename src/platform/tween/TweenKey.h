#pragma once
// Which tween a handle means: a slot of the tween pool and the generation of the tween in it.
// Generations are never reused, in any tween system, so a handle kept past its tween's death
// never reaches the newcomer in the same slot.

#include <cstdint>

namespace br {

struct TweenKey {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is no tween
    bool operator==(const TweenKey&) const = default;
};

}  // namespace br
