#pragma once
// A small test rig written as a .glb with tinygltf: "Rig" holds a bone chain Root → Upper →
// Lower → Hand (each one unit above its parent) and a mesh "Body" with the blend shapes
// "Inflate" and "Squash". Its clips, one second long each, move Root along Z (glTF's Z is the
// engine's Z, so the numbers read the same on both sides):
//   A      Root.z = 0            B      Root.z = 10
//   Move   Root.z = 0 → 1 (z is the clip's normalised time)
//   Shape  Inflate 0 → 100 %, Squash 30 % throughout
//   Steps  Root.z = 0, then 4 from 0.5 s on (step keys)
//   Swing  Root.z = 0 → 2 on cubic keys with flat tangents

#include <string>
#include <vector>

namespace br::test {

std::vector<unsigned char> AnimRigGlb();

}  // namespace br::test
