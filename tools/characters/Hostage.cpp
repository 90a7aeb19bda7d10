// The hostage: a small, round, friendly person (big head, bright shirt, hair) who reads as
// someone to save beside the blobs. The face is its own mesh ("Face (no rename)", the name the
// hostage looks it up by) so its look can be swapped when it is saved or hurt.

#include <fmt/format.h>

#include "Characters.h"
#include "Parts.h"
#include "Rig.h"

namespace chargen {
namespace {

// Builds the hostage as one skinned body, a separate face and a set of named clips, and returns it
// as a single model file. Bones are placed first by their position in the model, and the same
// points then shape and bind the geometry around them. Body pieces are gathered by material into
// one mesh, while the face hangs from the head node without skinning. Bones keeps the joint list
// that ties it together: geometry refers to positions in that list, node parents refer to the node
// numbers stored in it. The skin is made once the list is complete, and the clips address bones by
// name.
struct Bones {
    std::vector<int> joints;
    // Takes `at` in model space and stores the offset from the parent. Plain subtraction is enough
    // because these bones have no rest rotation or scale: Spine at height 0.74 under Hips at 0.6
    // is stored as 0.14. The result is a position in `joints`, for binding; to use the bone as a
    // parent, look up its node with joints[result].
    int Add(Glb& g, const std::string& name, int parent, glm::vec3 at) {
        const glm::vec3 parentAt = parent >= 0 ? g.WorldPosition(parent) : glm::vec3(0);
        joints.push_back(g.AddNode(name, parent, at - parentAt));
        return int(joints.size()) - 1;
    }
};

// Projects the point onto the line from a to b and hands it from joint ja to jb over the last
// quarter, so the bend is spread around the far end. At 0.875 of the way, Smooth receives 0.5. The
// two weights add up to 1 whatever it returns. The points a and b must differ, or the division is
// by zero.
std::vector<Influence> Along(glm::vec3 p, glm::vec3 a, glm::vec3 b, int ja, int jb) {
    const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    const float w = Smooth((t - 0.75f) / 0.25f);
    return {{ja, 1 - w}, {jb, w}};
}

}  // namespace

// The steps depend on each other: limb bones join the list while the limbs are modelled, the skin
// needs the finished list, and Write comes last so that it sees the clips.
std::vector<OutFile> HostageModels() {
    Glb g;
    // This node carries the skeleton but is not a joint itself; the joint list starts at Hips.
    const int root = g.AddNode("Hostage", -1, glm::vec3(0));
    Bones b;
    const int hips = b.Add(g, "Hips", root, {0, 0.6f, 0});
    const int spine = b.Add(g, "Spine", b.joints[size_t(hips)], {0, 0.74f, 0});
    const int chest = b.Add(g, "Chest", b.joints[size_t(spine)], {0, 0.88f, 0});
    const int neck = b.Add(g, "Neck", b.joints[size_t(chest)], {0, 0.98f, 0});
    const int head = b.Add(g, "Head", b.joints[size_t(neck)], {0, 1.06f, 0});
    // No geometry is bound to this bone, so its index is dropped, yet it still becomes a joint of
    // the skin.
    b.Add(g, "HeadTop", b.joints[size_t(head)], {0, 1.4f, 0});

    const int skin = g.AddMaterial({"Skin", Hex(0xF1C27D), 0.6f});
    const int hair = g.AddMaterial({"Hair", Hex(0x6B3E26), 0.7f});
    const int shirt = g.AddMaterial({"Shirt", Hex(0x3A86FF), 0.6f});
    const int pants = g.AddMaterial({"Pants", Hex(0x2B2D42), 0.7f});
    const int shoes = g.AddMaterial({"Shoes", Hex(0xFFFFFF), 0.5f});
    const int blush = g.AddMaterial({"Blush", Hex(0xFF8FA3), 0.6f});
    // Keyed by material so that pieces sharing one merge into a single mesh part, however many are
    // added. The first use of a key creates an empty geometry to append to.
    std::map<int, Geometry> parts;
    const auto add = [&](int material, Geometry geo) { parts[material].Append(geo); };

    // Centre of the head, 0.11 above the Head bone at 1.06, so the head tilts about its base
    // instead of its middle. Hair, blush and face are placed relative to it.
    const glm::vec3 headAt(0, 1.17f, 0);
    add(skin, Rigid(Ellipsoid({0.19f, 0.2f, 0.185f}).Transform(headAt), head));
    // The centre is shifted up and back from the head's, which keeps the hair off the face at +Z.
    add(hair,
        Rigid(Ellipsoid({0.205f, 0.185f, 0.2f}).Transform(headAt + glm::vec3(0, 0.035f, -0.045f)),
              head));
    add(hair, Rigid(Ellipsoid({0.13f, 0.05f, 0.07f})
                        .Transform(headAt + glm::vec3(0.04f, 0.14f, 0.1f), Euler(-20, 0, -12)),
                    head));
    // The sign mirrors both the offset and the turn, so each cheek patch faces outward on its own
    // side.
    for (float sx : {-1.0f, 1.0f})
        add(blush, Rigid(Ellipsoid({0.035f, 0.022f, 0.012f}, 8, 12)
                             .Transform(headAt + glm::vec3(sx * 0.11f, -0.06f, 0.148f),
                                        Euler(0, sx * 35, 0)),
                         head));
    add(skin, Rigid(Capsule({0, 0.94f, 0}, {0, 1.02f, 0}, 0.06f, 0.06f), neck));
    Geometry torso = Capsule({0, 0.64f, 0}, {0, 0.9f, 0}, 0.16f, 0.15f, 10, 28);
    // Thins the torso from front to back. Its axis lies at z = 0, so scaling does not shift it.
    torso.Transform({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 1, 0.85f});
    // Spreads the torso over three bones by height, with Smooth's input running from 0 at 0.62 to
    // 1 at 0.92. The three weights are the terms of ((1 - t) + t) squared, so they add up to 1: t
    // = 0.5 gives 0.25, 0.5 and 0.25.
    torso.Bind([&](glm::vec3 p) {
        const float t = Smooth((p.y - 0.62f) / 0.3f);
        return std::vector<Influence>{
            {hips, (1 - t) * (1 - t)}, {spine, 2 * t * (1 - t)}, {chest, t * t}};
    });
    add(shirt, torso);
    add(pants, Rigid(Ellipsoid({0.165f, 0.13f, 0.145f}).Transform({0, 0.56f, 0}), hips));

    // Side 0 is the left at negative X. The L and R suffixes end up in the bone names that the
    // clips below spell out.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const char* n = side == 0 ? "L" : "R";
        // Shoulder, elbow and wrist in model space. Bones and geometry both use them, so moving a
        // point here moves the joint and the surface together.
        const glm::vec3 sh(sx * 0.17f, 0.92f, 0), el(sx * 0.22f, 0.76f, 0.01f),
            wr(sx * 0.24f, 0.61f, 0.03f);
        const int ju = b.Add(g, fmt::format("UpperArm{}", n), b.joints[size_t(chest)], sh);
        const int jf = b.Add(g, fmt::format("Forearm{}", n), b.joints[size_t(ju)], el);
        const int jh = b.Add(g, fmt::format("Hand{}", n), b.joints[size_t(jf)], wr);
        // The sleeve follows the upper arm alone and ends 65% of the way to the elbow, ahead of
        // the 75% mark where the skin beneath starts to blend into the forearm.
        add(shirt, Rigid(Capsule(sh, glm::mix(sh, el, 0.65f), 0.058f, 0.052f), ju));
        Geometry arm = Capsule(sh, el, 0.042f, 0.04f);
        arm.Bind([&](glm::vec3 p) { return Along(p, sh, el, ju, jf); });
        add(skin, arm);
        add(skin, Rigid(Capsule(el, wr, 0.04f, 0.037f), jf));
        add(skin,
            Rigid(Ellipsoid({0.05f, 0.055f, 0.05f}).Transform(wr + glm::vec3(0, -0.04f, 0)), jh));

        const glm::vec3 hip(sx * 0.075f, 0.58f, 0), knee(sx * 0.08f, 0.33f, 0.01f),
            ankle(sx * 0.08f, 0.08f, 0);
        const int jt = b.Add(g, fmt::format("Thigh{}", n), b.joints[size_t(hips)], hip);
        const int js = b.Add(g, fmt::format("Shin{}", n), b.joints[size_t(jt)], knee);
        const int jft = b.Add(g, fmt::format("Foot{}", n), b.joints[size_t(js)], ankle);
        Geometry thigh = Capsule(hip, knee, 0.075f, 0.066f);
        // Same scheme as the arm: the thigh's last quarter blends into the shin, while the shin
        // piece itself is rigid.
        thigh.Bind([&](glm::vec3 p) { return Along(p, hip, knee, jt, js); });
        add(pants, thigh);
        add(pants, Rigid(Capsule(knee, ankle, 0.066f, 0.058f), js));
        // Pushed forward from the ankle so that the toes point along +Z.
        add(shoes,
            Rigid(
                Ellipsoid({0.072f, 0.055f, 0.115f}).Transform(ankle + glm::vec3(0, -0.025f, 0.04f)),
                jft));
    }
    // Has no shape names, so AddMesh expects its parts to carry no shape deltas.
    MeshDef mesh{"Hostage Body", {}, {}, {}};
    // Moves the geometry out, so `parts` must not be used for drawing data after this loop.
    for (auto& [material, geo] : parts)
        mesh.parts.push_back({material, std::move(geo)});
    const int meshIndex = g.AddMesh(mesh);

    // Face: eyes, brows raised in hope and a small open smile, one material.
    const int ink = g.AddMaterial({"Face", Hex(0x2B2D42), 0.4f});
    // The joint list turns the head's binding index into the node number that the face needs as
    // its parent.
    const int headNode = b.joints[size_t(head)];
    // Face pieces are modelled around the head's centre in model space, but their node sits at the
    // Head bone, so the bone's position is taken off each point. An eye's height becomes 1.17 +
    // 0.01 - 1.06 = 0.12.
    const glm::vec3 headBone = g.WorldPosition(headNode);
    Parts face;
    for (float sx : {-1.0f, 1.0f}) {
        face.Add(ink, Ellipsoid({0.024f, 0.034f, 0.014f}, 10, 14)
                          .Transform(headAt + glm::vec3(sx * 0.065f, 0.01f, 0.172f) - headBone));
        // The inner end is slightly higher than the outer one, 0.075 against 0.068, which gives
        // the brows their hopeful slant.
        face.Add(ink, Capsule(headAt + glm::vec3(sx * 0.04f, 0.075f, 0.172f) - headBone,
                              headAt + glm::vec3(sx * 0.095f, 0.068f, 0.162f) - headBone, 0.008f,
                              0.007f, 4, 10));
    }
    face.Add(ink, Ellipsoid({0.032f, 0.018f, 0.012f}, 10, 14)
                      .Transform(headAt + glm::vec3(0, -0.075f, 0.168f) - headBone));
    face.Node(g, "Face (no rename)", headNode);

    // Must follow the limb loop: joints added later would be missing from the skin although
    // vertices refer to them. The list is passed in the order it was filled, which is what the
    // bound indices count on.
    const int skinIndex = g.AddSkin("Hostage", b.joints, b.joints[size_t(hips)]);
    g.AddSkinnedMeshNode("Body", meshIndex, skinIndex);

    // Arms hang down, so raising the left arm turns it about -Z and the right about +Z.
    const auto swing = [](float amp, float period, float phase) {
        // Captures by value because the returned function outlives this call and its parameters.
        return [=](float t) { return glm::vec3(amp * Wave(t, period, phase), 0, 0); };
    };
    // The absolute value folds the wave's lower half upward, so with a positive amplitude the hips
    // bounce above their rest height and do not sink below it.
    const auto hop = [](float amp, float period) {
        return [=](float t) { return glm::vec3(0, amp * std::abs(Wave(t, period)), 0); };
    };
    // A row names a bone, then gives its turn in degrees and its shift over time; the last slot
    // stays empty throughout these clips. The waves' periods fit a whole number of times into the
    // clip, so it ends in the pose it began with and can loop.
    g.AddClip(Sample(
        g, "idle", 2.0f,
        {{"Hips", {}, [](float t) { return glm::vec3(0, 0.006f * Wave(t, 2.0f), 0); }, {}},
         {"Chest", [](float t) { return glm::vec3(1.5f * Wave(t, 2.0f), 0, 0); }, {}, {}},
         {"Head",
          [](float t) { return glm::vec3(0, 5.0f * Wave(t, 2.0f), 2.0f * Wave(t, 2.0f, 0.25f)); },
          {},
          {}},
         {"UpperArmL",
          [](float t) { return glm::vec3(0, 0, -8.0f - 2.0f * Wave(t, 2.0f)); },
          {},
          {}},
         {"UpperArmR",
          [](float t) { return glm::vec3(0, 0, 8.0f + 2.0f * Wave(t, 2.0f)); },
          {},
          {}}}));
    // Both arms subtract the same wave, so they sway to the same side instead of mirroring each
    // other: at a wave of 1 the left stands at -160 and the right at 120.
    g.AddClip(Sample(
        g, "help", 1.2f,
        {{"UpperArmL",
          [](float t) { return glm::vec3(0, 0, -140.0f - 20.0f * Wave(t, 0.6f)); },
          {},
          {}},
         {"UpperArmR",
          [](float t) { return glm::vec3(0, 0, 140.0f - 20.0f * Wave(t, 0.6f)); },
          {},
          {}},
         {"ForearmL", [](float t) { return glm::vec3(0, 0, -15.0f * Wave(t, 0.6f)); }, {}, {}},
         {"ForearmR", [](float t) { return glm::vec3(0, 0, -15.0f * Wave(t, 0.6f)); }, {}, {}},
         {"Hips", {}, hop(0.04f, 1.2f), {}},
         {"Head", [](float t) { return glm::vec3(-12, 6.0f * Wave(t, 1.2f), 0); }, {}, {}}}));
    // The thighs swing at phases 0 and 0.5, and the left arm shares 0.5 with the right thigh,
    // giving the crossed swing of a run. The shins' offset of 30 outweighs their amplitude of 25,
    // so the knees stay bent one way, between 5 and 55 degrees.
    g.AddClip(Sample(
        g, "run", 0.5f,
        {{"Hips",
          [](float t) { return glm::vec3(0, 6.0f * Wave(t, 0.5f), 0); },
          hop(0.05f, 0.5f),
          {}},
         {"Spine", [](float) { return glm::vec3(10, 0, 0); }, {}, {}},
         {"ThighL", swing(40, 0.5f, 0), {}, {}},
         {"ThighR", swing(40, 0.5f, 0.5f), {}, {}},
         {"ShinL",
          [](float t) { return glm::vec3(30.0f + 25.0f * Wave(t, 0.5f, 0.25f), 0, 0); },
          {},
          {}},
         {"ShinR",
          [](float t) { return glm::vec3(30.0f + 25.0f * Wave(t, 0.5f, 0.75f), 0, 0); },
          {},
          {}},
         {"UpperArmL",
          [](float t) { return glm::vec3(45.0f * Wave(t, 0.5f, 0.5f), 0, -10); },
          {},
          {}},
         {"UpperArmR", [](float t) { return glm::vec3(45.0f * Wave(t, 0.5f), 0, 10); }, {}, {}},
         {"ForearmL", [](float) { return glm::vec3(-60, 0, 0); }, {}, {}},
         {"ForearmR", [](float) { return glm::vec3(-60, 0, 0); }, {}, {}}}));
    // The chest rolls against the hips and slightly further: with the hips at 10 degrees the
    // chest's own -14 leaves it at -4. The thighs take opposite amplitudes at the same phase, so
    // they swing against each other.
    g.AddClip(
        Sample(g, "dance", 1.0f,
               {{"Hips",
                 [](float t) { return glm::vec3(0, 0, 10.0f * Wave(t, 1.0f)); },
                 hop(0.05f, 1.0f),
                 {}},
                {"Chest", [](float t) { return glm::vec3(0, 0, -14.0f * Wave(t, 1.0f)); }, {}, {}},
                {"UpperArmL",
                 [](float t) { return glm::vec3(0, 0, -140.0f + 30.0f * Wave(t, 1.0f)); },
                 {},
                 {}},
                {"UpperArmR",
                 [](float t) { return glm::vec3(0, 0, 140.0f + 30.0f * Wave(t, 1.0f)); },
                 {},
                 {}},
                {"ThighL", swing(-20, 1.0f, 0), {}, {}},
                {"ThighR", swing(20, 1.0f, 0), {}, {}}}));
    // The chest's -20 degrees nearly cancels the hips' 25, so the lower body twists while the
    // chest keeps facing forward. The arms pump alternately, with the left at -110 when the right
    // is at -30.
    g.AddClip(
        Sample(g, "dance2", 1.0f,
               {{"Hips",
                 [](float t) { return glm::vec3(0, 25.0f * Wave(t, 1.0f), 0); },
                 hop(0.03f, 0.5f),
                 {}},
                {"Chest", [](float t) { return glm::vec3(0, -20.0f * Wave(t, 1.0f), 0); }, {}, {}},
                {"UpperArmL",
                 [](float t) { return glm::vec3(-70.0f - 40.0f * Wave(t, 0.5f), 0, -20); },
                 {},
                 {}},
                {"UpperArmR",
                 [](float t) { return glm::vec3(-70.0f + 40.0f * Wave(t, 0.5f), 0, 20); },
                 {},
                 {}},
                {"ForearmL", [](float) { return glm::vec3(-50, 0, 0); }, {}, {}},
                {"ForearmR", [](float) { return glm::vec3(-50, 0, 0); }, {}, {}}}));
    // Crouch, spring up with the arms thrown high, land.
    g.AddClip(Sample(
        g, "jump", 0.7f,
        {{"Hips",
          {},
          [](float t) {
              // Two overlapping pulses: the crouch is deepest, at -0.08, at 0.12 s and gone by
              // 0.25 s, while the lift starts at 0.15 s, holds 0.06 from 0.3 to 0.45 s and is back
              // to zero when the clip ends at 0.7 s.
              return glm::vec3(0,
                               -0.08f * Ramp(t, 0, 0.12f) * (1 - Ramp(t, 0.12f, 0.25f)) +
                                   0.06f * Ramp(t, 0.15f, 0.3f) * (1 - Ramp(t, 0.45f, 0.7f)),
                               0);
          },
          {}},
         {"UpperArmL",
          [](float t) { return glm::vec3(0, 0, -160.0f * Ramp(t, 0.1f, 0.3f)); },
          {},
          {}},
         {"UpperArmR",
          [](float t) { return glm::vec3(0, 0, 160.0f * Ramp(t, 0.1f, 0.3f)); },
          {},
          {}},
         {"ThighL", [](float t) { return glm::vec3(-30.0f * Ramp(t, 0.2f, 0.35f), 0, 0); }, {}, {}},
         {"ShinL",
          [](float t) { return glm::vec3(50.0f * Ramp(t, 0.2f, 0.35f), 0, 0); },
          {},
          {}}}));
    // Here the waves have opposite signs, so the arms mirror each other: a wave of 1 puts them at
    // -130 and 130, and both dip together.
    g.AddClip(Sample(
        g, "celebrate", 0.8f,
        {{"Hips", {}, hop(0.12f, 0.8f), {}},
         {"UpperArmL",
          [](float t) { return glm::vec3(0, 0, -150.0f + 20.0f * Wave(t, 0.4f)); },
          {},
          {}},
         {"UpperArmR",
          [](float t) { return glm::vec3(0, 0, 150.0f - 20.0f * Wave(t, 0.4f)); },
          {},
          {}},
         {"Head", [](float t) { return glm::vec3(-10.0f, 0, 6.0f * Wave(t, 0.8f)); }, {}, {}}}));
    // A fist pump with one arm, the other on the hip.
    g.AddClip(Sample(g, "cheer", 1.0f,
                     {{"UpperArmR",
                       [](float t) { return glm::vec3(0, 0, 130.0f + 25.0f * Wave(t, 0.5f)); },
                       {},
                       {}},
                      {"ForearmR",
                       [](float t) { return glm::vec3(0, 0, 30.0f + 25.0f * Wave(t, 0.5f)); },
                       {},
                       {}},
                      {"UpperArmL", [](float) { return glm::vec3(0, 0, -35); }, {}, {}},
                      {"ForearmL", [](float) { return glm::vec3(-20, 0, 60); }, {}, {}},
                      {"Hips", {}, hop(0.03f, 1.0f), {}}}));
    return {{"models/hostage.glb", g.Write()}};
}

}  // namespace chargen
