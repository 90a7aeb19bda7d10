#pragma once
// The game's characters, weapons, trap props, breakable props and armour, each written as one .glb
// under assets/models, and the animator controllers that play them under assets/animators.

#include <string>
#include <vector>

#include "Glb.h"

namespace chargen {

struct OutFile {
    std::string path;  // relative to assets/
    std::vector<unsigned char> bytes;
};

std::vector<OutFile> HandsModels();    // models/hands.glb, models/weapons/gauntlets.glb
std::vector<OutFile> WeaponModels();   // models/weapons/*.glb but the gauntlets
std::vector<OutFile> BoosterModels();  // models/boosters/*.glb, the guns boosters lend
std::vector<OutFile> BlobModels();     // models/blob*.glb, models/bat.glb, models/prison.glb
std::vector<OutFile> HostageModels();  // models/hostage.glb
std::vector<OutFile> TrapModels();     // models/traps/*.glb, the traps and their buttons
std::vector<OutFile> PropModels();     // models/props/*.glb: barrel, charge, glass, dummy
std::vector<OutFile> ArmorModels();    // models/armor/*.glb: helmets, shields, chest plates
std::vector<OutFile> GiftModels();     // models/gift.glb, the finish screen's gift box
std::vector<OutFile> Controllers();    // animators/*.json

// The toy blaster the default hands hold, built under `parent` with its grip's top at the
// parent's origin and its barrel along +Z; adds a "Muzzle" node at the tip and returns it.
int AddBlaster(Glb& glb, int parent, const std::string& prefix);

// The blob enemy's body radius at height y (before its width is applied), for what is worn
// on it.
float BlobBodyRadius(float y);

// Per-vertex rigid binding and an empty shape list, for rigid parts of a skinned mesh.
Geometry Rigid(Geometry g, int bone, size_t shapes = 0);

}  // namespace chargen
