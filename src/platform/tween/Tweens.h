#pragma once
// The front door of the tween system for game code: tweens of any value through a getter and
// a setter, rotations in a rotate mode, shakes and punches of a vector, delayed calls,
// sequences, and the operations on many tweens at once. Shortcuts for transforms are in
// TransformTweens.h, for UI, materials and audio in ComponentTweens.h.
//
//     Tweens::To([this] { return shown_; }, [this](float v) { SetShown(v); }, 1.0f, 0.25f);
//     Tweens::DelayedCall(1.5f, [this] { OpenChest(); });

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <type_traits>

#include "platform/object/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValuePlugin.h"
#include "platform/util/Color.h"

namespace br {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat> ||
    std::same_as<T, Color>;

// The value type a getter yields: what the tween animates.
template <class Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

namespace Tweens {

// From the getter's value when the tween starts to `end`. The value type comes from the
// getter, so To(getX, setX, 5, 1) on a float getter animates a float.
template <class Getter, class Setter>
requires TweenValue<TweenValueOf<Getter>> && std::invocable<Setter&, TweenValueOf<Getter>> Tween
To(Getter getter, Setter setter, std::type_identity_t<TweenValueOf<Getter>> end, float duration) {
    using T = TweenValueOf<Getter>;
    return TweenSystem::Get().Make<ValuePlugin<T>>(duration, std::function<T()>(std::move(getter)),
                                                   std::function<void(T)>(std::move(setter)), end);
}

// A rotation held as a quaternion, turned to Euler angles `endEuler` in a rotate mode.
Tween Rotate(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
             glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);

// A vector shaken about its start and left there; see VibrationPlugin for the parameters.
Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            float duration, float strength = 1, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
// A vector punched along `punch` and sprung back to its start.
Tween Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
            bool snapping = false);

// Calls `callback` after `seconds`. Real time by default, so a call made under a pause menu
// still comes; killing the tween cancels the call.
Tween DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

Sequence NewSequence();

// Kill (or complete, then kill) every tween and sequence with this target or id; returns how
// many.
int Kill(const Object& target, bool complete = false);
int Kill(int id, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object& target);

// The tween's target is the object itself when it is an engine object.
template <class T>
Tween Targeted(Tween tween, const T& object) {
    if constexpr (std::is_base_of_v<Object, T>) tween.SetTarget(&object);
    return tween;
}

}  // namespace Tweens
}  // namespace br
