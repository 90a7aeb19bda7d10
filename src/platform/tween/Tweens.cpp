/*
 * Forwards each call to the current TweenSystem, which owns the tweens; nothing is kept here.
 * Rotations, shakes and punches become a plugin that takes over the getter and setter, while
 * delayed calls, sequences and the operations on many tweens pass straight through.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/RotationPlugin.h"
#include "platform/tween/VibrationPlugin.h"

namespace br::Tweens {

Tween Rotate(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
             glm::vec3 endEuler, float duration, RotateMode mode) {
    return TweenSystem::Get().Make<RotationPlugin>(duration, std::move(getter), std::move(setter),
                                                   endEuler, mode);
}

Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            float duration, float strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    // The vector form of strength selects the other overload; passing the plain float on would
    // call this one again without end.
    return Shake(std::move(getter), std::move(setter), duration, glm::vec3(strength), vibrato,
                 randomness, snapping, fadeOut);
}

Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    // The whole list is drawn before the tween exists. A duration of 0.5 with vibrato 10 gives
    // five offsets, the last of them zero.
    auto offsets = VibrationPlugin::ShakeOffsets(duration, strength, vibrato, randomness, fadeOut);
    // Linear replaces the system's default ease, because any fading is already in the offsets'
    // sizes.
    return TweenSystem::Get()
        .Make<VibrationPlugin>(duration, std::move(getter), std::move(setter), std::move(offsets))
        .SetEase(Ease::Linear)
        .SetSnapping(snapping);
}

Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            glm::vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    // A punch of 10 for 0.5 seconds with vibrato 10 and elasticity 1 visits 10, -7.5, 5, -2.5 and
    // 0.
    auto offsets = VibrationPlugin::PunchOffsets(punch, duration, vibrato, elasticity);
    return TweenSystem::Get()
        .Make<VibrationPlugin>(duration, std::move(getter), std::move(setter), std::move(offsets))
        .SetEase(Ease::Linear)
        .SetSnapping(snapping);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
    return TweenSystem::Get().MakeDelayedCall(seconds, std::move(callback), ignoreTimeScale);
}

Sequence NewSequence() {
    return TweenSystem::Get().MakeSequence();
}

int Kill(const Object& target, bool complete) {
    return TweenSystem::Get().Kill(target, complete);
}
int Kill(int id, bool complete) {
    return TweenSystem::Get().KillById(id, complete);
}
int Kill(std::string_view id, bool complete) {
    return TweenSystem::Get().KillById(id, complete);
}
int KillAll(bool complete) {
    return TweenSystem::Get().KillAll(complete);
}
bool IsTweening(const Object& target) {
    return TweenSystem::Get().IsTweening(target);
}

}  // namespace br::Tweens
