// The props a blast or the beam breaks: the explosive barrel, the cannon's charge, the glass
// pane and its pieces, and the training dummy. Units are metres, +Y up; each file's origin:
//
//   props/barrel             bottom centre; "Fuse" on the lid, where the blast starts
//   props/charge             the ball's centre (radius 0.3); the cap and fuse rise along +Y
//   props/glass_pane         bottom centre; 2.4 wide along X, 2.0 tall, 0.06 thick, its face
//                            towards -Z; "Piece<i>" where glass_pane_piece_<i> lies
//   props/glass_pane_piece_<i>  the centre of the piece's box
//   props/dummy              bottom centre of the post; a skinned figure on the bones "Base"
//                            (the post's top, where it is held), "Body", "Head", "ArmL",
//                            "ArmR", its target towards -Z
//
// The barrel and the charge are one mesh each; the glass is one see-through material, drawn
// blended, whose colour the game fades in.

#include <cmath>
#include <tuple>

#include "Characters.h"
#include "Flat.h"
#include "Parts.h"
#include "Pieces.h"

namespace chargen {
namespace {

const MaterialDef kBarrelRed{"Barrel Red", Hex(0xD7262B), 0.45f};
const MaterialDef kLidRed{"Lid", Hex(0x9E1A1F), 0.5f};
const MaterialDef kHoop{"Hoop", Hex(0x3A3D45), 0.4f};
const MaterialDef kYellow{"Hazard Yellow", Hex(0xFFC21C), 0.55f};
const MaterialDef kBlack{"Hazard Black", Hex(0x27272C), 0.6f};
const MaterialDef kBomb{"Bomb", Hex(0x24252B), 0.3f};
const MaterialDef kBrass{"Brass", Hex(0xD8A440), 0.35f};
const MaterialDef kFuse{"Fuse", Hex(0xCDB58A), 0.8f};
const MaterialDef kSpark{"Spark", Hex(0xFFB347), 0.2f, Hex(0xFF8A1F), true};
const MaterialDef kGlass{"Glass", Hex(0xBFE8FF), 0.05f, glm::vec3(0), false, 0.35f};
const MaterialDef kCanvas{"Canvas", Hex(0xD9B57A), 0.85f};
const MaterialDef kPost{"Post", Hex(0x6B4A2E), 0.75f};
const MaterialDef kSteel{"Steel", Hex(0x8E99A6), 0.3f};
const MaterialDef kTargetRed{"Target Red", Hex(0xE8362F), 0.5f};
const MaterialDef kTargetWhite{"Target White", Hex(0xF2F2EE), 0.5f};

// A flat polygon a hair proud of a face whose outward normal is `out`.
Geometry Decal(std::span<const glm::vec3> corners, glm::vec3 out) {
    glm::vec3 centre(0);
    std::vector<glm::vec3> lifted;
    for (glm::vec3 c : corners) {
        centre += c / float(corners.size());
        lifted.push_back(c + out * 0.006f);
    }
    Faceted f;
    f.Face(lifted, centre - out);
    return f.geometry();
}

// ---- the barrel -------------------------------------------------------------------------

constexpr int kBarrelSides = 12;
constexpr float kBarrelR = 0.45f, kBarrelBody = 0.44f, kBarrelTop = 1.15f;
// The sides start half a side off +X, so one side's middle looks straight down -Z.
constexpr float kBarrelPhase = 90 - 180.0f / kBarrelSides;

OutFile Barrel() {
    PropModel p("Barrel");
    const std::array body{glm::vec2(0.4f, 0),
                          glm::vec2(0.43f, 0.04f),
                          glm::vec2(kBarrelBody, 0.12f),
                          glm::vec2(kBarrelBody, 1.03f),
                          glm::vec2(0.43f, 1.11f),
                          glm::vec2(0.4f, kBarrelTop)};
    p.Add(kBarrelRed, FlatLathe(body, kBarrelSides, kBarrelPhase));
    // The lid sits just inside the top rim; the bung marks where the fuse goes in.
    p.Add(kLidRed,
          FlatCylinder(0.36f, kBarrelTop - 0.03f, kBarrelTop + 0.005f, kBarrelSides, kBarrelPhase));
    p.Add(kHoop,
          FlatCylinder(0.07f, kBarrelTop, kBarrelTop + 0.05f, 6).Transform({0.17f, 0, 0.1f}));
    // Two iron hoops.
    for (float y : {0.2f, 0.95f})
        p.Add(kHoop,
              FlatCylinder(kBarrelR + 0.005f, y - 0.035f, y + 0.035f, kBarrelSides, kBarrelPhase));
    // The hazard band: its sides yellow and black by turns.
    for (int j = 0; j < kBarrelSides; ++j) {
        const auto corner = [&](int k, float y) {
            const float a = glm::radians(kBarrelPhase + 360.0f * float(j + k) / kBarrelSides);
            return glm::vec3(kBarrelBody * std::cos(a), y, kBarrelBody * std::sin(a));
        };
        const float mid = glm::radians(kBarrelPhase + 360.0f * (float(j) + 0.5f) / kBarrelSides);
        const glm::vec3 out(std::cos(mid), 0, std::sin(mid));
        const std::array quad{corner(0, 0.5f), corner(1, 0.5f), corner(1, 0.66f), corner(0, 0.66f)};
        p.Add(j % 2 ? kBlack : kYellow, Decal(quad, out));
    }
    // The warning mark front and back: a yellow triangle, a black exclamation mark on it.
    for (float side : {-1.0f, 1.0f}) {
        const float face = kBarrelBody * std::cos(glm::radians(180.0f / kBarrelSides));
        const glm::vec3 out(0, 0, side);
        const auto at = [&](float x, float y, float lift) {
            return glm::vec3(x, y, side * (face + lift));
        };
        p.Add(kYellow,
              Decal(std::array{at(-0.1f, 0.7f, 0), at(0.1f, 0.7f, 0), at(0, 0.9f, 0)}, out));
        p.Add(kBlack, Decal(std::array{at(-0.015f, 0.77f, 0.004f), at(0.015f, 0.77f, 0.004f),
                                       at(0.02f, 0.86f, 0.004f), at(-0.02f, 0.86f, 0.004f)},
                            out));
        p.Add(kBlack, Decal(std::array{at(-0.015f, 0.72f, 0.004f), at(0.015f, 0.72f, 0.004f),
                                       at(0.015f, 0.75f, 0.004f), at(-0.015f, 0.75f, 0.004f)},
                            out));
    }
    p.Marker("Fuse", {0.17f, kBarrelTop + 0.05f, 0.1f});
    return p.Done("models/props/barrel.glb");
}

// ---- the charge -------------------------------------------------------------------------

constexpr float kChargeR = 0.3f;

OutFile Charge() {
    PropModel p("Charge");
    p.Add(kBomb, FlatBall(kChargeR, 6, 10));
    p.Add(kBrass, FlatCylinder(0.1f, kChargeR - 0.04f, kChargeR + 0.06f, 8));
    p.Add(kBrass, FlatCylinder(0.115f, kChargeR + 0.03f, kChargeR + 0.06f, 8));
    // The fuse: two bent lengths of cord out of the cap, a spark at the end.
    const glm::vec3 a(0, kChargeR + 0.06f, 0), b(0.04f, kChargeR + 0.16f, 0),
        c(0.11f, kChargeR + 0.21f, 0);
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}}) {
        const glm::vec3 d = to - from;
        const glm::quat turn = glm::rotation(glm::vec3(0, 1, 0), glm::normalize(d));
        p.Add(kFuse, FlatCylinder(0.018f, 0, glm::length(d) + 0.01f, 5).Transform(from, turn));
    }
    p.Add(kSpark, FlatBall(0.04f, 3, 6).Transform(c));
    p.Marker("Spark", c);
    return p.Done("models/props/charge.glb");
}

// ---- the glass pane ---------------------------------------------------------------------

constexpr float kPaneWidth = 2.4f, kPaneHeight = 2.0f, kPaneThickness = 0.06f;

std::vector<OutFile> GlassPane() {
    const float w = kPaneWidth / 2, t = kPaneThickness / 2;
    const std::array design{
        Layer{kGlass, {{-w, 0}, {w, 0}, {w, kPaneHeight}, {-w, kPaneHeight}}, -t, t}};
    // Cracks from a point of impact a little off the middle: five wedges, each split into a
    // splinter near the impact and a shard out to the edge.
    const std::array rays{15.0f, 85.0f, 160.0f, 225.0f, 290.0f};
    std::vector<Piece> pieces;
    for (const Cell& cell : FanCells({0.25f, 1.05f}, rays, 0.5f))
        pieces.push_back(CutDesign(design, cell));
    return BrokenModels("GlassPane", "models/props/glass_pane", "piece", CutDesign(design), pieces);
}

// ---- the dummy --------------------------------------------------------------------------

constexpr float kSack = 0.27f;  // the sack's radius round its middle

OutFile Dummy() {
    Glb g;
    const int root = g.AddNode("Dummy", -1, glm::vec3(0));
    // The post and its foot do not move: a plain mesh under the root.
    Parts still;
    const int postMaterial = g.AddMaterial(kPost);
    const int steel = g.AddMaterial(kSteel);
    still.Add(postMaterial, FlatCylinder(0.32f, 0, 0.08f, 8, 22.5f));
    still.Add(steel, FlatCylinder(0.05f, 0.08f, 0.62f, 6));
    still.Node(g, "Post", root);

    // The figure's bones, each at its own pivot.
    const glm::vec3 baseAt(0, 0.55f, 0), bodyAt(0, 0.78f, 0), headAt(0, 1.5f, 0),
        armLAt(-0.24f, 1.28f, 0), armRAt(0.24f, 1.28f, 0);
    const int base = g.AddNode("Base", root, baseAt);
    const int body = g.AddNode("Body", base, bodyAt - baseAt);
    const int head = g.AddNode("Head", body, headAt - bodyAt);
    const int armL = g.AddNode("ArmL", body, armLAt - bodyAt);
    const int armR = g.AddNode("ArmR", body, armRAt - bodyAt);
    const std::vector<int> joints{base, body, head, armL, armR};
    enum { kBase, kBody, kHead, kArmL, kArmR };

    const int canvas = g.AddMaterial(kCanvas);
    const int red = g.AddMaterial(kTargetRed);
    const int white = g.AddMaterial(kTargetWhite);
    Parts skinned;
    const auto add = [&](int material, Geometry geometry, int bone) {
        skinned.Add(material, Rigid(std::move(geometry), bone));
    };
    // The spring: three steel coils the body rocks on, bending from the base up.
    for (int k = 0; k < 3; ++k) {
        const float y = 0.58f + 0.07f * float(k);
        add(steel, FlatCylinder(0.1f, y, y + 0.035f, 8, 22.5f), k < 2 ? kBase : kBody);
    }
    add(steel, FlatCylinder(0.04f, 0.55f, 0.8f, 6), kBase);
    // The body: a stuffed sack, broad at the shoulders, on a bolt plate.
    const std::array sack{glm::vec2(0.16f, 0.78f), glm::vec2(0.24f, 0.86f),
                          glm::vec2(kSack, 0.95f), glm::vec2(kSack, 1.25f),
                          glm::vec2(0.18f, 1.4f),  glm::vec2(0.08f, 1.43f)};
    // Eight sides, one of them square to -Z and one to +Z for the targets.
    add(canvas, FlatLathe(sack, 8, 22.5f), kBody);
    add(steel, FlatCylinder(0.17f, 0.76f, 0.8f, 8, 22.5f), kBody);
    // A target on the front and the back: rings flat on the sack's middle.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 out(0, 0, side);
        const float face = kSack * std::cos(glm::radians(22.5f));
        float lift = 0;
        for (auto [radius, material] :
             {std::pair{0.1f, red}, std::pair{0.066f, white}, std::pair{0.032f, red}}) {
            std::vector<glm::vec3> ring;
            for (int k = 0; k < 10; ++k) {
                const float a = glm::radians(36.0f * float(k));
                ring.push_back(
                    {radius * std::cos(a), 1.1f + radius * std::sin(a), side * (face + lift)});
            }
            lift += 0.004f;
            add(material, Decal(ring, out), kBody);
        }
    }
    add(canvas, FlatBall(0.17f, 4, 8).Transform(headAt + glm::vec3(0, 0.15f, 0)), kHead);
    add(canvas, FlatCylinder(0.06f, 1.4f, 1.52f, 6), kHead);
    for (auto [at, bone, side] :
         {std::tuple{armLAt, int(kArmL), -1.0f}, std::tuple{armRAt, int(kArmR), 1.0f}}) {
        // Padded arms held out to the sides, a little down.
        const glm::quat out = Euler(0, 0, side > 0 ? -105.0f : 105.0f);
        add(canvas, FlatCylinder(0.075f, 0, 0.38f, 6).Transform(at, out), bone);
        add(red, FlatBall(0.09f, 3, 6).Transform(at + out * glm::vec3(0, 0.42f, 0)), bone);
    }
    const int skin = g.AddSkin("Dummy", joints, base);
    g.AddSkinnedMeshNode("Figure", g.AddMesh(skinned.Done("Dummy Body")), skin);
    return {"models/props/dummy.glb", g.Write()};
}

}  // namespace

std::vector<OutFile> PropModels() {
    std::vector<OutFile> all{Barrel(), Charge()};
    for (OutFile& f : GlassPane())
        all.push_back(std::move(f));
    all.push_back(Dummy());
    return all;
}

}  // namespace chargen
