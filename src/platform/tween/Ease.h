#pragma once
// The easing functions of the tween system: Robert Penner's set, written for a normalised time
// t in [0, 1] that maps 0 to 0 and 1 to 1. Back and Elastic take a shape parameter each: the
// overshoot of Back, the amplitude and period of Elastic.

#include <array>
#include <optional>
#include <string_view>

namespace br {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

template <class E>
struct EnumNames;
// How content names an ease (a trap's curve, say): "Linear", "OutQuad", "InOutBounce".
template <>
struct EnumNames<Ease> {
    static constexpr std::array names{
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce",
    };
};

// Penner's own default overshoot for Back: about a 10% overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The shape parameters an ease takes when none are given: the default overshoot for Back, an
// amplitude of 1 and the ease's own period (0.3, or 0.45 for InOut) for Elastic.
struct EaseShape {
    float overshootOrAmplitude;
    float period;  // Elastic only; 0 picks the ease's own period
};
EaseShape DefaultShape(Ease ease);

// Back reads overshootOrAmplitude as its overshoot. Elastic reads it as its amplitude, where
// anything under 1 means 1 (a smaller swing would not reach the end value), and period as the
// length of one swing in normalised time.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
inline float Evaluate(Ease ease, float t) {
    EaseShape shape = DefaultShape(ease);
    return Evaluate(ease, t, shape.overshootOrAmplitude, shape.period);
}

// The ease's name as content files spell it ("OutQuad"); nothing for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace br
