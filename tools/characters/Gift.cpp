// The gift box the finish screen opens: a wrapped box with a ribbon and a bow on a separate
// lid. Units are metres, +Y up; the origin is the middle of the box, so it spins and grows
// about its centre on the screen. The tree is the one the gift screen walks:
//
//   "Gift Box" -> "Box" -> "Base", "Lid"
//
// "Box" carries the hop and squash of both clips; the reveal shrinks the children of "Box"
// away, so the lid and the base go together. Clips:
//   giftJump  a hop with a squash on landing, one beat of the screen's jump sound (0.917 s)
//   open      the box crouches and the lid pops off, tilting, while the box stretches up

#include "Characters.h"
#include "Parts.h"
#include "Rig.h"

namespace chargen {
namespace {

const MaterialDef kWrap{"Wrap", Hex(0x8B5CF6), 0.45f};
const MaterialDef kLidWrap{"Lid Wrap", Hex(0x7C3AED), 0.45f};
const MaterialDef kRibbon{"Ribbon", Hex(0xFFD23F), 0.3f, Hex(0x3A2A00)};

constexpr float kHalf = 0.25f;     // half the base's width
constexpr float kBaseTop = 0.18f;  // where the lid sits
constexpr float kLidHalf = 0.27f, kLidHeight = 0.1f;
constexpr float kJumpBeat = 0.917f;

void Base(Parts& p, int wrap, int ribbon) {
    const float h = (kBaseTop + kHalf) / 2;
    const float mid = (kBaseTop - kHalf) / 2;
    p.Add(wrap, RoundedBox({kHalf, h, kHalf}, 0.08f).Transform({0, mid, 0}));
    // The ribbon crosses the sides, a hair proud of the wrap.
    p.Add(ribbon, RoundedBox({0.05f, h + 0.004f, kHalf + 0.006f}, 0.05f).Transform({0, mid, 0}));
    p.Add(ribbon, RoundedBox({kHalf + 0.006f, h + 0.004f, 0.05f}, 0.05f).Transform({0, mid, 0}));
}

void Lid(Parts& p, int wrap, int ribbon) {
    const float y = kLidHeight / 2;
    p.Add(wrap, RoundedBox({kLidHalf, y, kLidHalf}, 0.08f).Transform({0, y, 0}));
    p.Add(ribbon, RoundedBox({0.055f, y + 0.004f, kLidHalf + 0.006f}, 0.05f).Transform({0, y, 0}));
    p.Add(ribbon, RoundedBox({kLidHalf + 0.006f, y + 0.004f, 0.055f}, 0.05f).Transform({0, y, 0}));
    // The bow: two loops leaning out of a knot.
    const float top = kLidHeight;
    p.Add(ribbon, Ellipsoid({0.05f, 0.04f, 0.05f}).Transform({0, top + 0.03f, 0}));
    for (float side : {-1.0f, 1.0f}) {
        const glm::quat lean = glm::angleAxis(glm::radians(-side * 35.0f), glm::vec3(0, 0, 1));
        p.Add(ribbon,
              Torus(0.08f, 0.022f, 24, 10)
                  .Transform({side * 0.085f, top + 0.08f, 0},
                             lean * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))));
    }
}

OutFile GiftBox() {
    Glb g;
    const int root = g.AddNode("Gift Box", -1, glm::vec3(0));
    const int box = g.AddNode("Box", root, glm::vec3(0));
    const int wrap = g.AddMaterial(kWrap);
    const int lidWrap = g.AddMaterial(kLidWrap);
    const int ribbon = g.AddMaterial(kRibbon);
    Parts base;
    Base(base, wrap, ribbon);
    base.Node(g, "Base", box);
    // The lid turns about its own bottom middle, where it rests on the base.
    Parts lid;
    Lid(lid, lidWrap, ribbon);
    lid.Node(g, "Lid Mesh", g.AddNode("Lid", box, {0, kBaseTop, 0}));

    g.AddClip(Sample(g, "giftJump", kJumpBeat,
                     {{"Box", nullptr,
                       [](float t) {
                           // Up and down in the first 60% of the beat, resting after it.
                           const float u = glm::clamp(t / (0.6f * kJumpBeat), 0.0f, 1.0f);
                           return glm::vec3(0, 0.12f * 4 * u * (1 - u), 0);
                       },
                       [](float t) {
                           const float land = Ramp(t, 0.55f * kJumpBeat, 0.62f * kJumpBeat) -
                                              Ramp(t, 0.62f * kJumpBeat, 0.85f * kJumpBeat);
                           return glm::vec3(1 + 0.12f * land, 1 - 0.15f * land, 1 + 0.12f * land);
                       }}}));
    g.AddClip(Sample(g, "open", 0.6f,
                     {{"Box", nullptr, nullptr,
                       [](float t) {
                           const float crouch = Ramp(t, 0, 0.15f) - Ramp(t, 0.15f, 0.3f);
                           const float stretch = Ramp(t, 0.15f, 0.3f) - Ramp(t, 0.3f, 0.6f);
                           return glm::vec3(1 + 0.15f * crouch - 0.08f * stretch,
                                            1 - 0.2f * crouch + 0.15f * stretch,
                                            1 + 0.15f * crouch - 0.08f * stretch);
                       }},
                      {"Lid", [](float t) { return glm::vec3(0, 0, -40 * Ramp(t, 0.18f, 0.6f)); },
                       [](float t) {
                           const float up = Ramp(t, 0.15f, 0.45f);
                           return glm::vec3(0.18f * Ramp(t, 0.25f, 0.6f), 0.45f * up, 0);
                       },
                       nullptr}}));
    return {"models/gift.glb", g.Write()};
}

}  // namespace

std::vector<OutFile> GiftModels() {
    return {GiftBox()};
}

}  // namespace chargen
