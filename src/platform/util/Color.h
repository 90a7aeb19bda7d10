/*
 * A plain colour value with per-channel arithmetic and blending. Nothing here clamps the channels,
 * so sums and differences can leave [0, 1].
 */
#pragma once
// A linear RGBA colour with components in [0, 1] (values above 1 are allowed for glow).

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace br {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
    static std::optional<Color> FromHex(std::string_view hex);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 vec() const { return {r, g, b, a}; }
    static Color From(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
    // Clamps t, so the result stays between the two colours; alpha blends like the other channels.
    static Color Lerp(const Color& a, const Color& b, float t) {
        return From(glm::mix(a.vec(), b.vec(), glm::clamp(t, 0.0f, 1.0f)));
    }
    static Color LerpUnclamped(const Color& a, const Color& b, float t) {
        return From(glm::mix(a.vec(), b.vec(), t));
    }

    // Exact float comparison, so colours that differ only by rounding are unequal.
    bool operator==(const Color&) const = default;
    // Scales alpha too: white() * 0.5f is half transparent. Follow with WithAlpha to dim a colour
    // but keep its opacity.
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
};

}  // namespace br
