// The shop's 27 shells: what the hands throw, each of its own outline. "Ball" is the default
// shell as the weapons have it; the others are low-poly toys and treats about as big.

#include <array>
#include <cmath>
#include <numbers>

#include "Flat.h"
#include "Pieces.h"
#include "Skins.h"

namespace chargen {
// Named, not anonymous: the unity build puts these files in one batch with the others.
namespace shell_parts {

// Builds each shell of the shop as a list of coloured, mostly flat-faced pieces round the origin,
// with one function a shell. Such a function names a Shell, adds pieces to it and returns it;
// ShellSkins runs the functions in slot order and passes on just the finished models. SkinContent
// uses a model for both the .glb and the icons, so a changed shape shows in both. Nothing is cut
// out of a body: holes, pips and marks are solids of their own that stand slightly proud of it, so
// resizing a body means resizing what sits on it.
constexpr float kPi = std::numbers::pi_v<float>;

// A builder round one SkinModel. It leaves `muzzle` at its zero default, since ModelFile writes
// that node for blasters alone.
class Shell {
public:
    // The name ends up in file paths and is what RewardOf compares, letter for letter, with
    // kRewards; renaming a shell there and not here would lose its reward.
    explicit Shell(const char* name) { model.name = name; }
    // ModelFile merges pieces whose material name and colour both match, and the first such piece
    // sets the roughness for all, so pieces meant to share a material should be given the same
    // roughness.
    Shell& Add(const char* material, unsigned rgb, const Geometry& g, float roughness = 0.5f) {
        model.pieces.push_back({{material, Hex(rgb), roughness}, g});
        return *this;
    }
    // Material name and roughness are fixed here, so two glowing pieces of one shell differ only
    // by colour and merge into one material when that matches too.
    Shell& Glow(unsigned rgb, const Geometry& g) {
        model.pieces.push_back({{"Glow", Hex(rgb), 0.3f, Hex(rgb), true}, g});
        return *this;
    }
    // Public so that ShellSkins can move it straight out of the temporary a shell function
    // returns.
    SkinModel model;
};

// A flat ring about Y: inner radius r, `width` out, `depth` tall.
Geometry Hoop(float r, float width, float depth, int sides) {
    // The section runs outwards along the bottom, up the outer wall, back over the top and down to
    // its first point. That repeated fifth point makes the inner wall; without it the hoop would
    // have no inside face.
    const std::array profile{glm::vec2(r, -depth / 2), glm::vec2(r + width, -depth / 2),
                             glm::vec2(r + width, depth / 2), glm::vec2(r, depth / 2),
                             glm::vec2(r, -depth / 2)};
    return FlatLathe(profile, sides);
}

// A ring of round section about Y: major radius R, tube radius r.
Geometry Ring(float R, float r, int rings, int sides) {
    std::vector<glm::vec2> profile;
    // Runs to `rings` inclusive, so the section has one point more than it has sides: the Donut's
    // 8 give 9 points, 45 degrees apart, at radii from 0.02 to 0.08.
    for (int k = 0; k <= rings; ++k) {
        const float a = 2 * kPi * float(k) / float(rings);
        profile.emplace_back(R + r * std::cos(a), -r * std::sin(a));
    }
    // In floats the sine of a full turn is not quite zero, so the last point is replaced by the
    // first to close the seam exactly.
    profile.back() = profile.front();
    return FlatLathe(profile, sides);
}

// A lathe through the points (radius, height) from the bottom up.
Geometry Lathe(std::initializer_list<glm::vec2> profile, int sides, float phase = 0) {
    const std::vector<glm::vec2> p(profile);
    // `phase` turns the facets about Y, in degrees; PineCone uses it to stagger its tiers.
    return FlatLathe(p, sides, phase);
}

// A five-pointed star of outer radius `r` in the XY plane, `depth` thick.
Geometry StarPrism(float r, float depth) {
    Geometry g;
    std::array<glm::vec2, 5> inner, outer;
    for (int i = 0; i < 5; ++i) {
        // The first tip points straight up at 90 degrees, and each inner corner follows its tip by
        // 36 degrees, at 0.42 of the radius: 0.0378 for an outer 0.09.
        const float a = kPi / 2 + 2 * kPi * float(i) / 5;
        outer[size_t(i)] = r * glm::vec2(std::cos(a), std::sin(a));
        inner[size_t(i)] = 0.42f * r * glm::vec2(std::cos(a + kPi / 5), std::sin(a + kPi / 5));
    }
    // A star's outline is concave, so it is put together from convex parts: this pentagon through
    // the inner corners, then a triangle for each tip.
    g.Append(FlatPrism(Outline(inner.begin(), inner.end()), -depth / 2, depth / 2));
    // Tip i stands between inner corners i - 1 and i; adding 4 instead of subtracting 1 keeps the
    // unsigned index from wrapping at i = 0, where it gives corner 4. The tips are 0.9 as thick as
    // the core, so for a depth of 0.04 they end at 0.018 and the core at 0.02.
    for (size_t i = 0; i < 5; ++i)
        g.Append(FlatPrism({inner[(i + 4) % 5], outer[i], inner[i]}, -depth / 2 * 0.9f,
                           depth / 2 * 0.9f));
    return g;
}

// Takes slot 0 in ShellSkins, which is what makes Item mark it as selected by default.
Shell Ball() {
    // The default shell, shape for shape.
    Shell s("Ball");
    s.Add("Shell", 0xFF7B3A, Ellipsoid({0.08f, 0.08f, 0.08f}), 0.3f);
    s.Add("Band", 0xFFFFFF, Torus(0.079f, 0.012f, 40, 12), 0.4f);
    s.Glow(0xFFE45C, Ellipsoid({0.03f, 0.02f, 0.03f}, 10, 16).Transform({0, 0.075f, 0}));
    return s;
}

Shell Pebble() {
    Shell s("Pebble");
    s.Add("Stone", 0x9AA5B8,
          FlatBall(0.085f, 5, 7).Transform({0, 0, 0}, Euler(0, 20, 8), {1, 0.55f, 0.8f}), 0.8f);
    s.Add("Fleck", 0xDDE3EC, FlatBall(0.02f, 3, 5).Transform({0.03f, 0.04f, 0.01f}));
    return s;
}

Shell Marble() {
    Shell s("Marble");
    s.Add("Glass", 0x4CC9F0, FlatBall(0.075f, 6, 10), 0.1f);
    // The hoops start at 0.074, just under the glass's 0.075, and end at 0.08, so their inner edge
    // is buried and a thin line shows.
    s.Add("Swirl", 0xFFFFFF, Hoop(0.074f, 0.006f, 0.018f, 10).Transform({}, Euler(35, 0, 20)));
    s.Add("Swirl", 0xFFFFFF, Hoop(0.074f, 0.006f, 0.012f, 10).Transform({}, Euler(-40, 0, -30)));
    return s;
}

Shell Acorn() {
    Shell s("Acorn");
    s.Add("Nut", 0xC68642,
          Lathe({{0, -0.085f}, {0.045f, -0.06f}, {0.062f, -0.01f}, {0.06f, 0.02f}}, 8));
    // The cap starts at height 0.012, below the nut's top edge at 0.02, and is wider than it
    // there, so no gap opens between them.
    s.Add("Cap", 0x6B4226,
          Lathe({{0.068f, 0.012f}, {0.07f, 0.04f}, {0.045f, 0.065f}, {0.0f, 0.072f}}, 8));
    s.Add("Cap", 0x6B4226, FlatCylinder(0.008f, 0.06f, 0.095f, 5));
    return s;
}

Shell Walnut() {
    Shell s("Walnut");
    s.Add("Shell", 0xA47148, FlatBall(0.075f, 6, 9).Transform({}, {}, {0.85f, 0.95f, 1}), 0.8f);
    // Turned 90 degrees about Z, the hoop runs round the nut in the YZ plane. The 1.1 stretch
    // along Z follows the shell, which is longer that way than it is high (1 against 0.95).
    s.Add("Ridge", 0x7F5539,
          Hoop(0.058f, 0.016f, 0.014f, 10).Transform({}, Euler(0, 0, 90), {1, 1, 1.1f}));
    return s;
}

Shell Dice() {
    Shell s("Dice");
    const float h = 0.062f;
    s.Add("Cube", 0xFDFFFC, FlatBox(glm::vec3(-h), glm::vec3(h)), 0.4f);
    const float p = 0.011f, out = h + 0.003f, d = 0.03f;
    // Makes a pip centred at `at` on the face with normal `n`: 0.011 each way across the face but
    // 0.004 along the normal. With its centre at 0.065 it reaches from 0.061 to 0.069, so its foot
    // is sunk in the cube's face at 0.062.
    const auto pip = [&](glm::vec3 at, glm::vec3 n) {
        const glm::vec3 half = glm::vec3(p) * (glm::vec3(1) - glm::abs(n)) + glm::abs(n) * 0.004f;
        return FlatBox(at - half, at + half);
    };
    Geometry pips;
    pips.Append(pip({0, out, 0}, {0, 1, 0}));                 // one on top
    for (glm::vec2 q : {glm::vec2(-d, -d), glm::vec2(d, d)})  // two at the front
        pips.Append(pip({q.x, q.y, out}, {0, 0, 1}));
    for (glm::vec2 q : {glm::vec2(-d, -d), glm::vec2(0, 0), glm::vec2(d, d)})  // three right
        pips.Append(pip({out, q.y, q.x}, {1, 0, 0}));
    for (glm::vec2 q : {glm::vec2(-d, -d), glm::vec2(-d, d), glm::vec2(d, -d), glm::vec2(d, d)})
        pips.Append(pip({-out, q.y, q.x}, {1, 0, 0}));
    s.Add("Pips", 0x1D3557, pips);
    return s;
}

Shell Button() {
    Shell s("Button");
    s.Add("Button", 0x06D6A0,
          FlatCylinder(0.08f, -0.016f, 0.016f, 12).Transform({}, Euler(90, 0, 0)));
    s.Add("Rim", 0x048A68, Hoop(0.062f, 0.018f, 0.04f, 12).Transform({}, Euler(90, 0, 0)));
    // The holes are dark plugs, not openings: they end at 0.018 either way, past the disc's 0.016,
    // so they show on both sides.
    Geometry holes;
    for (glm::vec2 q : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, -1), glm::vec2(1, 1)})
        holes.Append(FlatCylinder(0.011f, -0.018f, 0.018f, 6)
                         .Transform({q.x * 0.022f, q.y * 0.022f, 0}, Euler(90, 0, 0)));
    s.Add("Holes", 0x073B3A, holes);
    return s;
}

Shell Cherry() {
    Shell s("Cherry");
    Geometry fruit, stems;
    for (float side : {-1.0f, 1.0f}) {
        fruit.Append(FlatBall(0.045f, 5, 8).Transform({side * 0.04f, -0.035f, 0}));
        // A positive turn about Z tips the stem towards -X, so `side` leans each one inwards: from
        // x = 0.035 a stem 0.085 long at 25 degrees ends close to x = 0 at height 0.077, where the
        // two meet under the leaf.
        stems.Append(FlatBox({-0.004f, 0, -0.004f}, {0.004f, 0.085f, 0.004f})
                         .Transform({side * 0.035f, 0.0f, 0}, Euler(0, 0, side * 25)));
    }
    s.Add("Cherry", 0xD00000, fruit, 0.25f);
    s.Add("Stem", 0x55A630, stems);
    s.Add("Leaf", 0x80B918,
          FlatBall(0.03f, 3, 6).Transform({0.02f, 0.08f, 0}, Euler(0, 0, -30), {1.3f, 0.3f, 0.7f}));
    return s;
}

Shell Donut() {
    Shell s("Donut");
    s.Add("Dough", 0xE0A96D, Ring(0.05f, 0.03f, 8, 12));
    s.Add("Icing", 0xFF70A6, Hoop(0.028f, 0.046f, 0.012f, 12).Transform({0, 0.022f, 0}));
    Geometry sprinkles;
    const unsigned count = 7;
    // The sprinkles stand on the icing's top, at 0.022 + 0.006 = 0.028. Steps of 47 degrees make
    // their turns look scattered while every run still writes the same model.
    for (unsigned i = 0; i < count; ++i) {
        const float a = 2 * kPi * float(i) / float(count);
        sprinkles.Append(FlatBox({-0.008f, 0, -0.0025f}, {0.008f, 0.004f, 0.0025f})
                             .Transform({0.05f * std::cos(a), 0.028f, 0.05f * std::sin(a)},
                                        Euler(0, float(i) * 47.0f, 0)));
    }
    s.Add("Sprinkles", 0xFFF3B0, sprinkles);
    return s;
}

Shell Star() {
    Shell s("Star");
    s.Add("Star", 0xFFD60A, StarPrism(0.09f, 0.04f), 0.35f);
    s.Glow(0xFFF8D0, FlatBall(0.016f, 3, 6).Transform({0, 0, 0.02f}));
    return s;
}

Shell Heart() {
    Shell s("Heart");
    // Each lobe reaches 0.006 past the middle (0.042 - 0.036), so the two overlap. The wedge below
    // is 0.077 wide each way at height 0.012, where the lobes' outer edge also lies, so the sides
    // run on without a step.
    Geometry g;
    for (float side : {-1.0f, 1.0f})
        g.Append(FlatCylinder(0.042f, -0.022f, 0.022f, 10)
                     .Transform({side * 0.036f, 0.02f, 0}, Euler(90, 0, 0)));
    g.Append(
        FlatPrism({{-0.077f, 0.012f}, {0, -0.08f}, {0.077f, 0.012f}, {0, 0.03f}}, -0.022f, 0.022f));
    s.Add("Heart", 0xEF233C, g, 0.35f);
    s.Add("Shine", 0xFFCCD5, FlatBall(0.012f, 3, 5).Transform({-0.045f, 0.04f, 0.02f}));
    return s;
}

Shell Gem() {
    Shell s("Gem");
    // The last two points share height 0.05, which gives the gem its flat top.
    s.Add("Gem", 0x00BBF9, Lathe({{0, -0.075f}, {0.085f, 0.015f}, {0.06f, 0.05f}, {0, 0.05f}}, 8),
          0.1f);
    return s;
}

Shell Bell() {
    Shell s("Bell");
    s.Add(
        "Bell", 0xFFC300,
        Lathe({{0.085f, -0.06f}, {0.075f, -0.045f}, {0.05f, 0.0f}, {0.045f, 0.05f}, {0.0f, 0.07f}},
              10),
        0.3f);
    s.Add("Clapper", 0x9C6644, FlatBall(0.02f, 3, 6).Transform({0, -0.065f, 0}));
    s.Add("Loop", 0x9C6644,
          Hoop(0.012f, 0.006f, 0.008f, 6).Transform({0, 0.08f, 0}, Euler(90, 0, 0)));
    return s;
}

Shell Moon() {
    Shell s("Moon");
    // A crescent: slabs round half a circle, thickest in the middle.
    Geometry g;
    const int steps = 7;
    for (int i = 0; i < steps; ++i) {
        // Trims the half circle to 126 degrees, from 117 to 243, so the crescent bulges towards
        // -X. Each slab's end angle and width are the next one's start, so they join without gaps;
        // the width goes from 0.018 at the tips to nearly 0.058 in the middle.
        const float a0 = kPi * (0.15f + 0.7f * float(i) / steps) + kPi / 2;
        const float a1 = kPi * (0.15f + 0.7f * float(i + 1) / steps) + kPi / 2;
        const auto width = [&](float t) { return 0.018f + 0.04f * std::sin(kPi * t); };
        const float w0 = width(float(i) / steps), w1 = width(float(i + 1) / steps);
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        const float r = 0.075f;
        g.Append(FlatPrism({d0 * (r - w0), d0 * r, d1 * r, d1 * (r - w1)}, -0.02f, 0.02f));
    }
    // Transform changes `g` itself; the shift moves the outer edge from x = -0.075 to about -0.04,
    // bringing the crescent back round the origin.
    s.Add("Moon", 0xFFF1A8, g.Transform({0.035f, 0, 0}), 0.6f);
    return s;
}

Shell Apple() {
    Shell s("Apple");
    // The profile dips below its first point and ends below its highest one, which hollows the
    // apple at both ends; the stem starts at 0.04, under the top hollow's floor at 0.045.
    s.Add("Apple", 0x70E000,
          Lathe({{0.0f, -0.065f},
                 {0.05f, -0.07f},
                 {0.075f, -0.02f},
                 {0.07f, 0.04f},
                 {0.035f, 0.06f},
                 {0.0f, 0.045f}},
                10),
          0.35f);
    s.Add("Stem", 0x7F4F24, FlatCylinder(0.006f, 0.04f, 0.085f, 5));
    s.Add("Leaf", 0x38B000,
          FlatBall(0.028f, 3, 6)
              .Transform({0.025f, 0.08f, 0}, Euler(0, 0, -35), {1.3f, 0.25f, 0.6f}));
    return s;
}

Shell Cupcake() {
    Shell s("Cupcake");
    s.Add("Cup", 0x48BFE3, Lathe({{0.05f, -0.075f}, {0.068f, 0.0f}}, 10), 0.6f);
    // The frosting begins 0.002 below the cup's edge and 0.006 outside it, so it hangs over and
    // hides the seam.
    s.Add("Frosting", 0xFFAFCC,
          Lathe({{0.074f, -0.002f}, {0.07f, 0.03f}, {0.04f, 0.06f}, {0.0f, 0.07f}}, 10));
    s.Add("Cherry", 0xD00000, FlatBall(0.018f, 3, 6).Transform({0, 0.082f, 0}), 0.25f);
    return s;
}

Shell PineCone() {
    // The space stays in the JSON and icon paths, while FileName turns it into an underscore for
    // the model: pine_cone.glb.
    Shell s("Pine Cone");
    Geometry g;
    const std::array<float, 4> radii{0.062f, 0.055f, 0.042f, 0.026f};
    for (size_t i = 0; i < radii.size(); ++i) {
        // Tiers rise by 0.036 but are 0.042 tall, so each one's top sits inside the next. The 25
        // degree turn is about half of a seven-sided tier's 51.4 degree facet, which staggers the
        // scales.
        const float y = -0.07f + 0.036f * float(i);
        g.Append(Lathe({{0.0f, y}, {radii[i], y + 0.02f}, {radii[i] * 0.6f, y + 0.042f}}, 7,
                       float(i) * 25.0f));
    }
    s.Add("Scales", 0x8B5E34, g, 0.8f);
    s.Add("Tip", 0x603808, FlatCone(0.014f, 0.03f, 5).Transform({0, 0.07f, 0}));
    return s;
}

Shell Coin() {
    Shell s("Coin");
    s.Add("Gold", 0xFFC300, FlatCylinder(0.08f, -0.014f, 0.014f, 14).Transform({}, Euler(90, 0, 0)),
          0.25f);
    s.Add("Rim", 0xE09F00, Hoop(0.066f, 0.016f, 0.034f, 14).Transform({}, Euler(90, 0, 0)), 0.25f);
    // At 0.036 thick the star passes right through the 0.028 disc, so one piece marks both faces.
    s.Add("Mark", 0xFFF3B0, StarPrism(0.04f, 0.036f));
    return s;
}

Shell Skull() {
    Shell s("Skull");
    s.Add("Bone", 0xF8F9FA, FlatBall(0.07f, 5, 8).Transform({0, 0.012f, 0}), 0.6f);
    s.Add("Bone", 0xF8F9FA, FlatBox({-0.035f, -0.075f, -0.02f}, {0.035f, -0.03f, 0.045f}), 0.6f);
    Geometry holes;
    for (float side : {-1.0f, 1.0f})
        holes.Append(
            FlatBall(0.018f, 3, 6).Transform({side * 0.027f, 0.005f, 0.058f}, {}, {1, 1, 0.5f}));
    holes.Append(FlatCone(0.008f, 0.014f, 3).Transform({0, -0.03f, 0.057f}));
    s.Add("Sockets", 0x212529, holes);
    return s;
}

Shell Egg() {
    Shell s("Egg");
    s.Add("Shell", 0xFFF8E7,
          Lathe({{0.0f, -0.075f},
                 {0.045f, -0.065f},
                 {0.062f, -0.025f},
                 {0.058f, 0.025f},
                 {0.035f, 0.07f},
                 {0.0f, 0.09f}},
                10));
    // Each band's inner radius matches the egg's profile at its height, about 0.060 at -0.005 and
    // 0.053 at 0.035; if the profile changes, these must follow or the bands sink in or float.
    s.Add("Zigzag", 0x9B5DE5, Hoop(0.06f, 0.004f, 0.016f, 10).Transform({0, -0.005f, 0}));
    s.Add("Zigzag", 0x00BBF9, Hoop(0.053f, 0.004f, 0.012f, 10).Transform({0, 0.035f, 0}));
    return s;
}

Shell Crown() {
    Shell s("Crown");
    s.Add("Gold", 0xFFC300, Hoop(0.058f, 0.012f, 0.05f, 10).Transform({0, -0.03f, 0}), 0.25f);
    Geometry spikes, gems;
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * float(i) / 5;
        // The middle of the band's width (0.058 to 0.07) at its top edge, -0.03 + 0.025. A spike's
        // tip is 0.05 higher, and the gem, centred 0.055 higher with radius 0.01, covers it.
        const glm::vec3 at(0.064f * std::cos(a), -0.005f, 0.064f * std::sin(a));
        spikes.Append(FlatCone(0.016f, 0.05f, 4, 45).Transform(at));
        gems.Append(FlatBall(0.01f, 3, 5).Transform(at + glm::vec3(0, 0.055f, 0)));
    }
    s.Add("Gold", 0xFFC300, spikes, 0.25f);
    s.Glow(0xFF4D6D, gems);
    return s;
}

Shell Bomb() {
    Shell s("Bomb");
    s.Add("Bomb", 0x2B2D42, FlatBall(0.07f, 6, 10).Transform({0, -0.01f, 0}), 0.5f);
    s.Add("Cap", 0x8D99AE, FlatCylinder(0.022f, 0.05f, 0.07f, 8), 0.35f);
    // Starts on the cap's top at 0.07 and leans towards +X, ending near (0.02, 0.096), where the
    // spark is placed; the two must move together.
    s.Add("Fuse", 0xBC6C25,
          FlatCylinder(0.005f, 0.0f, 0.03f, 4).Transform({0.005f, 0.07f, 0}, Euler(0, 0, -30)));
    s.Glow(0xFFD60A, FlatBall(0.012f, 3, 6).Transform({0.022f, 0.098f, 0}));
    return s;
}

Shell Orb() {
    Shell s("Orb");
    s.Glow(0xB388FF, FlatBall(0.06f, 6, 10));
    s.Add("Ring", 0xFFD166, Hoop(0.066f, 0.014f, 0.01f, 12).Transform({}, Euler(20, 0, 15)), 0.25f);
    return s;
}

Shell Ufo() {
    Shell s("Ufo");
    s.Add("Hull", 0xADB5BD,
          Lathe({{0.0f, -0.03f}, {0.05f, -0.025f}, {0.09f, 0.0f}, {0.05f, 0.02f}}, 12), 0.3f);
    s.Add("Dome", 0x80FFDB, Lathe({{0.045f, 0.018f}, {0.035f, 0.05f}, {0.0f, 0.062f}}, 8), 0.1f);
    Geometry lights;
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * float(i) / 6;
        // The hull's upper side is about 0.011 high at this radius, and a light reaches 0.013, so
        // just its top peeks out.
        lights.Append(
            FlatBall(0.009f, 3, 5).Transform({0.068f * std::cos(a), 0.004f, 0.068f * std::sin(a)}));
    }
    s.Glow(0xFFD60A, lights);
    return s;
}

Shell Cube() {
    // A glowing core in a cage of bars.
    Shell s("Cube");
    const float h = 0.06f, t = 0.011f;
    Geometry bars;
    // Twelve bars, four along each axis: `a` and `b` choose the edge on the other two axes, which
    // the remainder by 3 finds. Bars run `t` past the corners, so three of them fill each corner.
    // Their inner sides are at 0.049, clear of the 0.045 core.
    for (int axis = 0; axis < 3; ++axis)
        for (float a : {-h, h})
            for (float b : {-h, h}) {
                glm::vec3 lo(0), hi(0);
                lo[axis] = -h - t;
                hi[axis] = h + t;
                lo[(axis + 1) % 3] = a - t;
                hi[(axis + 1) % 3] = a + t;
                lo[(axis + 2) % 3] = b - t;
                hi[(axis + 2) % 3] = b + t;
                bars.Append(FlatBox(lo, hi));
            }
    s.Add("Cage", 0xF15BB5, bars, 0.4f);
    s.Glow(0x9BF6FF, FlatBall(0.045f, 4, 8));
    return s;
}

Shell Trophy() {
    Shell s("Trophy");
    s.Add(
        "Gold", 0xFFC300,
        Lathe(
            {{0.0f, -0.01f}, {0.02f, -0.012f}, {0.06f, 0.03f}, {0.065f, 0.075f}, {0.055f, 0.075f}},
            10),
        0.25f);
    s.Add("Gold", 0xFFC300, FlatCylinder(0.012f, -0.05f, -0.01f, 6), 0.25f);
    s.Add("Base", 0x6F1D1B, FlatBox({-0.04f, -0.085f, -0.04f}, {0.04f, -0.05f, 0.04f}));
    for (float side : {-1.0f, 1.0f})
        s.Add(
            "Gold", 0xFFC300,
            Hoop(0.018f, 0.008f, 0.008f, 6).Transform({side * 0.065f, 0.045f, 0}, Euler(90, 0, 0)),
            0.25f);
    return s;
}

Shell Rubik() {
    Shell s("Rubik");
    // A cell is about 0.0433 wide and loses `gap` on both sides, leaving a sticker of 0.0353 and a
    // black line of 0.008 between neighbours.
    const float h = 0.065f, cell = 2 * h / 3, gap = 0.004f, lift = 0.003f;
    s.Add("Core", 0x111111, FlatBox(glm::vec3(-h), glm::vec3(h)));
    const std::array<unsigned, 6> colours{0xE63946, 0xFF8C00, 0xFFFFFF,
                                          0xFFD60A, 0x2A9D8F, 0x1D4ED8};
    for (int face = 0; face < 6; ++face) {
        // Faces go in pairs along X, Y and Z, the even one on the positive side: 0 is +X, 1 is -X,
        // 4 is +Z. The order of `colours` and the names given to Add below must both follow this
        // numbering.
        const int axis = face / 2;
        const float sign = face % 2 ? -1.0f : 1.0f;
        Geometry stickers;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                glm::vec3 lo, hi;
                // Either way `lo` stays below `hi`: the positive side spans 0.065 to 0.068, the
                // negative one -0.068 to -0.065.
                lo[axis] = sign > 0 ? h : -h - lift;
                hi[axis] = sign > 0 ? h + lift : -h;
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                lo[u] = -h + cell * float(i) + gap;
                hi[u] = -h + cell * float(i + 1) - gap;
                lo[v] = -h + cell * float(j) + gap;
                hi[v] = -h + cell * float(j + 1) - gap;
                stickers.Append(FlatBox(lo, hi));
            }
        s.Add(face == 0   ? "Red"
              : face == 1 ? "Orange"
              : face == 2 ? "White"
              : face == 3 ? "Yellow"
              : face == 4 ? "Green"
                          : "Blue",
              colours[size_t(face)], stickers, 0.3f);
    }
    return s;
}

}  // namespace shell_parts

using namespace shell_parts;

std::vector<SkinModel> ShellSkins() {
    // Slot order: the "Classic" page, the "Fancy" page, the "Legends" page.
    std::vector<SkinModel> all;
    // The position here is the slot, and Item derives the weight from it as slot % 9 + 1: Skull,
    // at slot 18, gets 1 and opens the third page. Inserting a shell shifts all that follow, so
    // keep nine to a page and Ball first; rewards go by name and do not move with the slots.
    for (Shell (*make)() :
         {Ball,  Pebble, Marble, Acorn, Walnut, Dice,  Button,  Cherry,   Donut,  //
          Star,  Heart,  Gem,    Bell,  Moon,   Apple, Cupcake, PineCone, Coin,   //
          Skull, Egg,    Crown,  Bomb,  Orb,    Ufo,   Cube,    Trophy,   Rubik})
        all.push_back(make().model);
    return all;
}

}  // namespace chargen
