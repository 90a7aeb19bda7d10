// The blob enemies' armour: a helmet on the head, a shield in the right hand (one with a glass
// window), each with the fragments it breaks into, and a chest plate skinned to the blob's
// bones. Sizes are those of the plain blob (models/blob.glb); the big blob's prefab scales
// the helmet and the shield by its width (1.2) and wears chest_plate_big. Origins and axes:
//
//   armor/helmet          the "Head" bone: the dome sits over the head, its front towards +Z;
//                         "Piece<i>" where helmet_fragment_<i> lies
//   armor/shield          the grip on the back, held by the "HandR" bone; 0.9 wide along X,
//                         1.1 tall along Y, its face towards +Z (the holder's front);
//                         "Piece<i>" where shield_fragment_<i> lies
//   armor/shield_glass    as the shield; the frame is its first material, the glass its second
//   armor/*_fragment_<i>  the centre of the fragment's box
//   armor/chest_plate     skinned to "Pelvis", "Spine" and "Chest" at the blob's own rest
//                         places, so it binds by name to any blob's skeleton
//
// The fragments are cut from the same solid as the piece they come from, so laid at their
// markers they fill it exactly.

#include <algorithm>
#include <cmath>

#include "Characters.h"
#include "Flat.h"
#include "Parts.h"
#include "Pieces.h"

namespace chargen {
namespace {

const MaterialDef kSteel{"Armor Steel", Hex(0x8E9BAD), 0.25f};
const MaterialDef kBrass{"Armor Brass", Hex(0xE0AE45), 0.3f};
const MaterialDef kPaint{"Shield Paint", Hex(0x2F6FD6), 0.5f};
const MaterialDef kEmblem{"Shield Emblem", Hex(0xFFD23F), 0.45f};
const MaterialDef kGlass{"Shield Glass", Hex(0xBFE8FF), 0.05f, glm::vec3(0), false, 0.35f};
const MaterialDef kLeather{"Leather", Hex(0x7A4A2A), 0.8f};

// ---- shells -----------------------------------------------------------------------------

// A shell of revolution about +Y between two profiles of (radius, y) points that run side by
// side (the outer and the inner surface, the same count), cut to the profile's segments
// `rows` and the sides `around` of `sides` (each a range [from, to)). The cut faces are closed with
// walls, so every part is a solid; a part that goes all the way round has no side walls. The outer
// surface of the last segment is painted `band` (a rim), the rest `body`.
struct Range {
    int from, to;
};
Piece Shell(std::span<const glm::vec2> outer, std::span<const glm::vec2> inner, Range rows,
            Range around, int sides, float phase, const MaterialDef& body,
            const MaterialDef& band) {
    const int k0 = rows.from, k1 = rows.to, j0 = around.from, j1 = around.to;
    const auto at = [&](std::span<const glm::vec2> profile, float k, float j) {
        const auto lo = size_t(std::floor(k)), hi = std::min(lo + 1, profile.size() - 1);
        const glm::vec2 p = glm::mix(profile[lo], profile[hi], k - float(lo));
        const float a = glm::radians(phase + 360.0f * j / float(sides));
        return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
    };
    // A point inside the shell's wall, for turning a wall face outward.
    const auto within = [&](float k, float j) {
        return (at(outer, k, j) + at(inner, k, j)) / 2.0f;
    };
    const int last = int(outer.size()) - 2;
    Faceted shell, rim;
    for (int k = k0; k < k1; ++k)
        for (int j = j0; j < j1; ++j) {
            const float fk = float(k), fj = float(j);
            const auto quad = [&](std::span<const glm::vec2> profile) {
                return std::array{at(profile, fk, fj), at(profile, fk, fj + 1),
                                  at(profile, fk + 1, fj + 1), at(profile, fk + 1, fj)};
            };
            const auto centre = [](const std::array<glm::vec3, 4>& q) {
                return (q[0] + q[1] + q[2] + q[3]) / 4.0f;
            };
            // Each surface is turned away from the other's facet: a point in the middle of
            // the wall can lie outside a facet when the wall is thinner than the facet's sag.
            const auto out = quad(outer), in = quad(inner);
            (k == last ? rim : shell).Face(out, centre(in));
            shell.Face(in, centre(out));
        }
    for (int j = j0; j < j1; ++j)
        for (auto [k, into] : {std::pair{k0, 0.5f}, std::pair{k1, -0.5f}}) {
            const float fk = float(k), fj = float(j);
            shell.Face(std::array{at(outer, fk, fj), at(outer, fk, fj + 1), at(inner, fk, fj + 1),
                                  at(inner, fk, fj)},
                       within(fk + into, fj + 0.5f));
        }
    if (j1 - j0 < sides)
        for (int k = k0; k < k1; ++k)
            for (auto [j, into] : {std::pair{j0, 0.5f}, std::pair{j1, -0.5f}}) {
                const float fk = float(k), fj = float(j);
                shell.Face(std::array{at(outer, fk, fj), at(outer, fk + 1, fj),
                                      at(inner, fk + 1, fj), at(inner, fk, fj)},
                           within(fk + 0.5f, fj + into));
            }
    Piece piece{{body, shell.geometry()}};
    if (!rim.geometry().indices.empty()) piece.push_back({band, rim.geometry()});
    return piece;
}

Piece Placed(Piece piece, glm::vec3 offset, glm::quat turn, glm::vec3 scale) {
    for (Painted& p : piece)
        p.geometry.Transform(offset, turn, scale);
    return piece;
}

void Merge(Piece& into, const Piece& more) {
    for (const Painted& m : more) {
        auto it = std::find_if(into.begin(), into.end(), [&](const Painted& p) {
            return p.material.name == m.material.name;
        });
        if (it == into.end())
            into.push_back(m);
        else
            it->geometry.Append(m.geometry);
    }
}

// ---- the helmet -------------------------------------------------------------------------

// A pot helmet with a brass rim and a little spike, over the head sphere (radius 0.4, its
// centre 0.02 below the head bone, 0.92 as deep as it is wide). It is tipped back so its rim
// clears the brows in front and comes lower behind.
std::vector<OutFile> Helmet() {
    constexpr int kSides = 10, kSectors = 5, kCapSegments = 2;
    constexpr float kOuter = 0.45f, kInner = 0.42f;
    std::vector<glm::vec2> outer, inner;
    for (float polar : {0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 76.0f}) {
        const glm::vec2 d(std::sin(glm::radians(polar)), std::cos(glm::radians(polar)));
        outer.push_back(d * kOuter);
        inner.push_back(d * kInner);
    }
    const int segments = int(outer.size()) - 1;
    const glm::vec3 centre(0, -0.02f, 0), scale(1, 1, 0.95f);
    const glm::quat tip = Euler(-18, 0, 0);
    const auto place = [&](Piece p) { return Placed(std::move(p), centre, tip, scale); };
    const Piece spike{{kBrass, FlatCone(0.05f, 0.11f, 6).Transform({0, kOuter - 0.01f, 0})}};

    Piece whole = Shell(outer, inner, {0, segments}, {0, kSides}, kSides, 0, kSteel, kBrass);
    Merge(whole, spike);
    std::vector<Piece> fragments;
    Piece cap = Shell(outer, inner, {0, kCapSegments}, {0, kSides}, kSides, 0, kSteel, kBrass);
    Merge(cap, spike);
    fragments.push_back(place(cap));
    const int per = kSides / kSectors;
    for (int s = 0; s < kSectors; ++s)
        fragments.push_back(place(Shell(outer, inner, {kCapSegments, segments},
                                        {s * per, (s + 1) * per}, kSides, 0, kSteel, kBrass)));
    return BrokenModels("Helmet", "models/armor/helmet", "fragment", place(whole), fragments);
}

// ---- the shields ------------------------------------------------------------------------

// A heater shield's outline, 0.9 wide and 1.1 tall about the grip.
const Outline kShieldOutline{{-0.45f, 0.4f}, {-0.45f, -0.2f}, {-0.25f, -0.45f},
                             {0, -0.55f},    {0.25f, -0.45f}, {0.45f, -0.2f},
                             {0.45f, 0.4f},  {0.32f, 0.55f},  {-0.32f, 0.55f}};
const glm::vec2 kShieldCentre(0, 0.02f);

Outline Shrunk(const Outline& o, float by) {
    Outline out;
    for (glm::vec2 p : o)
        out.push_back(kShieldCentre + (p - kShieldCentre) * by);
    return out;
}

// The cracks of a struck shield: six wedges from just off its middle.
std::vector<Cell> ShieldCells() {
    const std::array rays{30.0f, 95.0f, 150.0f, 215.0f, 270.0f, 330.0f};
    return FanCells({0.04f, 0.06f}, rays);
}

std::vector<OutFile> Shield(const std::string& rootName, const std::string& path, bool glass) {
    std::vector<Layer> design;
    // The rim stands proud of the face on both sides; the grip is behind, at the origin.
    const float inner = glass ? 0.74f : 0.84f;
    for (const Outline& band : RimBands(kShieldOutline, kShieldCentre, inner))
        design.push_back({kSteel, band, 0.04f, 0.13f});
    design.push_back({kSteel,
                      {{-0.035f, -0.15f}, {0.035f, -0.15f}, {0.035f, 0.15f}, {-0.035f, 0.15f}},
                      0,
                      0.06f});
    const Outline window = Shrunk(kShieldOutline, inner);
    if (glass) {
        design.push_back({kGlass, window, 0.07f, 0.095f});
    } else {
        design.push_back({kPaint, window, 0.06f, 0.11f});
        // A yellow diamond on the face, the enemy's badge.
        design.push_back(
            {kEmblem, {{0, -0.2f}, {0.17f, 0.04f}, {0, 0.28f}, {-0.17f, 0.04f}}, 0.11f, 0.118f});
    }
    std::vector<Piece> fragments;
    for (const Cell& cell : ShieldCells())
        fragments.push_back(CutDesign(design, cell));
    return BrokenModels(rootName, path, "fragment", CutDesign(design), fragments);
}

// ---- the chest plate --------------------------------------------------------------------

// A steel plate over the belly, hung from a leather belt round the chest; `width` is the
// blob's (1 or 1.2). The plate bends with the spine between the "Spine" and "Chest" bones.
OutFile ChestPlate(float width, const std::string& file) {
    Glb g;
    const int root = g.AddNode("ChestPlate", -1, glm::vec3(0));
    const int pelvis = g.AddNode("Pelvis", root, {0, 0.42f, 0});
    const int spine = g.AddNode("Spine", pelvis, {0, 0.18f, 0});
    const int chest = g.AddNode("Chest", spine, {0, 0.18f, 0});
    enum { kSpine = 1, kChest = 2 };  // skin indices; 0 is the pelvis
    const auto profile = [](std::initializer_list<float> heights, float off) {
        std::vector<glm::vec2> out;
        for (float y : heights)
            out.emplace_back(BlobBodyRadius(y) + off, y);
        return out;
    };
    constexpr float kDepth = 0.92f;  // the blob's front-to-back squash
    const glm::vec3 scale(width, 1, width * kDepth);
    // The plate: a third of the way round the front (+Z), from the hips to under the arms.
    const auto plateOut = profile({0.44f, 0.58f, 0.7f, 0.8f}, 0.035f);
    const auto plateIn = profile({0.44f, 0.58f, 0.7f, 0.8f}, 0.01f);
    Piece plate =
        Shell(plateOut, plateIn, {0, 3}, {0, 5}, 16, 90 - 5 * 360.0f / 16 / 2, kSteel, kBrass);
    const auto beltOut = profile({0.7f, 0.76f}, 0.045f), beltIn = profile({0.7f, 0.76f}, 0.01f);
    const Piece belt = Shell(beltOut, beltIn, {0, 1}, {0, 12}, 12, 0, kLeather, kLeather);
    Parts parts;
    std::vector<std::string> order;
    const auto add = [&](const Piece& piece, auto bind) {
        for (Painted p : piece) {
            auto it = std::find(order.begin(), order.end(), p.material.name);
            if (it == order.end()) {
                g.AddMaterial(p.material);
                order.push_back(p.material.name);
                it = order.end() - 1;
            }
            p.geometry.Transform({}, glm::quat(1, 0, 0, 0), scale);
            p.geometry.Bind(bind);
            parts.Add(int(it - order.begin()), p.geometry);
        }
    };
    add(plate, [](glm::vec3 p) {
        const float t = glm::clamp((p.y - 0.6f) / 0.18f, 0.0f, 1.0f);
        return std::vector<Influence>{{kSpine, 1 - t}, {kChest, t}};
    });
    add(belt, [](glm::vec3) { return std::vector<Influence>{{kChest, 1}}; });
    const int skin = g.AddSkin("ChestPlate", {pelvis, spine, chest}, pelvis);
    g.AddSkinnedMeshNode("Plate", g.AddMesh(parts.Done("Chest Plate")), skin);
    return {file, g.Write()};
}

}  // namespace

std::vector<OutFile> ArmorModels() {
    std::vector<OutFile> all;
    for (auto files : {Helmet(), Shield("Shield", "models/armor/shield", false),
                       Shield("GlassShield", "models/armor/shield_glass", true)})
        for (OutFile& f : files)
            all.push_back(std::move(f));
    all.push_back(ChestPlate(1, "models/armor/chest_plate.glb"));
    all.push_back(ChestPlate(1.2f, "models/armor/chest_plate_big.glb"));
    return all;
}

}  // namespace chargen
