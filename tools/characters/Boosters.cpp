// The booster guns: the special weapons lent for two levels. Each is a rigid model in the
// space of the fighter's hands object (the weapon handler mounts it there), its grip where the
// default blaster sits in the right fist and its barrel along +Z, with the laser mount node
// "Bullet start (no rename)" at the tip. Each has a silhouette of its own, so the player sees at
// once that the gun changed.

#include <cmath>

#include "Characters.h"
#include "Parts.h"

namespace chargen {
namespace {

const glm::quat kBarrelAlongZ = Euler(90, 0, 0);  // turns a shape's +Y onto +Z
// Where the default blaster's grip sits in the hands object's space.
const glm::vec3 kGrip(-0.009f, 1.752f, 0.012f);

int GunGlow(Glb& glb, const char* name, unsigned rgb) {
    return glb.AddMaterial({name, Hex(rgb), 0.3f, Hex(rgb), true});
}

struct Gun {
    Glb glb;
    int root = -1;
};

Gun StartGun(const std::string& name) {
    Gun g;
    g.root = g.glb.AddNode(name, -1, kGrip);
    return g;
}

// A grip and a trigger guard every gun shares, so each sits in the fist the same way.
void AddGrip(Parts& p, int material) {
    p.Add(material, RoundedBox({0.017f, 0.045f, 0.022f}, 0.4f)
                        .Transform({0, -0.035f, -0.005f}, Euler(15, 0, 0)));
    p.Add(material, Torus(0.017f, 0.004f, 24, 8).Transform({0, -0.01f, 0.035f}, Euler(0, 0, 90)));
}

OutFile FinishGun(Gun& g, const Parts& p, const std::string& mesh, glm::vec3 muzzle,
                  const std::string& file) {
    p.Node(g.glb, mesh, g.root);
    g.glb.AddNode("Bullet start (no rename)", g.root, muzzle);
    return {"models/boosters/" + file, g.glb.Write()};
}

// A ghostly violet gun: a skull-round chamber with two dark eye holes and curved fins.
OutFile SoulTaker() {
    Gun g = StartGun("Soul taker");
    const int body = g.glb.AddMaterial({"Soul Body", Hex(0x6B3FA0), 0.45f});
    const int bone = g.glb.AddMaterial({"Soul Bone", Hex(0xEDE6D6), 0.6f});
    const int dark = g.glb.AddMaterial({"Soul Dark", Hex(0x1E1433), 0.7f});
    const int glow = GunGlow(g.glb, "Soul Glow", 0x7CFFB2);
    Parts p;
    AddGrip(p, dark);
    p.Add(bone, Ellipsoid({0.042f, 0.04f, 0.048f}).Transform({0, 0.035f, 0.04f}));
    for (float side : {-1.0f, 1.0f}) {
        p.Add(
            dark,
            Ellipsoid({0.011f, 0.012f, 0.006f}, 10, 14).Transform({side * 0.016f, 0.045f, 0.084f}));
        p.Add(body, Capsule({side * 0.03f, 0.05f, 0.02f}, {side * 0.055f, 0.085f, -0.03f}, 0.008f,
                            0.003f, 6, 12));
    }
    p.Add(body, Capsule({0, 0.032f, 0.085f}, {0, 0.032f, 0.2f}, 0.016f, 0.022f));
    p.Add(glow, Torus(0.024f, 0.006f, 28, 10).Transform({0, 0.032f, 0.2f}, kBarrelAlongZ));
    p.Add(glow, Ellipsoid({0.014f, 0.014f, 0.006f}, 10, 16).Transform({0, 0.032f, 0.206f}));
    return FinishGun(g, p, "Soul taker Mesh", {0, 0.032f, 0.212f}, "soul_taker.glb");
}

// An ice-blue gun with crystal spikes along its barrel.
OutFile FrostEmAll() {
    Gun g = StartGun("Frost'em all");
    const int body = g.glb.AddMaterial({"Frost Body", Hex(0x9FE7FF), 0.25f});
    const int trim = g.glb.AddMaterial({"Frost Trim", Hex(0x2D5C9A), 0.5f});
    const int ice = g.glb.AddMaterial({"Frost Ice", Hex(0xE8FBFF), 0.1f, Hex(0x3A6E88)});
    const int glow = GunGlow(g.glb, "Frost Glow", 0xB8F3FF);
    Parts p;
    AddGrip(p, trim);
    p.Add(body, RoundedBox({0.03f, 0.028f, 0.08f}, 0.5f).Transform({0, 0.03f, 0.06f}));
    p.Add(trim, Capsule({0, 0.032f, 0.12f}, {0, 0.032f, 0.215f}, 0.017f, 0.013f));
    for (int i = 0; i < 3; ++i) {
        const float z = 0.03f + 0.04f * float(i);
        p.Add(ice, Cone(0.011f, 0.045f - 0.008f * float(i), 6)
                       .Transform({0, 0.055f, z}, Euler(-20, 0, 0)));
    }
    for (float side : {-1.0f, 1.0f})
        p.Add(ice, Cone(0.009f, 0.035f, 6)
                       .Transform({side * 0.028f, 0.035f, 0.07f}, Euler(0, 0, side * -70)));
    p.Add(glow, Cone(0.015f, 0.03f, 6).Transform({0, 0.032f, 0.215f}, kBarrelAlongZ));
    return FinishGun(g, p, "Frost'em all Mesh", {0, 0.032f, 0.248f}, "frost_em_all.glb");
}

// A yellow gun whose barrel splits into two prongs wound with coils.
OutFile Thunderbolt() {
    Gun g = StartGun("Thunderbolt");
    const int body = g.glb.AddMaterial({"Bolt Body", Hex(0xFFD23F), 0.35f});
    const int dark = g.glb.AddMaterial({"Bolt Dark", Hex(0x2F2F3A), 0.5f});
    const int copper = g.glb.AddMaterial({"Bolt Coil", Hex(0xD9823B), 0.3f});
    const int glow = GunGlow(g.glb, "Bolt Glow", 0xFFF7A8);
    Parts p;
    AddGrip(p, dark);
    p.Add(body, RoundedBox({0.024f, 0.034f, 0.07f}, 0.3f).Transform({0, 0.032f, 0.05f}));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 0.014f;
        p.Add(dark, Capsule({x, 0.032f, 0.1f}, {x, 0.032f, 0.22f}, 0.007f, 0.007f));
        for (int i = 0; i < 3; ++i)
            p.Add(copper, Torus(0.011f, 0.0035f, 20, 8)
                              .Transform({x, 0.032f, 0.13f + 0.03f * float(i)}, kBarrelAlongZ));
        p.Add(glow, Ellipsoid({0.008f, 0.008f, 0.008f}, 8, 12).Transform({x, 0.032f, 0.224f}));
    }
    p.Add(glow, RoundedBox({0.006f, 0.02f, 0.03f}, 0.3f).Transform({0, 0.072f, 0.05f}));
    return FinishGun(g, p, "Thunderbolt Mesh", {0, 0.032f, 0.232f}, "thunderbolt.glb");
}

// A chunky red gun with a drum magazine and a wide flared muzzle.
OutFile MagmaMaw() {
    Gun g = StartGun("Magma maw");
    const int body = g.glb.AddMaterial({"Magma Body", Hex(0xD7263D), 0.45f});
    const int rock = g.glb.AddMaterial({"Magma Rock", Hex(0x3B2A2A), 0.8f});
    const int glow = GunGlow(g.glb, "Magma Glow", 0xFF9F1C);
    Parts p;
    AddGrip(p, rock);
    p.Add(body, RoundedBox({0.03f, 0.034f, 0.08f}, 0.3f).Transform({0, 0.034f, 0.05f}));
    p.Add(rock, Revolve(
                    [](float t) {
                        const float r = 0.035f * std::sqrt(std::sin(t * 3.14159f));
                        return glm::vec2(r, 0.03f * (t - 0.5f));
                    },
                    1, 12, 20)
                    .Transform({0, -0.008f, 0.06f}, Euler(0, 0, 90)));
    p.Add(glow, Torus(0.035f, 0.005f, 24, 8).Transform({0, -0.008f, 0.06f}, Euler(0, 0, 90)));
    p.Add(body, Capsule({0, 0.036f, 0.12f}, {0, 0.036f, 0.19f}, 0.018f, 0.03f));
    p.Add(glow, Ellipsoid({0.026f, 0.026f, 0.006f}, 12, 18).Transform({0, 0.036f, 0.214f}));
    p.Add(rock, Torus(0.03f, 0.007f, 28, 10).Transform({0, 0.036f, 0.21f}, kBarrelAlongZ));
    return FinishGun(g, p, "Magma maw Mesh", {0, 0.036f, 0.222f}, "magma_maw.glb");
}

// A pink toy gun with a big clear bubble chamber on top.
OutFile BubbleBuster() {
    Gun g = StartGun("Bubble buster");
    const int body = g.glb.AddMaterial({"Bubble Body", Hex(0xFF6FB5), 0.4f});
    const int trim = g.glb.AddMaterial({"Bubble Trim", Hex(0xFFFFFF), 0.4f});
    const int bubble = g.glb.AddMaterial({"Bubble Glass", Hex(0xBDF4FF), 0.05f, {}, false, 0.55f});
    const int glow = GunGlow(g.glb, "Bubble Glow", 0x8CF2FF);
    Parts p;
    AddGrip(p, trim);
    p.Add(body, RoundedBox({0.026f, 0.028f, 0.085f}, 0.6f).Transform({0, 0.028f, 0.06f}));
    p.Add(bubble, Ellipsoid({0.034f, 0.034f, 0.034f}).Transform({0, 0.085f, 0.04f}));
    p.Add(glow, Ellipsoid({0.012f, 0.012f, 0.012f}, 10, 14).Transform({0.01f, 0.09f, 0.035f}));
    p.Add(trim, Torus(0.022f, 0.006f, 24, 8).Transform({0, 0.058f, 0.04f}));
    p.Add(trim, Capsule({0, 0.03f, 0.12f}, {0, 0.03f, 0.2f}, 0.014f, 0.014f));
    for (int i = 0; i < 2; ++i)
        p.Add(body, Torus(0.019f, 0.005f, 24, 8)
                        .Transform({0, 0.03f, 0.15f + 0.045f * float(i)}, kBarrelAlongZ));
    return FinishGun(g, p, "Bubble buster Mesh", {0, 0.03f, 0.212f}, "bubble_buster.glb");
}

}  // namespace

std::vector<OutFile> BoosterModels() {
    return {SoulTaker(), FrostEmAll(), Thunderbolt(), MagmaMaw(), BubbleBuster()};
}

}  // namespace chargen
