// The shop's 27 blasters. Each is put together from one grip, one body, one barrel and a few
// extras (fins, a scope, a drum, a crystal, stripes, spikes, a tank, wings, horns, an
// antenna, a hoop), so that no two share a silhouette; all share the default blaster's grip
// and size, so the hands hold every one the same way.

#include <array>

#include "Flat.h"
#include "Pieces.h"
#include "Skins.h"

namespace chargen {
// Named, not anonymous: the unity build puts these files in one batch with the others.
namespace blaster_parts {

// Picks the hull in AddBody. A new value needs a case there that also returns its Hull, or it
// falls through to the default measurements without a body piece.
enum class Body { Box, Wedge, Round, Slim, Chunky };
// Picks the barrel in AddBarrel, which also decides how far forward the muzzle sits.
enum class Barrel { Single, Long, Twin, Triple, Bell, Square, Ringed, Needle };
// One bit per extra, unscoped so that values combine with | into a plain unsigned: kFins | kTank
// is 1 + 64 = 65. A new extra takes the next free power of two.
enum Extra : unsigned {
    kFins = 1,
    kScope = 2,
    kDrum = 4,
    kCrystal = 8,
    kStripes = 16,
    kSpikes = 32,
    kTank = 64,
    kWings = 128,
    kHorns = 256,
    kAntenna = 512,
    kHoop = 1024,
};

// One row of the table. Colours are 0xRRGGBB and go through Hex; `extras` is a set of Extra bits.
struct BlasterLook {
    const char* name;
    unsigned body, trim, glow;
    Body shape;
    Barrel barrel;
    unsigned extras;
};

// Slot order: the "Classic" page, the "Cosmic" page, the "Legends" page.
constexpr BlasterLook kBlasters[] = {
    {"Blaster", 0xFF8A1F, 0x2B3A67, 0x5CF4FF, Body::Box, Barrel::Single, kStripes},
    {"Pulse", 0x3DDC97, 0x1F3B4D, 0xB8FF5C, Body::Round, Barrel::Ringed, kAntenna},
    {"Ray", 0xF25F5C, 0x3A2E39, 0xFFE066, Body::Slim, Barrel::Needle, kScope},
    {"Zapper", 0xFFD23F, 0x33415C, 0x7DF9FF, Body::Box, Barrel::Twin, kCrystal},
    {"Comet", 0x4EA8DE, 0x1B2845, 0xFFB86B, Body::Round, Barrel::Single, kFins | kTank},
    {"Nova", 0xC77DFF, 0x3C096C, 0xFFD6FF, Body::Wedge, Barrel::Bell, kStripes},
    {"Spark", 0xFF6B9A, 0x2E294E, 0xFFF275, Body::Slim, Barrel::Twin, kAntenna | kFins},
    {"Beamer", 0x8AC926, 0x283618, 0xF4FF52, Body::Chunky, Barrel::Square, kScope},
    {"Photon", 0xF0F3F5, 0x3D5A80, 0x98F5E1, Body::Round, Barrel::Long, kCrystal},

    {"Quasar", 0x5E60CE, 0x14213D, 0x64DFDF, Body::Wedge, Barrel::Triple, kCrystal},
    {"Nebula", 0xE56B6F, 0x355070, 0xFFC6FF, Body::Round, Barrel::Bell, kTank | kStripes},
    {"Meteor", 0xB5651D, 0x3E2723, 0xFF7F11, Body::Chunky, Barrel::Single, kSpikes},
    {"Orbit", 0x48CAE4, 0x023E8A, 0xCAF0F8, Body::Round, Barrel::Ringed, kDrum},
    {"Pulsar", 0xFFBE0B, 0x3A0CA3, 0xFB5607, Body::Slim, Barrel::Long, kFins | kAntenna},
    {"Galaxy", 0x7209B7, 0x10002B, 0x4CC9F0, Body::Wedge, Barrel::Twin, kStripes | kScope},
    {"Rocket", 0xE63946, 0xF1FAEE, 0xFFB703, Body::Round, Barrel::Bell, kFins | kHorns},
    {"Saturn", 0xE9C46A, 0x264653, 0xF4A261, Body::Round, Barrel::Single, kHoop},
    {"Eclipse", 0x22223B, 0xF2E9E4, 0xFFD000, Body::Chunky, Barrel::Needle, kCrystal | kScope},

    {"Dragon", 0x2A9D8F, 0x1B4332, 0xFF5400, Body::Wedge, Barrel::Bell, kSpikes | kWings | kHorns},
    {"Phoenix", 0xFF7B00, 0x6A040F, 0xFFEA00, Body::Slim, Barrel::Long, kWings | kFins},
    {"Titan", 0x6C757D, 0x212529, 0x00F5D4, Body::Chunky, Barrel::Triple, kDrum | kStripes},
    {"Kraken", 0x9D4EDD, 0x240046, 0x80FFDB, Body::Round, Barrel::Ringed, kTank | kSpikes},
    {"Hydra", 0x38B000, 0x004B23, 0xCCFF33, Body::Box, Barrel::Triple, kHorns},
    {"Griffin", 0xDDA15E, 0x603808, 0xFEFAE0, Body::Wedge, Barrel::Single, kWings | kScope},
    {"Golem", 0x8D99AE, 0x2B2D42, 0xEF233C, Body::Chunky, Barrel::Square, kDrum | kSpikes},
    {"Wyvern", 0x3A86FF, 0x03045E, 0xFF006E, Body::Slim, Barrel::Needle, kWings | kSpikes},
    {"Chimera", 0xF72585, 0x3F0D12, 0xB5E48C, Body::Box, Barrel::Twin, kCrystal | kHorns | kTank},
};

// The barrel's axis: the default blaster's height above the grip, and where the body ends.
constexpr float kAxisY = 0.032f;
// Barrels start 0.01 behind this plane, so they sit inside the body and leave no gap.
constexpr float kBodyFront = 0.13f;

// Collects one blaster's pieces, pairing geometry with one of three materials made from the look's
// colours. The part functions choose a material by choosing the method. Inside this class the name
// Body means the method, not the enum.
class Builder {
public:
    // The glow material passes its colour a second time and a flag, which the other two leave out.
    explicit Builder(const BlasterLook& look)
        : body_{"Body", Hex(look.body), 0.45f},
          trim_{"Trim", Hex(look.trim), 0.6f},
          glow_{"Glow", Hex(look.glow), 0.3f, Hex(look.glow), true} {}

    void Body(const Geometry& g) { model.pieces.push_back({body_, g}); }
    void Trim(const Geometry& g) { model.pieces.push_back({trim_, g}); }
    void Glow(const Geometry& g) { model.pieces.push_back({glow_, g}); }

    // Public because BlasterSkins fills in the name and muzzle itself and then moves the model
    // out, after which the builder is spent.
    SkinModel model;

private:
    MaterialDef body_, trim_, glow_;
};

// A prism about Z from z0 to z1 centred on (x, y).
Geometry Tube(float x, float y, float radius, float z0, float z1, int sides = 6) {
    // The prism is made along Y, and the turn maps its y range onto z0..z1. As Transform turns
    // before it moves, x and y are already in the blaster's space.
    return FlatCylinder(radius, z0, z1, sides, 90.0f / float(sides)).Transform({x, y, 0}, kAlongZ);
}

// A flat ring about Z: inner radius r, `width` out, `depth` along the axis, at z.
Geometry Hoop(float r, float width, float depth, float z, float y = kAxisY, int sides = 8) {
    // The outline runs round the ring's cross-section and repeats its first point, which closes
    // the inner wall. For Single, r = 0.013 and width 0.008 at z = 0.212 give radii 0.013 to 0.021
    // and a span of 0.207 to 0.217.
    const std::array profile{glm::vec2(r, -depth / 2), glm::vec2(r + width, -depth / 2),
                             glm::vec2(r + width, depth / 2), glm::vec2(r, depth / 2),
                             glm::vec2(r, -depth / 2)};
    return FlatLathe(profile, sides, 90.0f / float(sides)).Transform({0, y, z}, kAlongZ);
}

// Every blaster is held by the same grip and trigger guard as the default one.
void AddGrip(Builder& b) {
    // The lean swings the lower end of the grip back by about 0.012 and its top forward. The top's
    // centre ends near y = 0.0085, above the body's underside, so the two overlap.
    const glm::quat lean = Euler(15, 0, 0);
    b.Trim(FlatBox({-0.017f, -0.045f, -0.022f}, {0.017f, 0.045f, 0.022f})
               .Transform({0, -0.035f, -0.005f}, lean));
    // The guard is a bar and a post. The bar starts at z = 0.017, just inside the leaning grip,
    // and runs to z = 0.053.
    b.Trim(FlatBox({-0.004f, -0.002f, -0.018f}, {0.004f, 0.002f, 0.018f})
               .Transform({0, -0.027f, 0.035f}));
    // The post overlaps the bar's front end and rises from y = -0.027 to 0.001, just reaching the
    // body's underside.
    b.Trim(FlatBox({-0.004f, -0.014f, -0.002f}, {0.004f, 0.014f, 0.002f})
               .Transform({0, -0.013f, 0.053f}));
}

// The body's half width and its top at the back and at the front.
struct Hull {
    // Measurements the extras use to attach themselves. The two tops differ where the body slopes
    // or narrows towards the front, so pick the one for the end a part sits on.
    float halfWidth, backTop, frontTop;
};

// Adds the hull piece and returns its measurements. The bodies span z from -0.03 to kBodyFront,
// and AddExtras relies on that span when it works out heights along the top.
Hull AddBody(Builder& b, Body shape) {
    const float back = -0.03f;
    switch (shape) {
        case Body::Round: {
            // Pairs of radius and distance along Z: the back swells from 0.02 to 0.033, stays
            // level, then narrows to 0.024 at the front. The axis is added by the Transform below.
            const std::array profile{glm::vec2(0.02f, back), glm::vec2(0.033f, back + 0.03f),
                                     glm::vec2(0.033f, kBodyFront - 0.02f),
                                     glm::vec2(0.024f, kBodyFront)};
            b.Body(FlatLathe(profile, 8, 22.5f).Transform({0, kAxisY, 0}, kAlongZ));
            return {0.033f, kAxisY + 0.033f, kAxisY + 0.03f};
        }
        case Body::Wedge: {
            const float w = 0.027f;
            // Four lower corners, then the four above them in the same order. The top falls from
            // 0.078 to 0.052 while the underside rises to 0.008, which makes the taper.
            b.Body(FlatCell({glm::vec3(-w, 0, back), glm::vec3(w, 0, back),
                             glm::vec3(w, 0.008f, kBodyFront), glm::vec3(-w, 0.008f, kBodyFront),
                             glm::vec3(-w * 0.8f, 0.078f, back), glm::vec3(w * 0.8f, 0.078f, back),
                             glm::vec3(w * 0.7f, 0.052f, kBodyFront),
                             glm::vec3(-w * 0.7f, 0.052f, kBodyFront)}));
            return {w, 0.078f, 0.052f};
        }
        case Body::Slim:
        case Body::Box:
        case Body::Chunky: {
            const float w = shape == Body::Slim ? 0.02f : shape == Body::Box ? 0.026f : 0.033f;
            const float top = shape == Body::Slim ? 0.052f : shape == Body::Box ? 0.062f : 0.074f;
            // The sides lean in by this much at the top. For Box, w = 0.026 gives a bevel of
            // 0.0078 and a top half width of 0.0182.
            const float bevel = 0.3f * w;
            b.Body(FlatCell({glm::vec3(-w, 0, back), glm::vec3(w, 0, back),
                             glm::vec3(w, 0, kBodyFront), glm::vec3(-w, 0, kBodyFront),
                             glm::vec3(-w + bevel, top, back), glm::vec3(w - bevel, top, back),
                             glm::vec3(w - bevel, top, kBodyFront),
                             glm::vec3(-w + bevel, top, kBodyFront)}));
            return {w, top, top};
        }
    }
    // Reached only by a value outside the enum, as the cases above all return; it gives the
    // function a defined result.
    return {0.026f, 0.06f, 0.06f};
}

// Adds the barrel and returns the muzzle's distance along Z.
float AddBarrel(Builder& b, Barrel barrel) {
    // The muzzle distances returned below are written by hand, not measured from the pieces, so a
    // change to a barrel's length must be made in its return value too.
    const float z0 = kBodyFront - 0.01f;
    switch (barrel) {
        case Barrel::Single:
            b.Trim(Tube(0, kAxisY, 0.018f, z0, 0.212f));
            // The glowing ring ends at z = 0.217, which puts the muzzle at 0.218 just in front of
            // it.
            b.Glow(Hoop(0.013f, 0.008f, 0.01f, 0.212f));
            return 0.218f;
        case Barrel::Long:
            b.Trim(Tube(0, kAxisY, 0.014f, z0, 0.25f));
            b.Body(Hoop(0.014f, 0.006f, 0.012f, 0.2f));
            b.Glow(Hoop(0.009f, 0.006f, 0.008f, 0.25f));
            return 0.255f;
        case Barrel::Twin:
            // The tubes sit either side of the axis, but the muzzle is a single point midway
            // between them.
            for (float x : {-0.013f, 0.013f}) {
                b.Trim(Tube(x, kAxisY, 0.011f, z0, 0.21f));
                b.Glow(Tube(x, kAxisY, 0.007f, 0.21f, 0.215f));
            }
            return 0.218f;
        case Barrel::Triple:
            for (float turn : {90.0f, 210.0f, 330.0f}) {
                // Turns a point 0.015 out on X about the axis: 90 degrees puts a tube on top, 210
                // and 330 put the others below to the left and right.
                const glm::vec3 at = Euler(0, 0, turn) * glm::vec3(0.015f, 0, 0);
                b.Trim(Tube(at.x, kAxisY + at.y, 0.0095f, z0, 0.215f));
                b.Glow(Tube(at.x, kAxisY + at.y, 0.006f, 0.215f, 0.22f));
            }
            // The tubes reach 0.015 + 0.0095 = 0.0245 from the axis, so a ring of inner radius
            // 0.024 just bites into them and looks like a clamp.
            b.Body(Hoop(0.024f, 0.005f, 0.014f, 0.17f));
            return 0.222f;
        case Barrel::Bell: {
            // Straight to z = 0.17, then flaring to 0.031. The last point keeps the same z and
            // steps inwards, which gives the mouth a flat lip.
            const std::array profile{glm::vec2(0.016f, z0), glm::vec2(0.016f, 0.17f),
                                     glm::vec2(0.031f, 0.215f), glm::vec2(0.024f, 0.215f)};
            b.Trim(FlatLathe(profile, 8, 22.5f).Transform({0, kAxisY, 0}, kAlongZ));
            // Set back from the mouth at 0.215, so the glow is seen down inside the bell.
            b.Glow(Tube(0, kAxisY, 0.016f, 0.2f, 0.206f, 8));
            return 0.218f;
        }
        case Barrel::Square:
            b.Trim(FlatBox({-0.021f, kAxisY - 0.021f, z0}, {0.021f, kAxisY + 0.021f, 0.2f}));
            b.Glow(FlatBox({-0.013f, kAxisY - 0.013f, 0.2f}, {0.013f, kAxisY + 0.013f, 0.205f}));
            return 0.208f;
        case Barrel::Ringed:
            b.Trim(Tube(0, kAxisY, 0.015f, z0, 0.215f));
            // The rings start at the tube's own radius and stand out by 0.007; the last ends at
            // 0.204, behind the tube's end at 0.215.
            for (float z : {0.15f, 0.175f, 0.2f})
                b.Glow(Hoop(0.015f, 0.007f, 0.008f, z));
            return 0.22f;
        case Barrel::Needle: {
            const std::array profile{glm::vec2(0.02f, z0), glm::vec2(0.016f, 0.16f),
                                     glm::vec2(0.005f, 0.245f)};
            b.Trim(FlatLathe(profile, 6, 30).Transform({0, kAxisY, 0}, kAlongZ));
            // The ball's centre is 0.002 past the tip and its radius is 0.006, so it swallows the
            // needle's blunt end.
            b.Glow(FlatBall(0.006f, 3, 6).Transform({0, kAxisY, 0.247f}));
            return 0.252f;
        }
    }
    return 0.22f;
}

// The extras are independent tests, so they combine freely. Parts are placed from the hull where
// they touch the body, and from fixed positions along Z.
void AddExtras(Builder& b, unsigned extras, const Hull& hull) {
    const float w = hull.halfWidth;
    if (extras & kStripes)
        for (float z : {0.0f, 0.035f, 0.07f})
            b.Glow(
                FlatBox({-w - 0.002f, 0.012f, z}, {w + 0.002f, hull.backTop * 0.55f, z + 0.01f}));
    if (extras & kFins)
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * w;
            // The first four corners are the root on the body's side, 0.06 long and 0.04 high; the
            // last four are the tip, 0.03 further out, smaller and swept back. `side` mirrors the
            // x values.
            b.Trim(FlatCell({glm::vec3(x, 0.01f, -0.03f), glm::vec3(x, 0.01f, 0.03f),
                             glm::vec3(x, 0.05f, 0.03f), glm::vec3(x, 0.05f, -0.03f),
                             glm::vec3(x + side * 0.03f, -0.005f, -0.05f),
                             glm::vec3(x + side * 0.03f, -0.005f, -0.04f),
                             glm::vec3(x + side * 0.03f, 0.0f, -0.04f),
                             glm::vec3(x + side * 0.03f, 0.0f, -0.05f)}));
        }
    if (extras & kScope) {
        // Both posts end at this one height so the scope stays level. On a Wedge the rear post
        // starts at 0.074 and the front one at 0.048, yet both reach 0.098.
        const float y = hull.backTop + 0.02f;
        b.Trim(FlatBox({-0.004f, hull.backTop - 0.004f, 0.02f}, {0.004f, y, 0.03f}));
        b.Trim(FlatBox({-0.004f, hull.frontTop - 0.004f, 0.08f}, {0.004f, y, 0.09f}));
        // The centre is 0.01 above the posts' ends with a radius of 0.012, so the tube sinks
        // slightly onto them.
        b.Body(Tube(0, y + 0.01f, 0.012f, -0.005f, 0.11f, 8));
        b.Glow(Tube(0, y + 0.01f, 0.009f, 0.11f, 0.114f, 8));
    }
    // The roll of 90 degrees lays the cylinder along X. Its centre is 0.01 outside the -X wall and
    // its half length 0.012, so it reaches 0.002 into the body.
    if (extras & kDrum)
        b.Trim(FlatCylinder(0.03f, -0.012f, 0.012f, 10)
                   .Transform({-w - 0.01f, 0.01f, 0.075f}, Euler(0, 0, 90)));
    if (extras & kCrystal) {
        // Radius 0 at both ends closes the crystal to a point above and below, with its widest
        // part nearer the bottom.
        const std::array profile{glm::vec2(0, 0), glm::vec2(0.016f, 0.02f), glm::vec2(0, 0.05f)};
        b.Glow(FlatLathe(profile, 5).Transform({0, hull.backTop - 0.004f, 0.04f}));
    }
    // Height follows the sloping top: 0.03 shifts z to start at the body's back, and 0.16 is the
    // body's length. On a Wedge z = 0.03 gives a fraction of 0.375 and a height of 0.068, less
    // 0.003 to sink the base. The pitch of -20 tips the spikes backwards.
    if (extras & kSpikes)
        for (float z : {-0.01f, 0.03f, 0.07f})
            b.Trim(
                FlatCone(0.009f, 0.028f, 4, 45)
                    .Transform(
                        {0, glm::mix(hull.backTop, hull.frontTop, (z + 0.03f) / 0.16f) - 0.003f, z},
                        Euler(-20, 0, 0)));
    if (extras & kTank) {
        // The ball reaches forward to z = -0.021, past the body's back at -0.03, so it is joined
        // to the body rather than floating behind it.
        b.Glow(FlatBall(0.024f, 4, 8).Transform({0, kAxisY + 0.005f, -0.045f}));
        // Shares the ball's centre, and its inner radius of 0.02 is below the ball's 0.024, so the
        // band grips the tank.
        b.Trim(Hoop(0.02f, 0.006f, 0.01f, -0.045f, kAxisY + 0.005f));
    }
    if (extras & kWings)
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * w;
            const float y = hull.backTop * 0.6f;
            // Root corners first, then the tip, as for the fins. The root is 0.1 long at 0.6 of
            // the back height; the tip is 0.055 further out, raised by 0.035 and swept back.
            b.Body(FlatCell({glm::vec3(x, y - 0.004f, -0.01f), glm::vec3(x, y - 0.004f, 0.09f),
                             glm::vec3(x, y + 0.004f, 0.09f), glm::vec3(x, y + 0.004f, -0.01f),
                             glm::vec3(x + side * 0.055f, y + 0.035f, -0.04f),
                             glm::vec3(x + side * 0.055f, y + 0.035f, 0.0f),
                             glm::vec3(x + side * 0.055f, y + 0.041f, 0.0f),
                             glm::vec3(x + side * 0.055f, y + 0.041f, -0.04f)}));
        }
    // Roll is applied before pitch: the roll, mirrored by `side`, splays the horns outwards, then
    // 55 degrees of pitch leans them forwards.
    if (extras & kHorns)
        for (float side : {-1.0f, 1.0f})
            b.Glow(FlatCone(0.008f, 0.04f, 4, 45)
                       .Transform({side * (w - 0.006f), hull.frontTop - 0.004f, 0.11f},
                                  Euler(55, 0, side * -25)));
    if (extras & kAntenna) {
        b.Trim(FlatCylinder(0.003f, 0, 0.045f, 4).Transform({w * 0.5f, hull.backTop, -0.015f}));
        // The ball's centre is 0.003 above the mast's end and its radius is 0.008, so the two
        // overlap.
        b.Glow(FlatBall(0.008f, 3, 6).Transform({w * 0.5f, hull.backTop + 0.048f, -0.015f}));
    }
    // The inner radius of 0.045 exceeds the widest half width of 0.033, so the hoop stands clear
    // around a Round body.
    if (extras & kHoop) b.Glow(Hoop(0.045f, 0.012f, 0.006f, 0.06f, kAxisY, 12));
}

}  // namespace blaster_parts

using namespace blaster_parts;

// Returns the skins in table order, so moving a row in kBlasters moves that blaster to another
// slot.
std::vector<SkinModel> BlasterSkins() {
    std::vector<SkinModel> all;
    for (const BlasterLook& look : kBlasters) {
        Builder b(look);
        b.model.name = look.name;
        AddGrip(b);
        // The body comes before the extras because they need its hull.
        const Hull hull = AddBody(b, look.shape);
        // AddBarrel adds its pieces as well as giving the distance, so it must run exactly once
        // per blaster. The muzzle lies on the barrel axis, at x = 0.
        b.model.muzzle = {0, kAxisY, AddBarrel(b, look.barrel)};
        AddExtras(b, look.extras, hull);
        all.push_back(std::move(b.model));
    }
    return all;
}

}  // namespace chargen
