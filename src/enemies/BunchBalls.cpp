/*
 * Sways an object for ever between two rotations on opposite sides of its starting one. Start
 * draws speed, reach and first direction at random, then leaves all motion to the tweens.
 */
#include "enemies/BunchBalls.h"

#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/util/Random.h"

namespace br {

BR_REGISTER_COMPONENT(BunchBalls,
                      .fields = FieldTable::Of<BunchBalls>().Add("startRotation",
                                                                 &BunchBalls::startRotation))

void BunchBalls::Start() {
    startRotation = transform()->localEulerAngles();
    const float speed = Random::Range(3.f, 4.f);
    const glm::vec3 reach{Random::Range(1.f, 2.f), Random::Range(4.f, 6.f),
                          Random::Range(1.f, 2.f)};
    // Decides which way the bunch leans first, so neighbours also differ in direction.
    const float sign = Random::value() < 0.5f ? -1.f : 1.f;
    const glm::vec3 first = startRotation + sign * reach;
    const glm::vec3 second = startRotation - sign * reach;
    Transform* t = transform();
    // The first leg covers half the swing, from the middle to one end. Only then does the endless
    // back and forth between both ends begin. The tweens are speed based, so the drawn number is a
    // speed and not a duration.
    Tweens::LocalRotate(*t, first, speed)
        .SetSpeedBased()
        .SetEase(Ease::InOutQuad)
        .OnComplete([t, second, speed] {
            Tweens::LocalRotate(*t, second, speed)
                .SetSpeedBased()
                .SetEase(Ease::InOutQuad)
                .SetLoops(-1, LoopType::Yoyo);
        });
}

}  // namespace br
