#pragma once
// Sprites drawn in code, so panels and buttons look finished without art files: white rounded
// rectangles (circles when the corners meet), rings and soft shadows, made at the pixel size they
// are shown at so their edges stay crisp at any window size, and shared through one atlas.
// Images use them through their `shape` field; each is 9-sliced along its border.

#include <memory>

#include "platform/ui/Sprite.h"

namespace br {

class UIAtlas;

class ShapeSprites final {
public:
    // Corner radius in pixels; the border is the corner.
    static std::shared_ptr<Sprite> RoundedRect(int radius);
    // A ring along the inside of such a rectangle's edge, `thickness` pixels wide.
    static std::shared_ptr<Sprite> RoundedOutline(int radius, int thickness);
    // The shadow of such a rectangle blurred over `softness` pixels: the shape's edge lies
    // `softness` in from the sprite's, so it is drawn over the rectangle grown by that much.
    static std::shared_ptr<Sprite> SoftShadow(int radius, int softness);

    // Past this radius a shape is made at this size and stretched.
    static constexpr int kMaxRadius = 256;
    static UIAtlas& atlas();
};

}  // namespace br
