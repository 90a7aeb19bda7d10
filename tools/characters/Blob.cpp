// The enemy: a soft two-lobed blob (a round belly with a round head grown out of it), stubby
// arms and legs, a separate face, on a 20-bone skeleton rooted at the pelvis. Each body part
// has a blend shape that swells it; the swelling code indexes them by their order here. Also
// the bat some enemies carry and the bubble prison that holds a hostage.

#include <fmt/format.h>
#include <cmath>

#include "Characters.h"
#include "Parts.h"
#include "Rig.h"

namespace chargen {
namespace {

// Blend shapes, in index order. "Neck" is 100 at rest: it pinches the waist so the head reads
// as a head, and the swelling code lets it go as the head fills.
const std::vector<std::string> kShapes{"Head",  "Spine",  "ArmL",  "ArmR",  "LegL", "LegR",
                                       "Belly", "Cheeks", "HandL", "HandR", "Neck"};
// Each enumerator is a position in kShapes (kHead is 0, kNeck is 10), and SetShape and the rest
// weights take it as an index. Adding or moving a shape means editing both lists alike, or a shape
// ends up under another one's name.
enum Shape { kHead, kSpine, kArmL, kArmR, kLegL, kLegR, kBelly, kCheeks, kHandL, kHandR, kNeck };

// What sets one blob model apart from another. The width multiplies x and z of joints, vertices
// and limb radii, while heights, joint names, blend shapes and clips stay the same for all of
// them.
struct Look {
    std::string file;
    unsigned color;
    float width = 1;  // across and front to back; the height stays
    bool crown = false;
};

// The body's outline: the belly and head spheres merged by a soft maximum, so there is a
// gentle waist where they meet.
constexpr float kBellyY = 0.58f, kBellyR = 0.48f, kHeadY = 1.0f, kHeadR = 0.4f;
// kWaistY is the height where the two spheres are equally wide: 0.48² - (y - 0.58)² = 0.4² - (y -
// 1)² gives y = 0.734 / 0.84, about 0.874. It has to be worked out again if a centre or radius
// above changes. kDepth flattens the body front to back.
constexpr float kWaistY = 0.874f, kDepth = 0.92f;

// Radius of the horizontal slice through a sphere at height y. Above or below the sphere the
// difference goes negative, so it returns 0 instead of the root of a negative number.
float SphereRadius(float y, float centre, float r) {
    const float d = r * r - (y - centre) * (y - centre);
    return d > 0 ? std::sqrt(d) : 0;
}

}  // namespace

// Log-sum-exp of the two slice radii, with the larger one taken out first so that both exponents
// are at most 0 and cannot overflow. Subtracting log(2) / k makes equal inputs come back
// unchanged: about 0.379 at the waist, and 0 at both poles. Where one sphere dominates, the result
// is about 0.017 under its radius, as at y = 0.58, where 0.48 becomes 0.463. A larger k would
// sharpen the crease.
float BlobBodyRadius(float y) {
    const float a = SphereRadius(y, kBellyY, kBellyR), b = SphereRadius(y, kHeadY, kHeadR);
    constexpr float k = 40;
    const float hi = std::max(a, b);
    return hi + std::log(std::exp(k * (a - hi)) + std::exp(k * (b - hi))) / k - std::log(2.0f) / k;
}

namespace {
constexpr float kBottom = kBellyY - kBellyR, kTop = kHeadY + kHeadR;

// Bell-shaped falloff: 1 at d = 0, about 0.37 at d = width, and the same for negative d, so signed
// distances can be passed in.
float Gauss(float d, float width) {
    return std::exp(-(d * d) / (width * width));
}

// Collects the bones in the order they are made. That order becomes the skin's joint list, so
// vertex weights must use positions in `joints`, not the node numbers that Joint returns.
struct Skeleton {
    std::vector<int> joints;
    // Takes the bone's position in model space and stores it relative to the parent, which must
    // therefore exist already. Only the parent's position is subtracted, which is enough because
    // the bones are all created without a rotation.
    int Joint(Glb& g, const std::string& name, int parent, glm::vec3 at) {
        const glm::vec3 parentAt = parent >= 0 ? g.WorldPosition(parent) : glm::vec3(0);
        const int n = g.AddNode(name, parent, at - parentAt);
        joints.push_back(n);
        return n;
    }
    // Turns a bone name into its place in the skin. A node that was not made through Joint, such
    // as the "Blob" root, throws, so a misspelt name stops the build instead of binding vertices
    // to the wrong bone.
    int Index(const Glb& g, const std::string& name) const {
        const int n = g.FindNode(name);
        for (size_t i = 0; i < joints.size(); ++i)
            if (joints[i] == n) return int(i);
        throw std::logic_error("no joint " + name);
    }
};

// Weights between a chain of bones by height: each vertex goes to the two bones it lies
// between.
std::vector<Influence> ByHeight(float y, const std::vector<std::pair<float, int>>& chain) {
    // The chain must be non-empty and sorted by rising height. Anything below the first bone
    // follows it alone, just as anything above the last follows that one.
    if (y <= chain.front().first) return {{chain.front().second, 1}};
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (y <= chain[i + 1].first) {
            // For y = 0.69 between bones at 0.6 and 0.78 the fraction is 0.09 / 0.18 = 0.5 before
            // smoothing. The two weights add up to 1 by construction.
            const float t = Smooth((y - chain[i].first) / (chain[i + 1].first - chain[i].first));
            return {{chain[i].second, 1 - t}, {chain[i + 1].second, t}};
        }
    return {{chain.back().second, 1}};
}

// Weights along a limb from `a` (bone ja) to `b` (bone jb).
std::vector<Influence> Along(glm::vec3 p, glm::vec3 a, glm::vec3 b, int ja, int jb) {
    // Projects the point onto the line from a to b and clamps it, so the rounded ends of a capsule
    // count as its end points. The two points must differ, since their squared distance is the
    // divisor.
    const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    // Squeezes the blend into the middle of the limb, from 30% to 70% of its length, so the bend
    // stays near the joint. The argument runs from -0.75 at `a` to 1.75 at `b`, so this relies on
    // Smooth clamping its input.
    const float w = Smooth((t - 0.3f) / 0.4f);
    return {{ja, 1 - w}, {jb, w}};
}

// Bones come first, because binding looks them up by name and the face and crown hang from them.
// Body and limbs are then merged into one skinned mesh with shared blend shapes, the rigid parts
// are attached, and the clips address bones by name. Writing comes last, once the Glb holds
// everything.
OutFile BuildBlob(const Look& look) {
    Glb g;
    const float w = look.width;
    // Applies the width to a position. Joints, limb ends and shape centres go through it so that
    // they stay lined up with the widened body.
    const auto X = [w](float x, float y, float z) { return glm::vec3(x * w, y, z * w); };
    const int root = g.AddNode("Blob", -1, glm::vec3(0));
    Skeleton s;
    const int pelvis = s.Joint(g, "Pelvis", root, {0, 0.42f, 0});
    const int spine = s.Joint(g, "Spine", pelvis, {0, 0.6f, 0});
    const int chest = s.Joint(g, "Chest", spine, {0, 0.78f, 0});
    const int neck = s.Joint(g, "Neck", chest, {0, 0.9f, 0});
    const int head = s.Joint(g, "Head", neck, {0, 1.02f, 0});
    // No vertex is weighted to this bone; it marks the top of the head and carries the crown.
    const int headTop = s.Joint(g, "HeadTop", head, {0, kTop, 0});
    struct Limb {
        glm::vec3 a, b, end;
    };
    std::array<Limb, 2> arms{}, legs{};
    for (int side = 0; side < 2; ++side) {
        // Side 0 is left and lies at negative x. The same numbering picks the L or R suffix, the
        // limb entry and the blend shape further down.
        const float sx = side == 0 ? -1.0f : 1.0f;
        const char* n = side == 0 ? "L" : "R";
        const int sh = s.Joint(g, fmt::format("Shoulder{}", n), chest, X(sx * 0.3f, 0.74f, 0));
        const int up = s.Joint(g, fmt::format("UpperArm{}", n), sh, X(sx * 0.42f, 0.68f, 0.02f));
        const int fo = s.Joint(g, fmt::format("Forearm{}", n), up, X(sx * 0.52f, 0.57f, 0.05f));
        s.Joint(g, fmt::format("Hand{}", n), fo, X(sx * 0.6f, 0.48f, 0.08f));
        // The first two points are the capsule's ends and the third is the centre of the hand.
        // They differ from the shoulder and elbow joints on purpose of shape only: the bones set
        // where the arm bends, these set where its surface lies.
        arms[size_t(side)] = {X(sx * 0.38f, 0.7f, 0.02f), X(sx * 0.56f, 0.52f, 0.06f),
                              X(sx * 0.6f, 0.48f, 0.08f)};
        const int th = s.Joint(g, fmt::format("Thigh{}", n), pelvis, X(sx * 0.2f, 0.28f, 0));
        const int sn = s.Joint(g, fmt::format("Shin{}", n), th, X(sx * 0.21f, 0.17f, 0.01f));
        s.Joint(g, fmt::format("Foot{}", n), sn, X(sx * 0.22f, 0.075f, 0.05f));
        legs[size_t(side)] = {X(sx * 0.2f, 0.32f, 0), X(sx * 0.22f, 0.12f, 0.02f),
                              X(sx * 0.22f, 0.075f, 0.07f)};
    }
    (void)headTop;

    // ---- the body ----
    Geometry body = Revolve(
        [](float t) {
            // Cosine spacing packs the rings towards the poles, where the radius changes fastest:
            // t = 0, 0.5 and 1 give y = 0.1, 0.75 and 1.4. The radius is forced to 0 at both ends
            // so that rounding cannot leave a pinhole.
            const float y = (kBottom + kTop) / 2 - (kTop - kBottom) / 2 * std::cos(t * 3.14159265f);
            return glm::vec2(t <= 0 || t >= 1 ? 0 : BlobBodyRadius(y), y);
        },
        kDepth, 56, 48);
    // Widening has to come before the binding and the shapes, whose centres are given in widened
    // coordinates through X.
    body.Transform(glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(w, 1, w));
    const int jp = s.Index(g, "Pelvis"), js = s.Index(g, "Spine"), jc = s.Index(g, "Chest"),
              jn = s.Index(g, "Neck"), jh = s.Index(g, "Head");
    body.Bind([&](glm::vec3 p) {
        // These heights repeat those of the joints above; moving a bone means moving its entry
        // here too. Limbs are not in the chain because they are bound separately.
        return ByHeight(p.y, {{0.42f, jp}, {0.6f, js}, {0.78f, jc}, {0.9f, jn}, {1.02f, jh}});
    });
    // Rises from 0 at y = 0.804 to 1 at 0.954. The Head shape uses it and the Spine shape uses its
    // complement, so every vertex is shared out between the two and no band at the waist is left
    // behind when both swell.
    const auto headPart = [](glm::vec3 p) { return Ramp(p.y, kWaistY - 0.07f, kWaistY + 0.08f); };
    body.SetShape(kHead, [&](glm::vec3 p, glm::vec3 n) { return n * 0.38f * headPart(p); });
    body.SetShape(kSpine, [&](glm::vec3 p, glm::vec3 n) { return n * 0.3f * (1 - headPart(p)); });
    // Swells a patch around a point on the front. The test on z keeps the back still; at the
    // body's sides the falloff is already down to about 0.013, so the cut makes a step of only
    // some 0.003.
    body.SetShape(kBelly, [&](glm::vec3 p, glm::vec3 n) {
        return n * 0.22f * Gauss(glm::length(p - X(0, 0.52f, 0.42f)), 0.3f) *
               (p.z > 0 ? 1.0f : 0.0f);
    });
    body.SetShape(kCheeks, [&](glm::vec3 p, glm::vec3 n) {
        const float c = Gauss(glm::length(p - X(-0.24f, 0.9f, 0.3f)), 0.12f) +
                        Gauss(glm::length(p - X(0.24f, 0.9f, 0.3f)), 0.12f);
        return n * 0.12f * c;
    });
    // Pulls the waist inwards by up to 0.05. The vertical part of the normal is dropped, so the
    // ring narrows without sliding up or down.
    body.SetShape(kNeck, [&](glm::vec3 p, glm::vec3 n) {
        return -glm::vec3(n.x, 0, n.z) * 0.05f * Gauss(p.y - kWaistY, 0.06f);
    });
    // The body defines only five of the shapes. In glTF the primitives of a mesh must have the
    // same number of morph targets, and the limbs merged in later carry the full list too, so each
    // piece is brought up to the same count before it is appended.
    body.EnsureShapes(kShapes.size());

    Geometry limbs;
    for (int side = 0; side < 2; ++side) {
        const char* n = side == 0 ? "L" : "R";
        const int ju = s.Index(g, fmt::format("UpperArm{}", n)),
                  jf = s.Index(g, fmt::format("Forearm{}", n)),
                  jhand = s.Index(g, fmt::format("Hand{}", n));
        const Limb& a = arms[size_t(side)];
        Geometry arm = Capsule(a.a, a.b, 0.1f * w, 0.085f * w, 10, 24);
        arm.Bind([&](glm::vec3 p) { return Along(p, a.a, a.b, ju, jf); });
        // The whole arm thickens evenly, so the shape needs no position, only the normal.
        arm.SetShape(side == 0 ? kArmL : kArmR, [](glm::vec3, glm::vec3 nn) { return nn * 0.12f; });
        arm.EnsureShapes(kShapes.size());
        limbs.Append(arm);
        Geometry hand = Ellipsoid(glm::vec3(0.13f * w), 18, 24);
        hand.Transform(a.end);
        // Hands and feet follow one bone rigidly, whereas arms and legs blend between two.
        hand.BindAll(jhand);
        // The hand answers to two shapes, so that it keeps pace with a swelling arm and can also
        // swell by itself. With both at full weight and width 1, its radius grows from 0.13 to
        // 0.13 + 0.1 + 0.12 = 0.35.
        hand.SetShape(side == 0 ? kArmL : kArmR, [](glm::vec3, glm::vec3 nn) { return nn * 0.1f; });
        hand.SetShape(side == 0 ? kHandL : kHandR,
                      [](glm::vec3, glm::vec3 nn) { return nn * 0.12f; });
        hand.EnsureShapes(kShapes.size());
        limbs.Append(hand);

        const int jt = s.Index(g, fmt::format("Thigh{}", n)),
                  jsn = s.Index(g, fmt::format("Shin{}", n)),
                  jft = s.Index(g, fmt::format("Foot{}", n));
        const Limb& l = legs[size_t(side)];
        Geometry leg = Capsule(l.a, l.b, 0.12f * w, 0.105f * w, 10, 24);
        leg.Bind([&](glm::vec3 p) { return Along(p, l.a, l.b, jt, jsn); });
        leg.SetShape(side == 0 ? kLegL : kLegR, [](glm::vec3, glm::vec3 nn) { return nn * 0.1f; });
        leg.EnsureShapes(kShapes.size());
        limbs.Append(leg);
        // Only the foot's width and length follow the blob's width; its height stays, as
        // everywhere else in the model.
        Geometry foot = Ellipsoid(glm::vec3(0.15f, 0.085f, 0.2f) * glm::vec3(w, 1, w), 18, 24);
        foot.Transform(l.end);
        foot.BindAll(jft);
        foot.SetShape(side == 0 ? kLegL : kLegR,
                      [](glm::vec3, glm::vec3 nn) { return nn * 0.08f; });
        foot.EnsureShapes(kShapes.size());
        limbs.Append(foot);
    }
    // Merging the limbs in gives one mesh with one material, so a single set of weights drives all
    // the shapes. The geometry is moved into the mesh below and must not be used after that.
    body.Append(limbs);
    const int skinColor = g.AddMaterial({"Blob", Hex(look.color), 0.4f});
    std::vector<float> rest(kShapes.size(), 0.0f);
    // The pinch is on by default, and setting this weight to 0 releases it.
    rest[kNeck] = 1;
    const int mesh = g.AddMesh({"Blob Body", {{skinColor, std::move(body)}}, kShapes, rest});

    // ---- the face, riding on the head ----
    const auto front = [&](float x, float y) {
        const float r = BlobBodyRadius(y) * w;
        // The clamp to 0 covers an x beyond the body's half width at that height, where the root
        // would otherwise be NaN.
        return kDepth * w * std::sqrt(std::max(r * r - x * x, 0.0f));
    };
    const int white = g.AddMaterial({"Eye", Hex(0xFFFFFF), 0.2f});
    const int dark = g.AddMaterial({"Pupil", Hex(0x1D1B33), 0.3f});
    const int mouth = g.AddMaterial({"Mouth", Hex(0x5A1030), 0.5f});
    const int shine = g.AddMaterial({"Shine", Hex(0xFFFFFF), 0.2f, Hex(0xFFFFFF), true});
    // Face parts are worked out in model space, then shifted by the head's position because their
    // node is a child of the head bone. The face is a mesh of its own, so the body's blend shapes
    // do not deform it.
    const glm::vec3 headAt = g.WorldPosition(head);
    Parts face;
    for (float sx : {-1.0f, 1.0f}) {
        // The spacing follows the blob's width but the eye sizes below do not, so a wide blob has
        // eyes further apart, not larger.
        const float ex = sx * 0.14f * w, ey = 1.04f;
        const float ez = front(ex, ey);
        face.Add(
            white,
            Ellipsoid({0.08f, 0.095f, 0.045f}).Transform(glm::vec3(ex, ey, ez - 0.012f) - headAt));
        // Each layer must stick out past the one behind it. Measured from ez, the white reaches
        // 0.033, the pupil 0.048 and the shine 0.052. The factor 0.93 draws the pupils slightly
        // towards the nose.
        face.Add(dark, Ellipsoid({0.042f, 0.052f, 0.02f}, 14, 20)
                           .Transform(glm::vec3(ex * 0.93f, ey - 0.012f, ez + 0.028f) - headAt));
        // The sideways offset is not mirrored, so both highlights sit on the same side of their
        // pupils, as if lit by one light.
        face.Add(shine,
                 Ellipsoid({0.013f, 0.013f, 0.006f}, 8, 12)
                     .Transform(glm::vec3(ex * 0.93f + 0.014f, ey + 0.008f, ez + 0.046f) - headAt));
        // Cross brows make it a foe at a glance.
        const glm::vec3 inner(sx * 0.06f * w, 1.14f, 0), outer(sx * 0.2f * w, 1.18f, 0);
        face.Add(dark,
                 Capsule(glm::vec3(inner.x, inner.y, front(inner.x, inner.y) + 0.005f) - headAt,
                         glm::vec3(outer.x, outer.y, front(outer.x, outer.y) - 0.005f) - headAt,
                         0.017f, 0.014f, 5, 12));
    }
    face.Add(mouth, Ellipsoid({0.11f, 0.036f, 0.03f})
                        .Transform(glm::vec3(0, 0.86f, front(0, 0.86f) - 0.006f) - headAt));
    face.Node(g, "Face", head);

    if (look.crown) {
        const int gold = g.AddMaterial({"Crown", Hex(0xFFE066), 0.15f, Hex(0x3A2A00)});
        const int gem = g.AddMaterial({"Gem", Hex(0xFF3B6B), 0.1f, Hex(0x400010)});
        Parts crown;
        crown.Add(gold, Torus(0.17f, 0.03f, 36, 12).Transform({0, 0.02f, 0}));
        for (int i = 0; i < 5; ++i) {
            // Five spikes, 72 degrees apart. The first has a = 0 and so points along +Z, in line
            // with the face and the front gem.
            const float a = float(i) / 5 * 6.2831853f;
            const glm::vec3 at(0.17f * std::sin(a), 0.03f, 0.17f * std::cos(a));
            crown.Add(gold, Cone(0.05f, 0.14f).Transform(at));
            crown.Add(gem,
                      Ellipsoid(glm::vec3(0.022f), 8, 12).Transform(at + glm::vec3(0, 0.155f, 0)));
        }
        crown.Add(gem, Ellipsoid({0.03f, 0.03f, 0.015f}, 10, 14).Transform({0, 0.03f, 0.2f}));
        // The crown's parts are built around their own origin, and this node then sinks them 0.05
        // below the head's top and tilts them, so placement can change without touching the
        // geometry.
        const int node = g.AddNode("Crown", headTop, {0, -0.05f, 0}, Euler(-8, 0, 6));
        crown.Node(g, "Crown Mesh", node);
    }

    // The joint list must be complete and in the same order as when the weights were made, since
    // those store positions in it.
    const int skin = g.AddSkin("Blob", s.joints, pelvis);
    g.AddSkinnedMeshNode("Body", mesh, skin);

    // ---- clips ----
    const auto legSwing = [](float amp, float period, float phase) {
        // The returned function outlives this call, so it captures by value. Legs are given phases
        // 0 and 0.5 to swing in opposition.
        return [=](float t) { return glm::vec3(amp * Wave(t, period, phase), 0, 0); };
    };
    const auto bob = [](float amp, float period) {
        // The absolute value turns one wave into two upward hops per period, one for each step,
        // and never dips below the rest height.
        return [=](float t) { return glm::vec3(0, amp * std::abs(Wave(t, period)), 0); };
    };
    // Each track names a bone, then gives its rotation, translation and scale over time; an empty
    // entry leaves that channel alone. The wave periods divide the clip length evenly, so the last
    // pose meets the first when it loops.
    g.AddClip(Sample(
        g, "idle", 2.0f,
        {{"Pelvis", {}, [](float t) { return glm::vec3(0, 0.012f * Wave(t, 1.0f), 0); }, {}},
         {"Spine", [](float t) { return glm::vec3(0, 0, 2.0f * Wave(t, 2.0f)); }, {}, {}},
         {"Head",
          [](float t) { return glm::vec3(2.0f * Wave(t, 2.0f, 0.25f), 0, -3.0f * Wave(t, 2.0f)); },
          {},
          {}},
         {"UpperArmL", [](float t) { return glm::vec3(0, 0, 6.0f * Wave(t, 1.0f)); }, {}, {}},
         {"UpperArmR", [](float t) { return glm::vec3(0, 0, -6.0f * Wave(t, 1.0f)); }, {}, {}}}));
    // Each arm has the phase of the opposite leg, which gives the usual crosswise gait.
    g.AddClip(
        Sample(g, "walk", 1.0f,
               {{"Pelvis",
                 [](float t) { return glm::vec3(0, 6.0f * Wave(t, 1.0f), 3.0f * Wave(t, 1.0f)); },
                 bob(0.03f, 1.0f),
                 {}},
                {"ThighL", legSwing(28, 1.0f, 0), {}, {}},
                {"ThighR", legSwing(28, 1.0f, 0.5f), {}, {}},
                {"UpperArmL", legSwing(22, 1.0f, 0.5f), {}, {}},
                {"UpperArmR", legSwing(22, 1.0f, 0), {}, {}},
                {"Head", [](float t) { return glm::vec3(0, 0, -3.0f * Wave(t, 1.0f)); }, {}, {}}}));
    g.AddClip(Sample(
        g, "run", 0.6f,
        {{"Pelvis",
          [](float t) { return glm::vec3(0, 8.0f * Wave(t, 0.6f), 0); },
          bob(0.06f, 0.6f),
          {}},
         {"Spine", [](float t) { return glm::vec3(12.0f + 2.0f * Wave(t, 0.3f), 0, 0); }, {}, {}},
         {"ThighL", legSwing(42, 0.6f, 0), {}, {}},
         {"ThighR", legSwing(42, 0.6f, 0.5f), {}, {}},
         {"UpperArmL",
          [](float t) { return glm::vec3(45.0f * Wave(t, 0.6f, 0.5f), 0, -20); },
          {},
          {}},
         {"UpperArmR", [](float t) { return glm::vec3(45.0f * Wave(t, 0.6f), 0, 20); }, {}, {}},
         {"ForearmL", [](float) { return glm::vec3(-35, 0, 0); }, {}, {}},
         {"ForearmR", [](float) { return glm::vec3(-35, 0, 0); }, {}, {}}}));
    // Wind up, swing the right arm through, and come back.
    const auto windUp = [](float t) { return Ramp(t, 0, 0.2f) * (1 - Ramp(t, 0.2f, 0.3f)); };
    // Takes over exactly as the wind-up lets go: at t = 0.2 the wind-up is 1 and this is 0, at 0.3
    // they have swapped. It holds until 0.4 and is back to 0 at 0.65, the clip's end, so the punch
    // finishes in the rest pose.
    const auto strike = [](float t) { return Ramp(t, 0.2f, 0.3f) * (1 - Ramp(t, 0.4f, 0.65f)); };
    g.AddClip(
        Sample(g, "punch", 0.65f,
               {{"Chest",
                 [=](float t) {
                     return glm::vec3(10.0f * strike(t), -25.0f * windUp(t) + 30.0f * strike(t), 0);
                 },
                 {},
                 {}},
                {"UpperArmR",
                 [=](float t) {
                     // The upper arm goes from 50 at the end of the wind-up to -90 at full strike.
                     return glm::vec3(50.0f * windUp(t) - 90.0f * strike(t), 0, 10.0f * strike(t));
                 },
                 {},
                 {}},
                {"ForearmR", [=](float t) { return glm::vec3(-50.0f * windUp(t), 0, 0); }, {}, {}},
                {"Pelvis", {}, [=](float t) { return glm::vec3(0, 0, 0.06f * strike(t)); }, {}}}));
    // Knocked flat: squash, tip over backwards and sink.
    g.AddClip(Sample(
        g, "dead", 0.8f,
        {{"Pelvis", [](float t) { return glm::vec3(-80.0f * Back(t / 0.6f), 0, 0); },
          [](float t) {
              return glm::vec3(0, -0.3f * Ramp(t, 0.1f, 0.6f), -0.15f * Ramp(t, 0.1f, 0.6f));
          },
          [](float t) {
              // Peaks at t = 0.1 with a scale of (1.2, 0.8, 1.2) and is gone by 0.3. The other
              // bones descend from the pelvis, so the whole body squashes with it.
              const float squash = 0.2f * Ramp(t, 0, 0.1f) * (1 - Ramp(t, 0.1f, 0.3f));
              return glm::vec3(1 + squash, 1 - squash, 1 + squash);
          }},
         {"UpperArmL",
          [](float t) { return glm::vec3(0, 0, -70.0f * Ramp(t, 0.1f, 0.5f)); },
          {},
          {}},
         {"UpperArmR",
          [](float t) { return glm::vec3(0, 0, 70.0f * Ramp(t, 0.1f, 0.5f)); },
          {},
          {}},
         {"ThighL", [](float t) { return glm::vec3(-50.0f * Ramp(t, 0.2f, 0.6f), 0, 0); }, {}, {}},
         {"ThighR",
          [](float t) { return glm::vec3(-40.0f * Ramp(t, 0.2f, 0.6f), 0, 0); },
          {},
          {}}}));
    // Off the ground: arms flap, legs kick.
    g.AddClip(Sample(g, "fly", 0.8f,
                     {{"UpperArmL",
                       [](float t) { return glm::vec3(0, 0, -60.0f - 30.0f * Wave(t, 0.4f)); },
                       {},
                       {}},
                      {"UpperArmR",
                       [](float t) { return glm::vec3(0, 0, 60.0f + 30.0f * Wave(t, 0.4f)); },
                       {},
                       {}},
                      {"ThighL", legSwing(30, 0.4f, 0), {}, {}},
                      {"ThighR", legSwing(30, 0.4f, 0.5f), {}, {}},
                      {"Head",
                       [](float t) { return glm::vec3(-10.0f + 5.0f * Wave(t, 0.8f), 0, 0); },
                       {},
                       {}}}));
    // Both raised arms add the same wave with the same sign, so they sway to one side together,
    // whereas in "fly" the signs are opposite and the arms flap as mirror images.
    g.AddClip(
        Sample(g, "dance", 1.0f,
               {{"Pelvis",
                 [](float t) { return glm::vec3(0, 15.0f * Wave(t, 1.0f), 8.0f * Wave(t, 1.0f)); },
                 bob(0.08f, 1.0f),
                 {}},
                {"UpperArmL",
                 [](float t) { return glm::vec3(0, 0, -120.0f + 25.0f * Wave(t, 0.5f)); },
                 {},
                 {}},
                {"UpperArmR",
                 [](float t) { return glm::vec3(0, 0, 120.0f + 25.0f * Wave(t, 0.5f)); },
                 {},
                 {}},
                {"Head", [](float t) { return glm::vec3(0, 0, -10.0f * Wave(t, 1.0f)); }, {}, {}},
                {"ThighL", legSwing(15, 0.5f, 0), {}, {}},
                {"ThighR", legSwing(15, 0.5f, 0.5f), {}, {}}}));
    return {look.file, g.Write()};
}

// A rounded club held at its grip (the origin), the head along +Y.
OutFile Bat() {
    Glb g;
    const int root = g.AddNode("Bat", -1, glm::vec3(0));
    const int wood = g.AddMaterial({"Wood", Hex(0xC68642), 0.6f});
    const int tape = g.AddMaterial({"Tape", Hex(0xE63946), 0.7f});
    Parts p;
    p.Add(wood, Capsule({0, -0.06f, 0}, {0, 0.26f, 0}, 0.034f, 0.04f));
    // Starts 0.02 below the handle's upper end, so the two pieces overlap and leave no gap.
    p.Add(wood, Capsule({0, 0.24f, 0}, {0, 0.6f, 0}, 0.045f, 0.085f));
    // The tape must stay outside the tapering handle: at y = 0.1 the wood is about 0.037 thick in
    // radius and the tape 0.038.
    p.Add(tape, Capsule({0, -0.04f, 0}, {0, 0.1f, 0}, 0.038f, 0.038f));
    p.Add(tape, Ellipsoid({0.05f, 0.03f, 0.05f}).Transform({0, -0.08f, 0}));
    p.Node(g, "Bat Mesh", root);
    // Marks the far end of the club, just inside the rounded head, which ends at 0.6 + 0.085 =
    // 0.685.
    g.AddNode("Tip", root, {0, 0.68f, 0});
    return {"models/bat.glb", g.Write()};
}

// The bubble round a hostage: blend shape 0 blows it up until it bursts.
OutFile Prison() {
    Glb g;
    const int root = g.AddNode("Prison", -1, glm::vec3(0));
    MaterialDef bubble{"Bubble", Hex(0x8FD3FF), 0.1f};
    bubble.alpha = 0.45f;
    const int mat = g.AddMaterial(bubble);
    Geometry dome = Ellipsoid({0.62f, 0.8f, 0.62f}, 32, 40);
    // Moved before the shape is defined, so that heights there run from -0.08 to 1.52.
    dome.Transform({0, 0.72f, 0});
    dome.SetShape(0, [](glm::vec3 p, glm::vec3 n) {
        // The lift grows with height and is clamped at both ends: the top rises by 0.35 + 0.15 =
        // 0.5, while the bottom only moves down by 0.35.
        return n * 0.35f + glm::vec3(0, 0.15f * glm::clamp(p.y / 1.5f, 0.0f, 1.0f), 0);
    });
    const int mesh = g.AddMesh({"Prison Mesh", {{mat, std::move(dome)}}, {"Swell"}, {}});
    g.AddMeshNode("Prison Mesh", root, mesh);
    return {"models/prison.glb", g.Write()};
}

}  // namespace

// The three blobs come from one builder and so share bone names, shape order and clips; code
// written for one can drive the others.
std::vector<OutFile> BlobModels() {
    return {BuildBlob({"models/blob.glb", 0xFF5C8A}),
            BuildBlob({"models/blob_big.glb", 0x9B6BFF, 1.2f}),
            BuildBlob({"models/blob_bonus.glb", 0xFFC93C, 1, true}), Bat(), Prison()};
}

}  // namespace chargen
