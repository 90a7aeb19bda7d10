// What the hands hold and throw: a knife to throw, the blaster, a launcher, a slingshot for
// lobbed throws, and the shell that throws launch. Each is a rigid model whose "Muzzle" node
// sits at the point shots leave from, facing along its +Z.

#include "Characters.h"
#include "Parts.h"

namespace chargen {
namespace {

// Builds small glb weapon models in code and returns each as a file path with its finished bytes.
// A builder adds a root node and its materials to a Glb, gathers shapes in a Parts under those
// material indices, turns the Parts into a mesh node below the root, adds a "Muzzle" node and
// writes the result. Nothing is shared between builders, but inside one the order matters, because
// later calls take the indices that earlier ones returned. The blaster's shapes live in a function
// of their own that draws into a caller's Glb, so the gun can also be put under a node of another
// model.
int Glow(Glb& glb, unsigned rgb) {
    return glb.AddMaterial({"Glow", Hex(rgb), 0.3f, Hex(rgb), true});
}

OutFile ThrowKnife() {
    Glb glb;
    const int root = glb.AddNode("ThrowKnife", -1, glm::vec3(0));
    const int handle = glb.AddMaterial({"Handle", Hex(0xE63946), 0.6f});
    const int gold = glb.AddMaterial({"Guard", Hex(0xFFC93C), 0.3f});
    const int blade = glb.AddMaterial({"Blade", Hex(0xD6E6F5), 0.15f});
    Parts p;
    p.Add(handle, Capsule({0, 0, -0.06f}, {0, 0, 0}, 0.017f, 0.019f));
    p.Add(gold, Ellipsoid({0.021f, 0.021f, 0.021f}).Transform({0, 0, -0.07f}));
    p.Add(gold, RoundedBox({0.042f, 0.013f, 0.011f}, 0.45f).Transform({0, 0, 0.008f}));
    // A leaf-shaped blade: a flattened ellipsoid, fuller near the guard.
    Geometry b = Ellipsoid({0.026f, 0.0065f, 0.085f});
    // Narrows the blade towards its tip while it is still centred on the origin, as the formula
    // needs: z = 0 keeps its full width, z = 0.0425 gives 0.825 of it and the tip at 0.085 gives
    // 0.65. The clamp leaves the half behind the centre as it was. After the move below, z would
    // no longer start from the middle of the blade.
    for (glm::vec3& v : b.positions)
        v.x *= 1 - 0.35f * glm::clamp(v.z / 0.085f, 0.0f, 1.0f);
    p.Add(blade, b.Transform({0, 0, 0.095f}));
    p.Node(glb, "ThrowKnife Mesh", root);
    // The blade's centre at 0.095 plus its half length of 0.085 puts the tip at 0.18, so a longer
    // or shifted blade needs a new value here.
    glb.AddNode("Muzzle", root, {0, 0, 0.18f});
    return {"models/weapons/throw_knife.glb", glb.Write()};
}

OutFile Blaster() {
    Glb glb;
    const int root = glb.AddNode("Blaster", -1, glm::vec3(0));
    // The index that comes back is the "Muzzle" node, and the extra node below hangs on it with no
    // offset, so it stays at the muzzle if the barrel changes.
    const int muzzle = AddBlaster(glb, root, "");
    // The weapon handler mounts the laser on the node of this exact name.
    glb.AddNode("Bullet start (no rename)", muzzle, glm::vec3(0));
    return {"models/weapons/blaster.glb", glb.Write()};
}

OutFile Launcher() {
    Glb glb;
    const int root = glb.AddNode("Launcher", -1, glm::vec3(0));
    const int body = glb.AddMaterial({"Tube", Hex(0x43C463), 0.5f});
    const int dark = glb.AddMaterial({"Trim", Hex(0x24324F), 0.6f});
    const int ball = glb.AddMaterial({"Ball", Hex(0xFF7B3A), 0.35f});
    const int glow = Glow(glb, 0xFFE45C);
    Parts p;
    // The tube's axis runs along Z at y = 0.045. The rings, the ball and the muzzle repeat that
    // height, so they must move together with it.
    p.Add(body, Capsule({0, 0.045f, -0.08f}, {0, 0.045f, 0.2f}, 0.04f, 0.043f));
    p.Add(dark, Torus(0.043f, 0.009f).Transform({0, 0.045f, 0.205f}, kAlongZ));
    p.Add(dark, Torus(0.041f, 0.007f).Transform({0, 0.045f, 0.02f}, kAlongZ));
    p.Add(dark,
          RoundedBox({0.016f, 0.045f, 0.022f}, 0.4f).Transform({0, -0.02f, 0}, Euler(15, 0, 0)));
    p.Add(dark, RoundedBox({0.01f, 0.018f, 0.03f}, 0.4f).Transform({0, 0.095f, 0.06f}));
    p.Add(glow, Ellipsoid({0.008f, 0.008f, 0.008f}, 8, 12).Transform({0, 0.115f, 0.075f}));
    // A ball waits in the mouth of the tube.
    p.Add(ball, Ellipsoid({0.034f, 0.034f, 0.034f}).Transform({0, 0.045f, 0.215f}));
    p.Node(glb, "Launcher Mesh", root);
    // The ball's front is at 0.215 + 0.034 = 0.249, so shots start 0.011 ahead of it.
    glb.AddNode("Muzzle", root, {0, 0.045f, 0.26f});
    return {"models/weapons/launcher.glb", glb.Write()};
}

OutFile Slingshot() {
    Glb glb;
    const int root = glb.AddNode("Slingshot", -1, glm::vec3(0));
    const int wood = glb.AddMaterial({"Wood", Hex(0xA0673F), 0.7f});
    const int band = glb.AddMaterial({"Band", Hex(0xFF4D6D), 0.5f});
    const int pouch = glb.AddMaterial({"Pouch", Hex(0x3D2C5C), 0.7f});
    const int stone = glb.AddMaterial({"Stone", Hex(0x9AA5B8), 0.6f});
    Parts p;
    p.Add(wood, Capsule({0, -0.075f, 0}, {0, 0.005f, 0}, 0.017f, 0.016f));
    // Mirrors one fork arm to both sides. The arm, the knob and the band share the same tip point,
    // and the band runs back from there to x = ±0.012, inside the pouch's half width of 0.024, so
    // its end is buried in the pouch.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 tip(side * 0.05f, 0.08f, 0.012f);
        p.Add(wood, Capsule({0, 0.005f, 0}, tip, 0.015f, 0.012f));
        p.Add(band, Ellipsoid({0.016f, 0.016f, 0.016f}, 10, 14).Transform(tip));
        p.Add(band, Capsule(tip, {side * 0.012f, 0.065f, -0.07f}, 0.005f, 0.005f, 4, 10));
    }
    p.Add(pouch, Ellipsoid({0.024f, 0.017f, 0.014f}).Transform({0, 0.065f, -0.075f}));
    p.Add(stone, Ellipsoid({0.014f, 0.013f, 0.014f}, 10, 14).Transform({0, 0.068f, -0.068f}));
    p.Node(glb, "Slingshot Mesh", root);
    // Level with the fork tips at y = 0.08 and slightly ahead of their z of 0.012, so a throw
    // leaves between the arms and not from the drawn pouch.
    glb.AddNode("Muzzle", root, {0, 0.08f, 0.02f});
    return {"models/weapons/slingshot.glb", glb.Write()};
}

OutFile Shell() {
    Glb glb;
    const int root = glb.AddNode("Shell", -1, glm::vec3(0));
    const int body = glb.AddMaterial({"Shell", Hex(0xFF7B3A), 0.3f});
    const int band = glb.AddMaterial({"Band", Hex(0xFFFFFF), 0.4f});
    const int glow = Glow(glb, 0xFFE45C);
    Parts p;
    p.Add(body, Ellipsoid({0.08f, 0.08f, 0.08f}));
    // The ring's centre line lies just under the body's surface, 0.079 against 0.08, so about half
    // of its thickness stands out as a raised band.
    p.Add(band, Torus(0.079f, 0.012f, 40, 12));
    p.Add(glow, Ellipsoid({0.03f, 0.02f, 0.03f}, 10, 16).Transform({0, 0.075f, 0}));
    p.Node(glb, "Shell Mesh", root);
    glb.AddNode("Muzzle", root, {0, 0, 0.08f});
    return {"models/weapons/shell.glb", glb.Write()};
}

}  // namespace

// Draws into the Glb it is given and leaves writing it to the caller. The prefix goes unchanged in
// front of the two mesh node names, so any separator must be part of it, while "Muzzle" keeps its
// plain name under any parent. Materials are added on each call. The returned muzzle index lets
// the caller hang more nodes there.
int AddBlaster(Glb& glb, int parent, const std::string& prefix) {
    const int body = glb.AddMaterial({"Blaster Body", Hex(0xFF8A1F), 0.4f});
    const int dark = glb.AddMaterial({"Blaster Trim", Hex(0x2B3A67), 0.55f});
    const int glow = Glow(glb, 0x5CF4FF);
    Parts p;
    p.Add(body, RoundedBox({0.026f, 0.03f, 0.085f}, 0.35f).Transform({0, 0.03f, 0.06f}));
    p.Add(dark, RoundedBox({0.012f, 0.008f, 0.07f}, 0.4f).Transform({0, 0.064f, 0.05f}));
    p.Add(dark, Capsule({0, 0.032f, 0.12f}, {0, 0.032f, 0.212f}, 0.019f, 0.019f));
    p.Add(dark, RoundedBox({0.017f, 0.045f, 0.022f}, 0.4f)
                    .Transform({0, -0.035f, -0.005f}, Euler(15, 0, 0)));
    p.Add(dark, Torus(0.017f, 0.004f, 24, 8).Transform({0, -0.01f, 0.035f}, Euler(0, 0, 90)));
    p.Add(glow, Torus(0.02f, 0.0065f, 28, 10).Transform({0, 0.032f, 0.216f}, kAlongZ));
    for (float side : {-1.0f, 1.0f})
        p.Add(glow, Capsule({side * 0.026f, 0.036f, 0.015f}, {side * 0.026f, 0.036f, 0.095f},
                            0.008f, 0.008f, 5, 12));
    p.Node(glb, prefix + "Blaster Mesh", parent);
    const int muzzle = glb.AddNode("Muzzle", parent, {0, 0.032f, 0.226f});
    // The glow has its own Parts so that it becomes a separate node below the muzzle. Its shape
    // stays round the origin because the parent node already carries the offset of 0.032 and
    // 0.226.
    Parts tip;
    tip.Add(glow, Ellipsoid({0.012f, 0.012f, 0.005f}, 10, 16));
    tip.Node(glb, prefix + "Muzzle Glow", muzzle);
    return muzzle;
}

// The builders above are local to this file, so a new weapon reaches callers only by being listed
// here. Each call builds all the models again.
std::vector<OutFile> WeaponModels() {
    return {ThrowKnife(), Blaster(), Launcher(), Slingshot(), Shell()};
}

}  // namespace chargen
