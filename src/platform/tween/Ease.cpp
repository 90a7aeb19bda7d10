/*
 * Maps a tween's normalised time to its eased progress, and eases to and from their names.
 * Evaluate picks the formula by enumerator: simple curves are computed in place, the rest go to
 * the helpers above it. An ease that slows down is mostly its speeding-up twin turned around, and
 * an in-out ease joins two half-size copies at 0.5. Nothing here keeps state.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace br {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

// Four parabolas that meet at 1, their low points rising from 0 to 0.75, 0.9375 and 0.984375. For
// t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.04545, which gives 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}

// Penner's elastic takes its phase shift from the amplitude: with the smallest amplitude the
// wave starts a quarter period in, so it still passes through the end value.
struct ElasticWave {
    float amplitude, period, shift;
};
// A period of 0 or less selects the ease's own. Amplitudes below 1 are raised to 1, as asin(1 /
// amplitude) has no real value there. The shift makes amplitude * sin(-shift * 2 pi / p) equal -1,
// so OutElastic starts at 0 and InElastic ends at 1.
ElasticWave Wave(float amplitude, float period, float ownPeriod) {
    float p = period > 0 ? period : ownPeriod;
    if (amplitude < 1) return {1, p, p / 4};
    return {amplitude, p, p / kTwoPi * std::asin(1 / amplitude)};
}

float InElastic(float t, float amplitude, float period) {
    // The decaying wave is still about 2^-10 in size at its far end, so the ends are returned
    // exactly.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    ElasticWave w = Wave(amplitude, period, 0.3f);
    t -= 1;
    return -(w.amplitude * std::exp2(10 * t) * std::sin((t - w.shift) * kTwoPi / w.period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    ElasticWave w = Wave(amplitude, period, 0.3f);
    return w.amplitude * std::exp2(-10 * t) * std::sin((t - w.shift) * kTwoPi / w.period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    ElasticWave w = Wave(amplitude, period, 0.3f * 1.5f);
    // Time now runs from -1 to 1; at 0 the wave is -1, so both halves give 0.5 and join.
    t = t * 2 - 1;
    float wave = w.amplitude * std::sin((t - w.shift) * kTwoPi / w.period);
    if (t < 0) return -0.5f * std::exp2(10 * t) * wave;
    return 0.5f * std::exp2(-10 * t) * wave + 1;
}

// Dips below 0 while t < s / (s + 1), then climbs to 1: with s = 1, t = 0.25 gives 0.0625 * (0.5 -
// 1) = -0.03125.
float InBack(float t, float s) {
    return t * t * ((s + 1) * t - s);
}
float OutBack(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float InOutBack(float t, float s) {
    s *= 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// The polynomial eases differ only in their power.
float InPow(float t, int n) {
    return std::pow(t, float(n));
}
float OutPow(float t, int n) {
    return 1 - InPow(1 - t, n);
}
// The second half is the first turned about (0.5, 0.5): for n = 2, t = 0.75 gives 1 - 0.5 * 0.25 =
// 0.875.
float InOutPow(float t, int n) {
    if (t < 0.5f) return 0.5f * InPow(2 * t, n);
    return 1 - 0.5f * InPow(2 - 2 * t, n);
}

constexpr const auto& kNames = EnumNames<Ease>::names;
// EaseName and ParseEase use an enumerator's value as its index in the names, so both must keep
// the same order; this checks only the count, and relies on InOutBounce being last.
static_assert(kNames.size() == size_t(Ease::InOutBounce) + 1, "a name for every ease");

}  // namespace

EaseShape DefaultShape(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            // Amplitude 1, and a period of 0 so that Wave takes the ease's own.
            return {1, 0};
        default:
            return {kDefaultOvershoot, 0};
    }
}

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // The formula gives 2^-10 at t = 0, not 0, hence the explicit start.
            return t <= 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            if (t < 0.5f) return 0.5f * std::exp2(20 * t - 10);
            return 1 - 0.5f * std::exp2(-20 * t + 10);
        case Ease::InCirc:
            // The max keeps the root real when t strays slightly outside [0, 1].
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
            return 0.5f * (std::sqrt(std::max(0.0f, 1 - (2 * t - 2) * (2 * t - 2))) + 1);
        case Ease::InElastic:
            return InElastic(t, overshootOrAmplitude, period);
        case Ease::OutElastic:
            return OutElastic(t, overshootOrAmplitude, period);
        case Ease::InOutElastic:
            return InOutElastic(t, overshootOrAmplitude, period);
        case Ease::InBack:
            return InBack(t, overshootOrAmplitude);
        case Ease::OutBack:
            return OutBack(t, overshootOrAmplitude);
        case Ease::InOutBack:
            return InOutBack(t, overshootOrAmplitude);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(2 * t);
            return 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // A value that matches no case behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    size_t i = size_t(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Ease(i);
    return std::nullopt;
}

}  // namespace br
