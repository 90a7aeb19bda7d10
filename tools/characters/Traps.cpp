// The traps and their buttons, one rigid model a moving part, so a trap's prefab moves each
// part by its own object. Units are metres, +Y up, +Z the trap's forward. Each model's origin
// is the pivot its part turns, slides or scales about:
//
//   button_pedestal  bottom centre; "ButtonMount" on the sloped head, "LeverMount" on its side
//   button           centre of its back; axis along Z, the face towards -Z
//   button_lever     the pivot; the arm along +Y
//   knife_slot       bottom centre; "Axle" where the blade's centre lies
//   knife_blade      its centre; the axle along X, the two ends along +Z and -Z
//   axe_post, hammer_post   bottom centre; "Hinge" where the handle's pivot sits
//   axe_blade, hammer_head  the hinge; the handle along +Y
//   press_frame      bottom centre of its front face (which faces +Z); "RamMount"
//   press_plate      the ram's root; 10 long along +Z, so a Z scale s reaches 10 s
//   spike_base, spike       bottom centre
//   cannon_base      bottom centre; "Trunnion" where the barrel turns
//   cannon_barrel    the trunnions; the barrel along +Z, "Muzzle" at its mouth
//   cannon_ball      its centre
//   fan_body         centre of the hub; it blows along -Z
//   fan_propeller    centre of the hub; the blades in the XY plane
//
// Every model is one mesh of flat faces, a sub-mesh a colour, in the order a model first uses
// its colours. The button's face is its first sub-mesh, so the button's material swap (which
// replaces the first material) lights the face and leaves the rim white.

#include <cmath>
#include <map>

#include "Characters.h"
#include "Flat.h"
#include "Parts.h"

namespace chargen {
namespace {

enum class Tone { Red, White, Steel, Edge, Iron, Wood, Brass, Yellow, Black, Hole };

// The props' colours: blued steel, dark iron, warm wood and yellow-black hazard paint, each
// added to a model when the model first uses it.
class Paint {
public:
    explicit Paint(Glb& glb) : glb_(glb) {}
    int operator()(Tone tone) {
        if (auto it = added_.find(tone); it != added_.end()) return it->second;
        return added_[tone] = glb_.AddMaterial(Def(tone));
    }

private:
    static MaterialDef Def(Tone tone) {
        switch (tone) {
            case Tone::Red:
                return {"Button", Hex(0xE8362F), 0.4f};
            case Tone::White:
                return {"Rim", Hex(0xF2F2EE), 0.5f};
            case Tone::Steel:
                return {"Steel", Hex(0x8E99A6), 0.3f};
            case Tone::Edge:
                return {"Edge", Hex(0xE3EAF1), 0.15f};
            case Tone::Iron:
                return {"Iron", Hex(0x40454F), 0.6f};
            case Tone::Wood:
                return {"Wood", Hex(0xB8773F), 0.75f};
            case Tone::Brass:
                return {"Brass", Hex(0xD8A440), 0.35f};
            case Tone::Yellow:
                return {"Hazard Yellow", Hex(0xFFC21C), 0.55f};
            case Tone::Black:
                return {"Hazard Black", Hex(0x27272C), 0.6f};
            case Tone::Hole:
                return {"Hole", Hex(0x0C0D10), 0.9f};
        }
        return {};
    }
    Glb& glb_;
    std::map<Tone, int> added_;
};

// A model of one mesh under a root node, with its colours and named marker nodes.
struct Prop {
    Glb glb;
    Paint paint{glb};
    Parts parts;
    int root;
    std::string name;

    explicit Prop(std::string rootName)
        : root(glb.AddNode(rootName, -1, glm::vec3(0))), name(std::move(rootName)) {}
    void Add(Tone tone, const Geometry& g) { parts.Add(paint(tone), g); }
    void Add(const Slab& s, Tone faces, Tone edge) {
        Add(faces, s.faces);
        Add(edge, s.edge);
    }
    void Marker(const std::string& marker, glm::vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0)) {
        glb.AddNode(marker, root, at, turn);
    }
    OutFile Done(const std::string& file) {
        parts.Node(glb, name + " Mesh", root);
        return {"models/traps/" + file, glb.Write()};
    }
};

// Lathes, cylinders and cones are made about +Y; these turn them onto the other axes.
const glm::quat kYToX = Euler(0, 0, -90);
const glm::quat kYToZ = Euler(90, 0, 0);
const glm::quat kYToMinusZ = Euler(-90, 0, 0);

// Hazard paint: yellow stripes `stripe` wide at 45 degrees across a band of a black face. The
// band starts at `start`, runs `length` along `along` and `width` along `across`; `out` is the
// face's outward normal. The stripes lie a hair proud of the face so they never fight it for
// depth.
void HazardStripes(Prop& prop, glm::vec3 start, glm::vec3 along, float length, glm::vec3 across,
                   float width, glm::vec3 out, float stripe) {
    const glm::vec3 lift = out * 0.006f;
    for (float u = -width; u < length; u += 2 * stripe) {
        const auto at = [&](float alongBy, float acrossBy) {
            return start + lift + along * std::clamp(alongBy, 0.0f, length) + across * acrossBy;
        };
        const std::array quad{at(u, 0), at(u + stripe, 0), at(u + width + stripe, width),
                              at(u + width, width)};
        Faceted f;
        f.Face(quad, (quad[0] + quad[2]) / 2.0f - out);
        prop.Add(Tone::Yellow, f.geometry());
    }
}

// A flat polygon decal on a face: a hole, a bore, a slot floor.
Geometry Decal(std::span<const glm::vec3> corners, glm::vec3 out) {
    glm::vec3 centre(0);
    for (glm::vec3 c : corners)
        centre += c / float(corners.size());
    std::vector<glm::vec3> lifted;
    for (glm::vec3 c : corners)
        lifted.push_back(c + out * 0.006f);
    Faceted f;
    f.Face(lifted, centre - out);
    return f.geometry();
}

// ---- the button -------------------------------------------------------------------------

// The head plate leans back 30 degrees, so the button faces the fighter coming from -Z and
// shows its face to the camera above it too.
constexpr float kHeadLean = 30;
const glm::vec3 kButtonMount(0, 1.02f, -0.04f);

OutFile ButtonPedestal() {
    Prop p("ButtonPedestal");
    p.Add(Tone::Iron, FlatBox({-0.2f, 0, -0.2f}, {0.2f, 0.06f, 0.2f}));
    p.Add(Tone::Iron, FlatCylinder(0.085f, 0.06f, 0.82f, 8, 22.5f));
    // A yellow-black collar low on the post marks it as a machine to keep clear of.
    p.Add(Tone::Yellow, FlatCylinder(0.11f, 0.12f, 0.34f, 8, 22.5f));
    p.Add(Tone::Black, FlatCylinder(0.115f, 0.17f, 0.22f, 8, 22.5f));
    p.Add(Tone::Black, FlatCylinder(0.115f, 0.27f, 0.32f, 8, 22.5f));
    // The neck, its top cut to the plate's underside, then the plate with its top face at
    // the mount.
    const glm::quat lean = Euler(-kHeadLean, 0, 0);
    const glm::vec3 under = kButtonMount + lean * glm::vec3(0, -0.04f, 0),
                    up = lean * glm::vec3(0, 1, 0);
    const auto underPlate = [&](float x, float z) {
        return glm::vec3(x, under.y - up.z / up.y * (z - under.z), z);
    };
    p.Add(Tone::Iron, FlatCell({glm::vec3(-0.1f, 0.8f, -0.09f), glm::vec3(0.1f, 0.8f, -0.09f),
                                glm::vec3(0.1f, 0.8f, 0.09f), glm::vec3(-0.1f, 0.8f, 0.09f),
                                underPlate(-0.1f, -0.09f), underPlate(0.1f, -0.09f),
                                underPlate(0.1f, 0.09f), underPlate(-0.1f, 0.09f)}));
    p.Add(Tone::Steel,
          FlatBox({-0.2f, -0.04f, -0.17f}, {0.2f, 0, 0.17f}).Transform(kButtonMount, lean));
    // The lever's boss, set back so the raised lever clears the button's rim.
    p.Add(Tone::Iron, FlatBox({0.06f, 0.2f, 0.05f}, {0.2f, 0.3f, 0.15f}));
    // The button's back faces -Z turned by the lean: its face looks up and towards -Z.
    p.Marker("ButtonMount", kButtonMount, Euler(kHeadLean, 0, 0));
    p.Marker("LeverMount", {0.24f, 0.25f, 0.1f});
    return p.Done("button_pedestal.glb");
}

OutFile Button() {
    Prop p("Button");
    // Built about +Y from its back (y = 0) to its face (y = 0.12), then turned face to -Z.
    const std::array face{glm::vec2(0.25f, 0.04f), glm::vec2(0.25f, 0.09f),
                          glm::vec2(0.225f, 0.11f), glm::vec2(0.17f, 0.12f)};
    p.Add(Tone::Red, FlatLathe(face, 14).Transform({}, kYToMinusZ));
    const std::array rim{glm::vec2(0.32f, 0), glm::vec2(0.32f, 0.035f), glm::vec2(0.27f, 0.055f)};
    p.Add(Tone::White, FlatLathe(rim, 14).Transform({}, kYToMinusZ));
    // A white arrowhead on the face shows the button spin about its axis.
    const auto mark = [](float x, float y, float z) { return glm::vec3(x, y, z); };
    p.Add(Tone::White, FlatCell({mark(0, 0.13f, -0.1f), mark(0.11f, -0.07f, -0.1f),
                                 mark(-0.11f, -0.07f, -0.1f), mark(-0.11f, -0.07f, -0.1f),
                                 mark(0, 0.13f, -0.124f), mark(0.11f, -0.07f, -0.124f),
                                 mark(-0.11f, -0.07f, -0.124f), mark(-0.11f, -0.07f, -0.124f)}));
    return p.Done("button.glb");
}

OutFile ButtonLever() {
    Prop p("ButtonLever");
    p.Add(Tone::Iron, FlatCylinder(0.05f, -0.04f, 0.04f, 8).Transform({}, kYToX));
    p.Add(Tone::Steel, FlatBox({-0.022f, 0, -0.022f}, {0.022f, 0.56f, 0.022f}));
    p.Add(Tone::Red, FlatBall(0.075f, 4, 8).Transform({0, 0.575f, 0}));
    return p.Done("button_lever.glb");
}

// ---- the knife --------------------------------------------------------------------------

constexpr float kKnifeAxle = 0.08f;  // the blade's centre above the slot's floor

OutFile KnifeSlot() {
    Prop p("KnifeSlot");
    p.Add(Tone::Hole, FlatBox({-1.5f, 0, -1.7f}, {1.5f, 0.03f, 1.7f}));
    // The rails round the slot, hazard-striped on top.
    const glm::vec3 up(0, 1, 0);
    for (float side : {-1.0f, 1.0f}) {
        p.Add(Tone::Black,
              FlatBox({side > 0 ? 1.5f : -1.6f, 0, -1.8f}, {side > 0 ? 1.6f : -1.5f, 0.12f, 1.8f}));
        HazardStripes(p, {side > 0 ? 1.5f : -1.6f, 0.12f, -1.8f}, {0, 0, 1}, 3.6f, {1, 0, 0}, 0.1f,
                      up, 0.1f);
        p.Add(Tone::Black,
              FlatBox({-1.5f, 0, side > 0 ? 1.7f : -1.8f}, {1.5f, 0.12f, side > 0 ? 1.8f : -1.7f}));
        HazardStripes(p, {-1.5f, 0.12f, side > 0 ? 1.7f : -1.8f}, {1, 0, 0}, 3.0f, {0, 0, 1}, 0.1f,
                      up, 0.1f);
        // The bearings the blade's axle turns in.
        p.Add(Tone::Iron, FlatBox({side > 0 ? 1.44f : -1.5f, 0.03f, -0.13f},
                                  {side > 0 ? 1.5f : -1.44f, 0.12f, 0.13f}));
    }
    p.Marker("Axle", {0, kKnifeAxle, 0});
    return p.Done("knife_slot.glb");
}

OutFile KnifeBlade() {
    Prop p("KnifeBlade");
    p.Add(Tone::Iron, FlatCylinder(0.05f, -1.5f, 1.5f, 8, 22.5f).Transform({}, kYToX));
    p.Add(Tone::Iron, FlatBox({-0.32f, -0.05f, -0.16f}, {0.32f, 0.05f, 0.16f}));
    // Two broad cleaver ends, each whetted round its rim.
    for (float end : {-1.0f, 1.0f}) {
        std::vector<glm::vec2> outline{{-1.4f, 0.1f}, {1.4f, 0.1f},  {1.4f, 1.25f}, {1.0f, 1.5f},
                                       {0.4f, 1.6f},  {-0.4f, 1.6f}, {-1.0f, 1.5f}, {-1.4f, 1.25f}};
        for (glm::vec2& v : outline)
            v.y *= end;
        p.Add(FlatSlab(outline, 0.1f, 0.14f), Tone::Steel, Tone::Edge);
    }
    return p.Done("knife_blade.glb");
}

// ---- the axe and the hammer -------------------------------------------------------------

constexpr float kHinge = 0.55f;  // the handle's pivot above the post's foot

// A squat post with two cheeks and a pin the handle hangs on; `half` is half its width.
OutFile Post(const std::string& rootName, float half, const std::string& file) {
    Prop p(rootName);
    p.Add(Tone::Iron, FlatBox({-half, 0, -half}, {half, 0.08f, half}));
    const float column = half * 0.64f;
    p.Add(Tone::Black, FlatBox({-column, 0.08f, -column}, {column, 0.3f, column}));
    // Hazard stripes on the column's four faces.
    for (int face = 0; face < 4; ++face) {
        const glm::quat turn = Euler(0, 90.0f * float(face), 0);
        const glm::vec3 out = turn * glm::vec3(0, 0, -1), along = turn * glm::vec3(1, 0, 0);
        HazardStripes(p, out * column - along * column + glm::vec3(0, 0.1f, 0), along, 2 * column,
                      {0, 1, 0}, 0.18f, out, 0.06f);
    }
    const float gap = 0.09f, cheek = half * 0.34f;
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * gap, x1 = side * (gap + cheek);
        p.Add(Tone::Iron,
              FlatBox({std::min(x0, x1), 0.3f, -0.13f}, {std::max(x0, x1), 0.6f, 0.13f}));
    }
    p.Add(Tone::Steel, FlatCylinder(0.04f, -(gap + cheek + 0.03f), gap + cheek + 0.03f, 8, 22.5f)
                           .Transform({0, kHinge, 0}, kYToX));
    p.Marker("Hinge", {0, kHinge, 0});
    return p.Done(file);
}

// The handle both swinging traps share: an iron eye round the hinge's pin, a wooden shaft up
// to `top`, iron bands at its ends.
void Handle(Prop& p, float radius, float top) {
    p.Add(Tone::Iron, FlatCylinder(0.1f, -0.075f, 0.075f, 8, 22.5f).Transform({}, kYToX));
    p.Add(Tone::Wood, FlatCylinder(radius, 0.05f, top, 6));
    p.Add(Tone::Iron, FlatCylinder(radius + 0.018f, 0.1f, 0.26f, 6));
}

OutFile AxeBlade() {
    Prop p("AxeBlade");
    Handle(p, 0.065f, 3.9f);
    p.Add(Tone::Iron, FlatBox({-0.085f, 2.9f, -0.12f}, {0.085f, 3.8f, 0.12f}));
    p.Add(Tone::Iron, FlatCone(0.085f, 0.2f, 6).Transform({0, 3.8f, 0}));
    // Two fan-shaped wings, one each way along Z so the axe cuts whichever way it swings,
    // spanning 1.2 up the handle. Made in the XZ plane, then stood up into the handle's plane.
    for (float end : {-1.0f, 1.0f}) {
        std::vector<glm::vec2> outline{{3.15f, 0.08f}, {3.65f, 0.08f}, {4.0f, 0.68f}, {3.8f, 0.88f},
                                       {3.4f, 0.96f},  {3.0f, 0.88f},  {2.8f, 0.68f}};
        for (glm::vec2& v : outline)
            v.y *= end;
        Slab wing = FlatSlab(outline, 0.1f, 0.12f);
        wing.faces.Transform({}, Euler(0, 0, 90));
        wing.edge.Transform({}, Euler(0, 0, 90));
        p.Add(wing, Tone::Steel, Tone::Edge);
    }
    return p.Done("axe_blade.glb");
}

OutFile HammerHead() {
    Prop p("HammerHead");
    Handle(p, 0.08f, 3.25f);
    // The head: 0.8 across, 0.8 high and 1.0 long along Z, striking with either end.
    p.Add(Tone::Iron, FlatBox({-0.4f, 3.2f, -0.42f}, {0.4f, 4.0f, 0.42f}));
    for (float end : {-1.0f, 1.0f})
        p.Add(Tone::Steel, FlatBox({-0.33f, 3.27f, std::min(end * 0.42f, end * 0.5f)},
                                   {0.33f, 3.93f, std::max(end * 0.42f, end * 0.5f)}));
    // A hazard band round the sides the fighter sees as it swings across the path.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 out(side, 0, 0);
        p.Add(Tone::Black, Decal(std::array{glm::vec3(side * 0.4f, 3.45f, -0.42f),
                                            glm::vec3(side * 0.4f, 3.45f, 0.42f),
                                            glm::vec3(side * 0.4f, 3.75f, 0.42f),
                                            glm::vec3(side * 0.4f, 3.75f, -0.42f)},
                                 out));
        HazardStripes(p, {side * 0.4f + side * 0.006f, 3.45f, -0.42f}, {0, 0, 1}, 0.84f, {0, 1, 0},
                      0.3f, out, 0.1f);
    }
    return p.Done("hammer_head.glb");
}

// ---- the press --------------------------------------------------------------------------

const glm::vec3 kRamMount(0, 1.1f, 0);

OutFile PressFrame() {
    Prop p("PressFrame");
    p.Add(Tone::Iron, FlatBox({-1.3f, 0, -0.8f}, {1.3f, 2.2f, -0.06f}));
    // A striped frame round the opening the ram comes out of.
    const glm::vec3 front(0, 0, 1);
    const float border = 0.15f;
    p.Add(Tone::Black, FlatBox({-1.3f, 0, -0.06f}, {1.3f, border, 0}));
    p.Add(Tone::Black, FlatBox({-1.3f, 2.2f - border, -0.06f}, {1.3f, 2.2f, 0}));
    p.Add(Tone::Black, FlatBox({-1.3f, border, -0.06f}, {-1.3f + border, 2.2f - border, 0}));
    p.Add(Tone::Black, FlatBox({1.3f - border, border, -0.06f}, {1.3f, 2.2f - border, 0}));
    HazardStripes(p, {-1.3f, 0, 0}, {1, 0, 0}, 2.6f, {0, 1, 0}, border, front, 0.15f);
    HazardStripes(p, {-1.3f, 2.2f - border, 0}, {1, 0, 0}, 2.6f, {0, 1, 0}, border, front, 0.15f);
    HazardStripes(p, {-1.3f, border, 0}, {0, 1, 0}, 2.2f - 2 * border, {1, 0, 0}, border, front,
                  0.15f);
    HazardStripes(p, {1.3f - border, border, 0}, {0, 1, 0}, 2.2f - 2 * border, {1, 0, 0}, border,
                  front, 0.15f);
    p.Add(Tone::Hole, Decal(std::array{glm::vec3(-1.3f + border, border, -0.06f),
                                       glm::vec3(1.3f - border, border, -0.06f),
                                       glm::vec3(1.3f - border, 2.2f - border, -0.06f),
                                       glm::vec3(-1.3f + border, 2.2f - border, -0.06f)},
                            front));
    p.Marker("RamMount", kRamMount);
    return p.Done("press_frame.glb");
}

OutFile PressPlate() {
    Prop p("PressPlate");
    // Everything along Z is scaled by the press, so the ram carries no detail on its Z faces.
    for (float x : {-0.6f, 0.6f})
        for (float y : {-0.5f, 0.5f})
            p.Add(Tone::Steel, FlatBox({x - 0.08f, y - 0.08f, 0}, {x + 0.08f, y + 0.08f, 9.2f}));
    p.Add(Tone::Iron, FlatBox({-1.2f, -1.0f, 9.2f}, {1.2f, 1.0f, 9.8f}));
    p.Add(Tone::Steel, FlatBox({-1.2f, -1.0f, 9.8f}, {1.2f, 1.0f, 10.0f}));
    return p.Done("press_plate.glb");
}

// ---- the spikes -------------------------------------------------------------------------

// The bed's 16 spikes stand on a 4 x 4 grid, 0.6 apart; the base's holes match them.
constexpr float kSpikePitch = 0.6f;

OutFile SpikeBase() {
    Prop p("SpikeBase");
    const float half = 1.3f, border = 0.15f, top = 0.08f;
    p.Add(Tone::Iron,
          FlatBox({-half + border, 0, -half + border}, {half - border, top, half - border}));
    const glm::vec3 up(0, 1, 0);
    for (int side = 0; side < 4; ++side) {
        const glm::quat turn = Euler(0, 90.0f * float(side), 0);
        const glm::vec3 a = turn * glm::vec3(-half, 0, -half),
                        b = turn * glm::vec3(half, top, -half + border);
        p.Add(Tone::Black, FlatBox(glm::min(a, b), glm::max(a, b)));
        HazardStripes(p, turn * glm::vec3(-half, top, -half), turn * glm::vec3(1, 0, 0), 2 * half,
                      turn * glm::vec3(0, 0, 1), border, up, 0.12f);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const glm::vec3 centre((float(i) - 1.5f) * kSpikePitch, top,
                                   (float(j) - 1.5f) * kSpikePitch);
            std::vector<glm::vec3> hole;
            for (int k = 0; k < 8; ++k) {
                const float a = glm::radians(22.5f + 45.0f * float(k));
                hole.push_back(centre + 0.16f * glm::vec3(std::cos(a), 0, std::sin(a)));
            }
            p.Add(Tone::Hole, Decal(hole, up));
        }
    return p.Done("spike_base.glb");
}

OutFile Spike() {
    Prop p("Spike");
    p.Add(Tone::Iron, FlatBox({-1.2f, 0, -1.2f}, {1.2f, 0.1f, 1.2f}));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const glm::vec3 at((float(i) - 1.5f) * kSpikePitch, 0, (float(j) - 1.5f) * kSpikePitch);
            const std::array shaft{glm::vec2(0.13f, 0.1f), glm::vec2(0.05f, 0.72f)};
            const std::array tip{glm::vec2(0.05f, 0.72f), glm::vec2(0, 1.0f)};
            // Their ends stand in the bed and in each other, so none is capped.
            p.Add(Tone::Steel, FlatLathe(shaft, 5, 0, false).Transform(at));
            p.Add(Tone::Edge, FlatLathe(tip, 5, 0, false).Transform(at));
        }
    return p.Done("spike.glb");
}

// ---- the cannon -------------------------------------------------------------------------

const glm::vec3 kTrunnion(0, 0.72f, 0);
constexpr float kMouth = 1.4f;  // the muzzle ahead of the trunnions; the breech is 0.6 behind

OutFile CannonBase() {
    Prop p("CannonBase");
    // Two wooden cheeks, a trail to the ground behind, the trunnions' seats on top.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * 0.37f, x1 = side * 0.45f;
        const auto at = [](float x, float z, float y) { return glm::vec3(x, y, z); };
        p.Add(Tone::Wood, FlatCell({at(x0, -0.6f, 0), at(x0, 0.45f, 0.15f), at(x0, 0.3f, 0.82f),
                                    at(x0, -0.15f, 0.82f), at(x1, -0.6f, 0), at(x1, 0.45f, 0.15f),
                                    at(x1, 0.3f, 0.82f), at(x1, -0.15f, 0.82f)}));
        p.Add(Tone::Iron,
              FlatBox({std::min(x0, x1), 0.82f, -0.1f}, {std::max(x0, x1), 0.9f, 0.1f}));
        // Outside the cheeks: a wooden wheel and its iron hub.
        const glm::quat outward = side > 0 ? kYToX : Euler(0, 0, 90);
        const glm::vec3 wheel(side * 0.46f, 0.3f, 0.1f);
        p.Add(Tone::Wood, FlatCylinder(0.3f, 0, 0.09f, 10).Transform(wheel, outward));
        p.Add(Tone::Iron, FlatCylinder(0.1f, 0.09f, 0.14f, 6).Transform(wheel, outward));
    }
    p.Add(Tone::Iron, FlatCylinder(0.05f, -0.5f, 0.5f, 6).Transform({0, 0.3f, 0.1f}, kYToX));
    p.Add(Tone::Iron, FlatBox({-0.37f, 0.08f, -0.5f}, {0.37f, 0.2f, -0.25f}));
    p.Marker("Trunnion", kTrunnion);
    return p.Done("cannon_base.glb");
}

OutFile CannonBarrel() {
    Prop p("CannonBarrel");
    // Turned about +Y from the breech (y = -0.6) to the mouth, then laid along +Z.
    const std::array body{glm::vec2(0, -0.6f),      glm::vec2(0.12f, -0.59f),
                          glm::vec2(0.14f, -0.52f), glm::vec2(0.35f, -0.5f),
                          glm::vec2(0.36f, -0.42f), glm::vec2(0.33f, 0.0f),
                          glm::vec2(0.3f, 1.2f)};
    p.Add(Tone::Iron, FlatLathe(body, 10).Transform({}, kYToZ));
    const std::array band{glm::vec2(0.355f, -0.12f), glm::vec2(0.355f, 0.12f)};
    p.Add(Tone::Brass, FlatLathe(band, 10).Transform({}, kYToZ));
    const std::array muzzle{glm::vec2(0.33f, 1.1f), glm::vec2(0.45f, 1.18f),
                            glm::vec2(0.45f, 1.36f), glm::vec2(0.42f, kMouth)};
    p.Add(Tone::Brass, FlatLathe(muzzle, 10).Transform({}, kYToZ));
    p.Add(Tone::Iron, FlatCylinder(0.08f, -0.45f, 0.45f, 6).Transform({}, kYToX));
    // The bore, dark in the mouth: wide enough for the 0.3 ball.
    std::vector<glm::vec3> bore;
    for (int k = 0; k < 10; ++k) {
        const float a = glm::radians(36.0f * float(k));
        bore.push_back({0.32f * std::cos(a), 0.32f * std::sin(a), kMouth});
    }
    p.Add(Tone::Hole, Decal(bore, {0, 0, 1}));
    p.Marker("Muzzle", {0, 0, kMouth});
    return p.Done("cannon_barrel.glb");
}

OutFile CannonBall() {
    Prop p("CannonBall");
    p.Add(Tone::Iron, FlatBall(0.3f, 6, 8));
    return p.Done("cannon_ball.glb");
}

// ---- the fan ----------------------------------------------------------------------------

constexpr float kFanOuter = 1.2f, kFanInner = 1.12f, kFanDepth = 0.4f;  // depth: each way

OutFile FanBody() {
    Prop p("FanBody");
    // The housing: a black ring about Z, a yellow stripe slanting across each of its faces.
    const int sides = 12;
    const std::array ring{glm::vec2(kFanInner, -kFanDepth), glm::vec2(kFanOuter, -kFanDepth),
                          glm::vec2(kFanOuter, kFanDepth), glm::vec2(kFanInner, kFanDepth),
                          glm::vec2(kFanInner, -kFanDepth)};
    p.Add(Tone::Black, FlatLathe(ring, sides).Transform({}, kYToZ));
    for (int j = 0; j < sides; ++j) {
        const auto corner = [&](float across, float z) {
            const float a0 = glm::radians(360.0f * float(j) / float(sides)),
                        a1 = glm::radians(360.0f * float(j + 1) / float(sides));
            const glm::vec3 from(std::cos(a0), std::sin(a0), 0), to(std::cos(a1), std::sin(a1), 0);
            return glm::mix(from, to, across) * kFanOuter + glm::vec3(0, 0, z);
        };
        const float mid = glm::radians(360.0f * (float(j) + 0.5f) / float(sides));
        const glm::vec3 out(std::cos(mid), std::sin(mid), 0);
        p.Add(Tone::Yellow, Decal(std::array{corner(0, -kFanDepth), corner(0.5f, -kFanDepth),
                                             corner(1, kFanDepth), corner(0.5f, kFanDepth)},
                                  out));
    }
    // The grille over the blowing side.
    const float grille = -kFanDepth + 0.04f;
    for (float y : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) {
        const float half = std::sqrt(kFanInner * kFanInner - y * y);
        p.Add(Tone::Steel,
              FlatBox({-half, y - 0.02f, grille - 0.02f}, {half, y + 0.02f, grille + 0.02f}));
    }
    p.Add(Tone::Steel,
          FlatBox({-0.02f, -kFanInner, grille - 0.02f}, {0.02f, kFanInner, grille + 0.02f}));
    // The motor behind the propeller, held by three struts.
    p.Add(Tone::Iron, FlatCylinder(0.26f, 0.12f, kFanDepth, 8).Transform({}, kYToZ));
    for (float angle : {90.0f, 210.0f, 330.0f})
        p.Add(Tone::Iron, FlatBox({0.2f, -0.04f, 0.24f}, {kFanInner, 0.04f, 0.32f})
                              .Transform({}, Euler(0, 0, angle)));
    return p.Done("fan_body.glb");
}

OutFile FanPropeller() {
    Prop p("FanPropeller");
    // The hub's nose points the way the fan blows.
    const std::array hub{glm::vec2(0.2f, -0.1f), glm::vec2(0.2f, 0.08f), glm::vec2(0.1f, 0.18f),
                         glm::vec2(0, 0.22f)};
    p.Add(Tone::Iron, FlatLathe(hub, 8).Transform({}, kYToMinusZ));
    // Four blades pitched 25 degrees, each made flat in XZ (radius along X, chord along Z).
    const std::array outline{glm::vec2(0.15f, -0.1f),  glm::vec2(0.9f, -0.16f),
                             glm::vec2(1.08f, -0.08f), glm::vec2(1.08f, 0.12f),
                             glm::vec2(0.9f, 0.22f),   glm::vec2(0.15f, 0.1f)};
    for (int k = 0; k < 4; ++k) {
        const glm::quat turn = Euler(0, 0, 90.0f * float(k)) * Euler(115, 0, 0);
        Slab blade = FlatSlab(outline, 0.05f, 0.06f);
        blade.faces.Transform({}, turn);
        blade.edge.Transform({}, turn);
        p.Add(blade, Tone::Steel, Tone::Edge);
    }
    return p.Done("fan_propeller.glb");
}

}  // namespace

std::vector<OutFile> TrapModels() {
    return {ButtonPedestal(), Button(),
            ButtonLever(),    KnifeSlot(),
            KnifeBlade(),     Post("AxePost", 0.25f, "axe_post.glb"),
            AxeBlade(),       Post("HammerPost", 0.35f, "hammer_post.glb"),
            HammerHead(),     PressFrame(),
            PressPlate(),     SpikeBase(),
            Spike(),          CannonBase(),
            CannonBarrel(),   CannonBall(),
            FanBody(),        FanPropeller()};
}

}  // namespace chargen
