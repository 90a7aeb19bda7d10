// The first-person hands: the default pair holding the toy blaster, and the energy
// gauntlets that bring their own pair. Both are authored in the camera's space, their bones
// hung under a "Hands" node that undoes the offset the weapon handler gives the hands object
// ((0, -2.04, 0.7) from the camera), so with that offset they sit at the bottom of a portrait
// view. "Eye" marks where the camera is.

#include <fmt/format.h>

#include "Arms.h"
#include "Characters.h"
#include "Rig.h"

namespace chargen {
namespace {

const glm::vec3 kHandsOffset(0, -2.04f, 0.7f);

struct Rigged {
    Glb glb;
    Arms arms;
    int hands = -1;
};

Rigged Build(const ArmsLayout& layout, const ArmsStyle& style) {
    Rigged r;
    r.hands = r.glb.AddNode("Hands", -1, -kHandsOffset);
    r.glb.AddNode("Eye", r.hands, glm::vec3(0));
    r.arms = BuildArms(r.glb, r.hands, layout, style);
    return r;
}

void Finish(Rigged& r, const std::string& meshName) {
    MeshDef mesh{meshName, r.arms.parts, {}, {}};
    const int m = r.glb.AddMesh(mesh);
    const int skin = r.glb.AddSkin(meshName, r.arms.joints, r.arms.root);
    r.glb.AddSkinnedMeshNode(meshName, m, skin);
}

// The clips both pairs share, written on the root so that any weapon rides along.
Clip IdleClip(const Glb& g) {
    return Sample(
        g, "Idle", 3.0f,
        {{"Arms",
          [](float t) { return glm::vec3(1.2f * Wave(t, 3.0f), 0.8f * Wave(t, 3.0f, 0.25f), 0); },
          [](float t) { return glm::vec3(0, 0.005f * Wave(t, 1.5f), 0); },
          {}}});
}

Clip TakeWeaponClip(const Glb& g) {
    // Rises from below the screen edge, tilted down, and settles with a small overshoot.
    return Sample(
        g, "Take Weapon", 0.6f,
        {{"Arms",
          [](float t) {
              return glm::vec3(35.0f * (1 - Back(t / 0.6f)), 0, -6.0f * (1 - Smooth(t / 0.6f)));
          },
          [](float t) {
              return glm::vec3(0, -0.3f * (1 - Back(t / 0.6f)), -0.05f * (1 - Smooth(t / 0.6f)));
          },
          {}}});
}

ArmsLayout HoldingLayout() {
    // Both fists close round the grip, the left cupping the right from its side, low in the
    // middle of the view so the barrel points up the screen.
    ArmsLayout l;
    l.shoulder = {glm::vec3(-0.25f, -0.45f, -0.12f), glm::vec3(0.25f, -0.45f, -0.12f)};
    l.elbow = {glm::vec3(-0.17f, -0.62f, 0.42f), glm::vec3(0.23f, -0.61f, 0.4f)};
    l.hand = {glm::vec3(-0.024f, -0.358f, 0.74f), glm::vec3(0.06f, -0.34f, 0.73f)};
    l.handTurn = {Euler(-14, -6, 8), Euler(-14, -6, 0)};
    return l;
}

OutFile DefaultHands() {
    Rigged r = Build(HoldingLayout(), ArmsStyle{});
    // The blaster rides on its own bone in the right fist, so recoil and drops carry it.
    const int weapon =
        r.glb.AddNode("Weapon", r.arms.hand[1], glm::vec3(-0.047f, 0.045f, 0.0f), Euler(12, 0, 0));
    r.arms.joints.push_back(weapon);
    const int muzzle = AddBlaster(r.glb, weapon, "");
    // The beam starts a hair in front of the muzzle so it never shows inside the barrel.
    r.glb.AddNode("LaserPoint", muzzle, glm::vec3(0, 0, 0.01f));
    Finish(r, "Arms Mesh");

    Glb& g = r.glb;
    g.AddClip(IdleClip(g));
    g.AddClip(Sample(
        g, "Run", 0.6f,
        {{"Arms",
          [](float t) {
              return glm::vec3(3.0f * Wave(t, 0.3f), 4.0f * Wave(t, 0.6f), 2.5f * Wave(t, 0.6f));
          },
          [](float t) {
              return glm::vec3(0.018f * Wave(t, 0.6f), -0.014f * std::abs(Wave(t, 0.6f)), 0);
          },
          {}}}));
    g.AddClip(Sample(g, "Jump", 0.7f,
                     {{"Arms",
                       [](float t) { return glm::vec3(-14.0f * Wave(t, 1.4f), 0, 0); },
                       [](float t) {
                           return glm::vec3(
                               0,
                               -0.05f * Ramp(t, 0, 0.12f) * (1 - Ramp(t, 0.12f, 0.35f)) +
                                   0.04f * Wave(t, 1.4f),
                               0);
                       },
                       {}}}));
    // A short kick: back and up in a tenth of a second, home again by 0.3 s; the index
    // finger pulls the trigger.
    g.AddClip(Sample(
        g, "Fire", 0.3f,
        {{"Arms",
          [](float t) {
              return glm::vec3(-9.0f * Ramp(t, 0, 0.05f) * (1 - Ramp(t, 0.05f, 0.3f)), 0, 0);
          },
          [](float t) {
              return glm::vec3(0, 0.01f, -0.045f) * Ramp(t, 0, 0.05f) * (1 - Ramp(t, 0.05f, 0.3f));
          },
          {}},
         {"IndexR1",
          [](float t) {
              return glm::vec3(0, 25.0f * Ramp(t, 0, 0.04f) * (1 - Ramp(t, 0.08f, 0.2f)), 0);
          },
          {},
          {}}},
        60));
    g.AddClip(TakeWeaponClip(g));
    // Celebrating: the blaster goes up and shakes.
    g.AddClip(Sample(
        g, "Finish", 1.2f,
        {{"Arms",
          [](float t) {
              return glm::vec3(
                  -28.0f * Ramp(t, 0, 0.3f) + 6.0f * Wave(t, 0.3f) * Ramp(t, 0.2f, 0.4f), 0,
                  10.0f * Wave(t, 0.6f) * Ramp(t, 0.2f, 0.4f));
          },
          [](float t) { return glm::vec3(0, 0.06f * Ramp(t, 0, 0.3f), 0.02f * Ramp(t, 0, 0.3f)); },
          {}}}));
    // Failing: the arms sag and drop out of view.
    g.AddClip(Sample(
        g, "Fail", 1.0f,
        {{"Arms",
          [](float t) {
              return glm::vec3(40.0f * Ramp(t, 0.1f, 1.0f), 0, -15.0f * Ramp(t, 0, 0.6f));
          },
          [](float t) { return glm::vec3(0, -0.35f * Ramp(t, 0.15f, 1.0f), 0); },
          {}},
         {"HandR", [](float t) { return glm::vec3(0, 0, 25.0f * Ramp(t, 0, 0.4f)); }, {}, {}}}));
    return {"models/hands.glb", g.Write()};
}

OutFile Gauntlets() {
    ArmsLayout l;
    l.shoulder = {glm::vec3(-0.25f, -0.38f, -0.12f), glm::vec3(0.25f, -0.38f, -0.12f)};
    l.elbow = {glm::vec3(-0.19f, -0.42f, 0.18f), glm::vec3(0.19f, -0.42f, 0.18f)};
    l.hand = {glm::vec3(-0.075f, -0.22f, 0.5f), glm::vec3(0.075f, -0.22f, 0.5f)};
    l.handTurn = {Euler(-10, 15, 0), Euler(-10, -15, 0)};
    Rigged r = Build(
        l, ArmsStyle{.skin = 0xF4C7A1, .sleeve = 0x5A4FCF, .cuff = 0x7DF9FF, .gauntlets = true});
    // Shots leave from between the fists, straight ahead.
    const int muzzle = r.glb.AddNode("Muzzle", r.arms.root, glm::vec3(0, 0.05f, 0.27f));
    r.glb.AddNode("shellSpawnPoint", muzzle, glm::vec3(0));
    Finish(r, "Gauntlets Mesh");

    Glb& g = r.glb;
    g.AddClip(IdleClip(g));
    // Both fists punch forward while the root kicks back a little.
    const auto punch = [](float t) { return Ramp(t, 0, 0.06f) * (1 - Ramp(t, 0.1f, 0.35f)); };
    g.AddClip(Sample(
        g, "Fire", 0.35f,
        {{"Arms", [=](float t) { return glm::vec3(-5.0f * punch(t), 0, 0); }, {}, {}},
         {"UpperArmL", {}, [=](float t) { return glm::vec3(0.01f, 0.01f, 0.07f) * punch(t); }, {}},
         {"UpperArmR",
          {},
          [=](float t) { return glm::vec3(-0.01f, 0.01f, 0.07f) * punch(t); },
          {}}},
        60));
    g.AddClip(TakeWeaponClip(g));
    return {"models/weapons/gauntlets.glb", g.Write()};
}

}  // namespace

std::vector<OutFile> HandsModels() {
    return {DefaultHands(), Gauntlets()};
}

}  // namespace chargen
