#pragma once
// Shakes and punches: a value that visits a list of offsets from its start, one after the
// other at an even pace, and comes back to the start at the end. A shake's offsets point in
// random directions, each roughly opposite the last; a punch swings along one direction and
// back, a little less each time. The offsets are drawn when the tween is made (from the game's
// random sequence, so a seeded run shakes the same way); the start is read when it starts.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/tween/TweenPlugin.h"

namespace br {

class VibrationPlugin final : public TweenPlugin {
public:
    VibrationPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    std::vector<glm::vec3> offsets);

    // `vibrato` offsets per second. Each stays within `strength` on every axis (an axis of
    // strength 0 does not move); `randomness` (0 to 180 degrees) is how far a direction may
    // stray from the exact opposite of the one before; fadeOut shrinks them towards the end.
    static std::vector<glm::vec3> ShakeOffsets(float duration, glm::vec3 strength, int vibrato,
                                               float randomness, bool fadeOut);
    // Swings to `punch`, back past the start by `elasticity` (0 to 1) of that, and so on,
    // each swing smaller, ending at the start.
    static std::vector<glm::vec3> PunchOffsets(glm::vec3 punch, float duration, int vibrato,
                                               float elasticity);

    float Start(bool relative) override;
    void Apply(float t, int increments, bool snapping) override;
    bool SupportsSpeed() const override { return false; }

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    std::vector<glm::vec3> offsets_;  // the last one is always zero: back at the start
    glm::vec3 start_{0};
};

}  // namespace br
