#pragma once
// The shop's skins: the blasters the hands can hold and the shells they throw, each a small
// flat-shaded model kept as coloured pieces, so the same pieces write the .glb and paint the
// shop's icons. SkinContent (SkinContent.cpp) turns the catalogue into every file the shop
// reads: models, prefabs, the blasters' boosters, the item assets, icons and pictures.

#include <string>
#include <vector>

#include "Characters.h"
#include "Glb.h"

namespace chargen {

struct SkinPiece {
    MaterialDef material;
    Geometry geometry;
};

// A skin's model in its own space. Blasters use the hands' weapon frame (AddBlaster's): the
// grip's top at the origin, the barrel along +Z, `muzzle` at the tip; shells sit round the
// origin, about 0.16 across, like the default shell.
struct SkinModel {
    std::string name;
    std::vector<SkinPiece> pieces;
    glm::vec3 muzzle{0};
};

// In slot order, page after page, as the shop's catalogue lists them.
std::vector<SkinModel> BlasterSkins();
std::vector<SkinModel> ShellSkins();

// Every file of the shop's skins, relative to assets/.
std::vector<OutFile> SkinContent();

}  // namespace chargen
