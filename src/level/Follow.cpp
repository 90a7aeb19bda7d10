/*
 * Each frame settles the position first and the rotation second, since look-at mode aims from the
 * place the node has just been moved to. Each half picks a goal by its mode and leaves the node
 * alone when the mode is None or needs a target that is gone. The smoothing velocities live in
 * fields and carry over between frames. Shakes run beside this: a tween writes shakeVector, and
 * the position step adds it.
 */
#include "level/Follow.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Mathf.h"
#include "platform/util/Rotation.h"

namespace br {

// Only target is optional: the manual modes never read it, and the modes that do return early when
// it is empty.
BR_REGISTER_COMPONENT(Follow,
                      .fields = FieldTable::Of<Follow>()
                                    .Add("positionMode", &Follow::positionMode)
                                    .Add("rotationMode", &Follow::rotationMode)
                                    .Add("positionOffset", &Follow::positionOffset)
                                    .Add("eulerOffset", &Follow::eulerOffset)
                                    .Add("targetPosition", &Follow::targetPosition)
                                    .Add("targetEulerRotation", &Follow::targetEulerRotation)
                                    .Add("positionSmoothDamp", &Follow::positionSmoothDamp)
                                    .Add("rotationSmoothDamp", &Follow::rotationSmoothDamp)
                                    .Add("rotationSmoothDampMaxSpeed",
                                         &Follow::rotationSmoothDampMaxSpeed)
                                    .Optional("target", &Follow::target))

void Follow::LateUpdate() {
    FollowPosition();
    FollowRotation();
}

void Follow::FollowPosition() {
    glm::vec3 goal(0);
    switch (positionMode) {
        case PositionMode::worldMode:
            if (!target) return;
            goal = target->position() + positionOffset;
            break;
        case PositionMode::localMode:
            if (!target) return;
            // Here the offset turns with the target, while world mode keeps it along the world
            // axes.
            goal = target->TransformPoint(positionOffset);
            break;
        case PositionMode::manualMode:
            goal = targetPosition + positionOffset;
            break;
        case PositionMode::None:
            return;
    }
    // A smoothing time of 0 follows at once; a frame of no time leaves the node where it is
    // (the smoothing itself holds still then), so neither can make a NaN.
    glm::vec3 next = positionSmoothDamp <= 0
                         ? goal
                         : Mathf::SmoothDamp(transform()->position(), goal, vel, positionSmoothDamp,
                                             Mathf::Infinity, Time::deltaTime);
    // The shake goes on after the smoothing, so a jolt shows at full size in its frame instead of
    // being damped.
    transform()->SetPosition(next + shakeVector);
}

void Follow::FollowRotation() {
    glm::vec3 goal(0);
    switch (rotationMode) {
        case RotationMode::lookAtMode:
            if (!target) return;
            goal = EulerAngles(LookRotation(target->position() - transform()->position()));
            break;
        case RotationMode::manualMode:
            goal = targetEulerRotation;
            break;
        case RotationMode::inheritMode:
            if (!target) return;
            goal = target->eulerAngles();
            // Only inherit mode copies the angles at once; with a time of 0 the other modes go on
            // to the small floor below.
            if (rotationSmoothDamp <= 0) {
                transform()->SetEulerAngles(goal + eulerOffset);
                return;
            }
            break;
        case RotationMode::None:
            return;
    }
    const float maxSpeed =
        rotationSmoothDampMaxSpeed > 0 ? rotationSmoothDampMaxSpeed : Mathf::Infinity;
    // Keeps the smoothing time above zero: a stored 0 becomes 0.0001 seconds, which is close to
    // instant.
    const float smooth = std::max(rotationSmoothDamp, 0.0001f);
    const glm::vec3 now = transform()->eulerAngles();
    const glm::vec3 aim = goal + eulerOffset;
    // Each axis keeps its own velocity and takes the short way round, so 350 to 10 degrees turns
    // by 20, not 340.
    glm::vec3 next(
        Mathf::SmoothDampAngle(now.x, aim.x, refEulerX, smooth, maxSpeed, Time::deltaTime),
        Mathf::SmoothDampAngle(now.y, aim.y, refEulerY, smooth, maxSpeed, Time::deltaTime),
        Mathf::SmoothDampAngle(now.z, aim.z, refEulerZ, smooth, maxSpeed, Time::deltaTime));
    // One bad axis drops the whole turn, because a NaN written to the node would come back as
    // `now` next frame.
    if (std::isnan(next.x) || std::isnan(next.y) || std::isnan(next.z)) return;
    transform()->SetEulerAngles(next);
}

void Follow::Shake(float strength, float time, int vibro, float delay) {
    StopShake();
    // A killed tween leaves its last offset behind, which would otherwise hold the node askew
    // during the delay.
    shakeVector = glm::vec3(0);
    auto start = [this, strength, time, vibro] {
        shake_ =
            Tweens::Shake([this] { return shakeVector; }, [this](glm::vec3 v) { shakeVector = v; },
                          time, glm::vec3(strength, strength, 0), vibro, 90, false, true)
                .SetLink(this);
    };
    if (delay > 0)
        shakeDelay_ = Tweens::DelayedCall(delay, start, false).SetLink(this);
    else
        start();
}

void Follow::StopShake() {
    shakeDelay_.Kill();
    shake_.Kill();
}

// Without the reset, a node disabled in mid-jolt would keep that offset when enabled again.
void Follow::OnDisable() {
    StopShake();
    shakeVector = glm::vec3(0);
}

}  // namespace br
