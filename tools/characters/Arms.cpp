/*
 * Builds the bones and bind-pose geometry of a pair of arms from given shoulder, elbow and hand
 * positions. BuildArms runs the same steps for both sides: it adds bones to the Glb and to the
 * joint list, then shapes meshes in model space and binds them to positions in that list. The hand
 * node has to exist before its fingers are shaped, because their hand-space points are placed
 * through its world matrix. Skin, sleeve and cuff geometry from both sides gathers in three
 * buffers that become the returned parts.
 */
#include "Arms.h"

#include <fmt/format.h>

#include "Characters.h"
#include "Rig.h"

namespace chargen {
namespace {

// Fingers curl round a grip held just inside the fist, on the thumb's side of the hand:
// local -X for the right hand, +X for the left. Rows run down local Y.
constexpr float kFingerRadius = 0.0125f;
// Rows are about 0.021 apart while a finger is 0.025 thick, so neighbours overlap slightly and
// leave no gaps.
constexpr std::array<float, 4> kFingerRows{0.03f, 0.009f, -0.012f, -0.032f};
constexpr std::array<const char*, 4> kFingerNames{"Index", "Middle", "Ring", "Pinky"};

}  // namespace

// Takes the geometry by value, so callers can move a finished piece in. The bone is a position in
// the joint list, not a node number.
Geometry Rigid(Geometry g, int bone, size_t shapes) {
    g.BindAll(bone);
    g.EnsureShapes(shapes);
    return g;
}

Arms BuildArms(Glb& glb, int parent, const ArmsLayout& layout, const ArmsStyle& style) {
    Arms arms;
    const int skin = glb.AddMaterial({"Skin", Hex(style.skin), 0.6f});
    const int sleeve = glb.AddMaterial({style.gauntlets ? "Gauntlet" : "Sleeve", Hex(style.sleeve),
                                        style.gauntlets ? 0.25f : 0.7f});
    const int cuff =
        glb.AddMaterial({style.gauntlets ? "Core" : "Cuff", Hex(style.cuff), 0.4f,
                         style.gauntlets ? Hex(style.cuff) * 0.9f : glm::vec3(0), style.gauntlets});
    Geometry skinGeo, sleeveGeo, cuffGeo;
    // Returns the position in arms.joints that vertex weights must use. The root takes 0, the left
    // arm 1 to 13 and the right arm 14 to 26, so a joint added midway shifts those after it.
    auto joint = [&](int node) {
        arms.joints.push_back(node);
        return int(arms.joints.size()) - 1;
    };

    arms.root = glb.AddNode("Arms", parent, glm::vec3(0, -0.25f, 0.3f));
    joint(arms.root);
    // The layout is in the parent's space; bind-pose geometry is in the model's.
    const glm::vec3 rootAt = glb.RestPosition(arms.root);
    const glm::mat4 parentWorld = glb.WorldMatrix(parent);
    const auto fromParent = [&](glm::vec3 p) { return glm::vec3(parentWorld * glm::vec4(p, 1)); };
    for (int s = 0; s < 2; ++s) {
        const char* side = s == 0 ? "L" : "R";
        const float mirror = s == 0 ? -1.0f : 1.0f;  // -1: the grip is on +X, in hand space
        const glm::vec3 shp = layout.shoulder[size_t(s)], elp = layout.elbow[size_t(s)],
                        wr = layout.hand[size_t(s)];
        const glm::vec3 sh = fromParent(shp), el = fromParent(elp);
        // Plain subtraction gives the local offsets because the bones above the hand are added
        // without a turn of their own.
        arms.upper[size_t(s)] =
            glb.AddNode(fmt::format("UpperArm{}", side), arms.root, shp - rootAt);
        arms.fore[size_t(s)] =
            glb.AddNode(fmt::format("Forearm{}", side), arms.upper[size_t(s)], elp - shp);
        arms.hand[size_t(s)] = glb.AddNode(fmt::format("Hand{}", side), arms.fore[size_t(s)],
                                           wr - elp, layout.handTurn[size_t(s)]);
        const int ju = joint(arms.upper[size_t(s)]), jf = joint(arms.fore[size_t(s)]),
                  jh = joint(arms.hand[size_t(s)]);
        const glm::mat4 handWorld = glb.WorldMatrix(arms.hand[size_t(s)]);
        // quat_cast expects a pure rotation, so the parent chain must carry no scale.
        const glm::quat handTurn = glm::quat_cast(handWorld);
        const auto toWorld = [&](glm::vec3 local) {
            return glm::vec3(handWorld * glm::vec4(local, 1));
        };

        // Upper arm: hidden below and behind the camera, there so the rig reads whole from
        // any other view.
        sleeveGeo.Append(Rigid(Capsule(sh, el, 0.06f, 0.055f), ju));
        // Forearm: skin at the wrist, the sleeve (or gauntlet) from a third of the way up.
        const glm::vec3 wrist = toWorld(glm::vec3(0, -0.01f, -0.045f));
        Geometry fore = Capsule(wrist, el, 0.03f, 0.045f);
        // Here t is 0 at the wrist and 1 at the elbow. The blend goes from the hand bone at t =
        // -0.05 to the forearm bone at t = 0.15. Wrist and elbow must not coincide, or this
        // divides by zero.
        fore.Bind([&](glm::vec3 p) {
            const float t = glm::dot(p - wrist, el - wrist) / glm::dot(el - wrist, el - wrist);
            const float toHand = 1 - Smooth((t + 0.05f) / 0.2f);
            return std::vector<Influence>{{jh, toHand}, {jf, 1 - toHand}};
        });
        skinGeo.Append(fore);
        const glm::vec3 sleeveStart = glm::mix(wrist, el, style.gauntlets ? 0.1f : 0.14f);
        // Running 15% past the elbow lets the sleeve's 0.056 end cover the upper arm's 0.055 one
        // when the arm bends.
        Geometry sl = Capsule(sleeveStart, el + (el - wrist) * 0.15f,
                              style.gauntlets ? 0.047f : 0.043f, 0.056f);
        sleeveGeo.Append(Rigid(std::move(sl), jf));
        {
            const glm::vec3 axis = glm::normalize(el - wrist);
            Geometry ring = Torus(style.gauntlets ? 0.046f : 0.042f, 0.009f);
            ring.Transform(sleeveStart, glm::rotation(glm::vec3(0, 1, 0), axis));
            cuffGeo.Append(Rigid(std::move(ring), jf));
        }

        // The fist: back of the hand and palm in one soft lump, fingers and thumb round the grip.
        Geometry fist = Ellipsoid(glm::vec3(0.038f, 0.05f, 0.047f));
        // This shift is in hand space, so it has to come before the turn into model space.
        fist.Transform(glm::vec3(mirror * -0.004f, 0, 0));
        fist.Transform(glm::vec3(handWorld[3]), handTurn);
        skinGeo.Append(Rigid(std::move(fist), jh));
        for (size_t f = 0; f < kFingerRows.size(); ++f) {
            const float y = kFingerRows[f];
            const float shrink = f == 3 ? 0.85f : 1.0f;
            // The first segment runs sideways across the front of the grip and the second turns
            // back towards -Z, which makes the curl. The same points serve as bone offsets, so
            // each bone sits at the start of its capsule.
            const glm::vec3 knuckle(mirror * -0.01f, y, 0.038f);
            const glm::vec3 middle(mirror * -0.045f, y, 0.038f);
            const glm::vec3 tip(mirror * -0.066f, y, 0.012f);
            const int b1 = glb.AddNode(fmt::format("{}{}1", kFingerNames[f], side),
                                       arms.hand[size_t(s)], knuckle);
            const int b2 =
                glb.AddNode(fmt::format("{}{}2", kFingerNames[f], side), b1, middle - knuckle);
            const int j1 = joint(b1), j2 = joint(b2);
            skinGeo.Append(Rigid(Capsule(toWorld(knuckle), toWorld(middle), kFingerRadius * shrink,
                                         kFingerRadius * shrink, 5, 14),
                                 j1));
            skinGeo.Append(Rigid(Capsule(toWorld(middle), toWorld(tip), kFingerRadius * shrink,
                                         kFingerRadius * 0.9f * shrink, 5, 14),
                                 j2));
            if (style.gauntlets) {
                Geometry core = Ellipsoid(glm::vec3(0.011f), 8, 12);
                core.Transform(toWorld(knuckle + glm::vec3(mirror * 0.012f, 0, 0.012f)));
                cuffGeo.Append(Rigid(std::move(core), j1));
            }
        }
        // The thumb starts above the index row at 0.03 and comes forward to end just over the
        // index fingertip.
        const glm::vec3 t0(mirror * -0.02f, 0.04f, -0.015f), t1(mirror * -0.045f, 0.052f, 0.0f),
            t2(mirror * -0.06f, 0.048f, 0.022f);
        const int tb1 = glb.AddNode(fmt::format("Thumb{}1", side), arms.hand[size_t(s)], t0);
        const int tb2 = glb.AddNode(fmt::format("Thumb{}2", side), tb1, t1 - t0);
        const int jt1 = joint(tb1), jt2 = joint(tb2);
        skinGeo.Append(Rigid(Capsule(toWorld(t0), toWorld(t1), 0.015f, 0.014f, 5, 14), jt1));
        skinGeo.Append(Rigid(Capsule(toWorld(t1), toWorld(t2), 0.014f, 0.012f, 5, 14), jt2));
    }
    arms.parts.push_back({skin, std::move(skinGeo)});
    arms.parts.push_back({sleeve, std::move(sleeveGeo)});
    arms.parts.push_back({cuff, std::move(cuffGeo)});
    return arms;
}

}  // namespace chargen
