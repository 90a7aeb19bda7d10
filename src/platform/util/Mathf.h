#pragma once
// The scalar and vector helpers every part of the game shares: interpolation, clamping, wrapping
// of angles, stepping towards a goal and critically damped smoothing. A struct of static
// functions rather than a namespace, so that a call reads `Mathf::Lerp` everywhere and no
// `using` can scatter the names. Rotations live in Rotation.h; these only read angles.
//
// Angles are in degrees. Functions that blend two angles (LerpAngle, MoveTowardsAngle,
// SmoothDampAngle) return a continuous value that is not wrapped into [0, 360): an angle eased
// from 350 towards 10 passes through 360 on its way to 370, which is the same heading as 10.
// MoveTowardsAngle lands on the target exactly as given once it is within reach.

#include <glm/glm.hpp>
#include <limits>
#include <type_traits>

#include "platform/time/Time.h"

namespace br {

struct Mathf final {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The type follows `value`, so Clamp(speed, 0, 1) clamps a float with integer bounds.
    // Bounds given the wrong way round are not swapped: below min gives min, else above max
    // gives max.
    template <class T>
    requires std::is_arithmetic_v<T>
    static constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float Lerp(float a, float b, float t) {
        return LerpUnclamped(a, b, Clamp01(t));
    }
    static glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * Clamp01(t); }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Hermite ease between from and to (not GLSL's edge form): slow at both ends.
    static float SmoothStep(float from, float to, float t);

    // t wrapped into [0, length): Repeat(-1, 3) is 2. A length of 0 or less gives 0, the only
    // value an empty range holds, where the plain formula would give NaN.
    static float Repeat(float t, float length);
    // t going 0 → length → 0 → ..., a triangle wave of period 2 * length.
    static float PingPong(float t, float length);

    // Steps current towards target by at most maxDelta, landing exactly on it. A negative
    // maxDelta steps away.
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);

    // The shortest turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Blends two angles the short way round; t is clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);
    static float MoveTowardsAngle(float current, float target, float maxDelta);

    // Equal within a millionth of the larger magnitude. Near 0 that is very strict; compare
    // against a tolerance of the caller's own there.
    static bool Approximately(float a, float b);
    // 1 for zero and positive values, -1 for negative ones: a direction, never 0.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

    // Critically damped smoothing towards target: it gets there in about smoothTime seconds,
    // never passes it, and carries currentVelocity from one call to the next (keep it in the
    // caller, start it at 0). maxSpeed caps the speed in units per second. A deltaTime of 0
    // leaves current and the velocity unchanged; smoothTime is floored at 0.0001 s.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = Time::deltaTime);
    static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity,
                                float smoothTime, float maxSpeed = Infinity,
                                float deltaTime = Time::deltaTime);
    // SmoothDamp of a heading, the short way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed = Infinity,
                                 float deltaTime = Time::deltaTime);

    // Unsigned angle between two directions in degrees, [0, 180]; 0 if either is (near) zero.
    static float Angle(glm::vec3 from, glm::vec3 to);
    // The angle from `from` to `to` turning about `axis`, positive as a positive rotation about
    // that axis turns (a yaw of +90 about up turns forward onto right), in [-180, 180].
    static float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
    // `vector` without its component along planeNormal; unchanged if the normal is (near) zero.
    static glm::vec3 ProjectOnPlane(glm::vec3 vector, glm::vec3 planeNormal);
    static glm::vec3 ClampMagnitude(glm::vec3 vector, float maxLength);
};

}  // namespace br
