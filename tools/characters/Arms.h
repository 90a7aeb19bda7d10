#pragma once
// First-person arms: two sleeved forearms ending in rounded fists, rigged shoulder to
// fingertips. The default hands and the gauntlets share it; the layout says where the fists
// are in the camera's space (the camera at the origin looking along +Z).

#include <array>
#include <string>
#include <vector>

#include "Glb.h"

namespace chargen {

struct ArmsStyle {
    unsigned skin = 0xF4C7A1;
    unsigned sleeve = 0x2EC4B6;
    unsigned cuff = 0xFFFFFF;
    bool gauntlets = false;  // armoured cuffs and glowing knuckles instead of sleeves
};

struct ArmsLayout {
    std::array<glm::vec3, 2> shoulder, elbow, hand;  // [0] left, [1] right
    std::array<glm::quat, 2> handTurn;
};

struct Arms {
    int root = -1;
    std::array<int, 2> upper{}, fore{}, hand{};
    std::vector<int> joints;  // every bone, in skin order
    std::vector<MeshPart> parts;
};

// Adds the bones under `parent` ("Arms" the root) and returns them with the arm geometry,
// bound to the joints in the order of `joints`.
Arms BuildArms(Glb& glb, int parent, const ArmsLayout& layout, const ArmsStyle& style);

}  // namespace chargen
