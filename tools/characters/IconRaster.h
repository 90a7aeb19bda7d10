#pragma once
// A small software rasteriser for the shop's icons: a skin's pieces drawn as flat-shaded
// triangles in their own colours, looked at along +Z after `view` turns them, fitted to the
// picture with an outline round the whole, and written as an RGBA PNG. The same run gives the
// same bytes.

#include <vector>

#include "Skins.h"

namespace chargen {

enum class IconLook {
    Owned,    // the model in its colours
    Locked,   // its dark silhouette
    Picture,  // in colour on a round badge, for the level items' reward pictures
};

// `view` maps the model's space to the view's (it may mirror); `size` pixels square.
std::vector<unsigned char> PaintIcon(const SkinModel& model, const glm::mat3& view, IconLook look,
                                     int size);

}  // namespace chargen
