#pragma once
// A bunch of balloons in the scenery that sways for ever around its authored rotation, each
// bunch at its own speed and reach so that no two move together.

#include <glm/glm.hpp>

#include "platform/object/Component.h"

namespace br {

class BunchBalls final : public Component {
    BR_TYPE(BunchBalls)
public:
    glm::vec3 startRotation{0};

    void Start() override;
};

}  // namespace br
