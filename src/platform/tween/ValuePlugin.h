#pragma once
// A tween of one value read and written through a getter and a setter: float, int, vec2,
// vec3, vec4, quat or Color. Everything from a transform's position to a slider's value ends
// up here.

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/tween/TweenPlugin.h"
#include "platform/util/Color.h"

namespace br {

// How each value type blends, adds and measures. Blends do not clamp t: Back and Elastic
// overshoot on purpose.
namespace tween_math {

inline float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
inline int Blend(int a, int b, float t) {
    return a + int(std::lround(float(b - a) * t));
}
template <glm::length_t N>
glm::vec<N, float> Blend(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
    return a + (b - a) * t;
}
inline Color Blend(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}
// slerp(a, b, t) is a * (a⁻¹b)^t, so a t past 1 keeps turning the same way: that is what an
// incremental loop and an overshooting ease need.
inline glm::quat Blend(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

inline float Add(float a, float b) {
    return a + b;
}
inline int Add(int a, int b) {
    return a + b;
}
template <glm::length_t N>
glm::vec<N, float> Add(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return a + b;
}
inline Color Add(const Color& a, const Color& b) {
    return a + b;
}
// A relative rotation turns from the start about the object's own axes.
inline glm::quat Add(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

inline float Distance(float a, float b) {
    return std::abs(b - a);
}
inline float Distance(int a, int b) {
    return float(std::abs(b - a));
}
template <glm::length_t N>
float Distance(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return glm::length(b - a);
}
inline float Distance(const Color& a, const Color& b) {
    return glm::length(b.vec() - a.vec());
}
inline float Distance(const glm::quat& a, const glm::quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

// Snapping rounds to whole units, for pixel-exact UI and counters; colours and rotations have
// no whole units and pass through.
inline float Snap(float v) {
    return std::round(v);
}
inline int Snap(int v) {
    return v;
}
template <glm::length_t N>
glm::vec<N, float> Snap(const glm::vec<N, float>& v) {
    return glm::round(v);
}
inline Color Snap(const Color& v) {
    return v;
}
inline glm::quat Snap(const glm::quat& v) {
    return v;
}

}  // namespace tween_math

template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    float Start(bool relative) override {
        start_ = getter_();
        if (relative) end_ = tween_math::Add(start_, end_);
        return tween_math::Distance(start_, end_);
    }

    void Apply(float t, int increments, bool snapping) override {
        T v = tween_math::Blend(start_, end_, t + float(increments));
        setter_(snapping ? tween_math::Snap(v) : v);
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

}  // namespace br
