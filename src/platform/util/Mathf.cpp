#include "platform/util/Mathf.h"

#include <algorithm>
#include <cmath>

namespace br {

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0)) return 0;
    // Rounding can leave t - floor(...) a hair outside the range, e.g. length itself for a t
    // just below a multiple of it; keep the range half-open.
    float r = t - std::floor(t / length) * length;
    if (r < 0) return 0;
    return r >= length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
    float r = Repeat(t, length * 2.0f);
    return length - std::abs(r - length);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

glm::vec3 Mathf::MoveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    glm::vec3 toTarget = target - current;
    float sqrDistance = glm::dot(toTarget, toTarget);
    if (sqrDistance == 0 || (maxDelta >= 0 && sqrDistance <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Mathf::Approximately(float a, float b) {
    float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                               std::numeric_limits<float>::denorm_min() * 8);
    return std::abs(b - a) < tolerance;
}

// The smoothing below is a critically damped spring solved per step with a Padé-like
// approximation of exp(-omega * dt) (Game Programming Gems 4, 1.10). The target is first pulled
// to within maxSpeed * smoothTime of current, which is what caps the speed; the last step
// refuses to pass the real target and stops there.
namespace {

float DampFactor(float omega, float deltaTime) {
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float damp = DampFactor(omega, deltaTime);

    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float reachable = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * damp;
    float output = reachable + (change + temp) * damp;

    // At the target, or past it: stay on it. The velocity is 0 there; dividing the zero
    // distance by deltaTime, as the textbook version does, makes it NaN when deltaTime is 0.
    if ((target - current > 0) == (output > target)) {
        output = target;
        currentVelocity = 0;
    }
    return output;
}

glm::vec3 Mathf::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float damp = DampFactor(omega, deltaTime);

    glm::vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    glm::vec3 reachable = current - change;

    glm::vec3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * damp;
    glm::vec3 output = reachable + (change + temp) * damp;

    if (glm::dot(target - current, output - target) > 0) {
        output = target;
        currentVelocity = glm::vec3(0);
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Angle(glm::vec3 from, glm::vec3 to) {
    float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0;
    float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

float Mathf::SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::vec3 Mathf::ProjectOnPlane(glm::vec3 vector, glm::vec3 planeNormal) {
    float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < 1e-12f) return vector;
    return vector - planeNormal * (glm::dot(vector, planeNormal) / sqrLength);
}

glm::vec3 Mathf::ClampMagnitude(glm::vec3 vector, float maxLength) {
    float sqrLength = glm::dot(vector, vector);
    if (sqrLength <= maxLength * maxLength) return vector;
    return vector * (maxLength / std::sqrt(sqrLength));
}

}  // namespace br
