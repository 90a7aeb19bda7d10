#pragma once
// The camera rig: after every frame's updates it moves its node towards a goal position and
// turns it towards a goal rotation, both with critically damped smoothing, and lays a shake
// offset on top. The fighter steers it through its goal rotation and offsets; traps,
// explosions and the fighter's death shake it.

#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Transform;

class Follow final : public Component {
    BR_TYPE(Follow)
public:
    enum class PositionMode { worldMode, localMode, manualMode, None };
    enum class RotationMode { inheritMode, manualMode, lookAtMode, None };

    PositionMode positionMode = PositionMode::worldMode;
    RotationMode rotationMode = RotationMode::inheritMode;
    glm::vec3 positionOffset{0};
    glm::vec3 eulerOffset{0};
    glm::vec3 targetPosition{0};
    glm::vec3 targetEulerRotation{0};
    float positionSmoothDamp = 0.1f;
    float rotationSmoothDamp = 0.1f;
    float rotationSmoothDampMaxSpeed = 0;  // degrees per second; 0 means no limit
    Ref<Transform> target;

    glm::vec3 vel{0};
    glm::vec3 shakeVector{0};
    float refEulerX = 0, refEulerY = 0, refEulerZ = 0;

    // `vibro` jolts of up to `strength` units over `time` seconds, after `delay`; the offset
    // is zero at once and again at the end. A new shake replaces the one running.
    void Shake(float strength, float time, int vibro, float delay);
    void ChangeOffset(float offsetZ) { positionOffset.z = offsetZ; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void FollowPosition();
    void FollowRotation();
    void StopShake();

    Tween shake_;
    Tween shakeDelay_;
};

template <>
struct EnumNames<Follow::PositionMode> {
    static constexpr std::array names{"worldMode", "localMode", "manualMode", "None"};
};
template <>
struct EnumNames<Follow::RotationMode> {
    static constexpr std::array names{"inheritMode", "manualMode", "lookAtMode", "None"};
};

}  // namespace br
