#pragma once
// A picture for an Image: a rectangle of a texture, with the borders that stay unstretched when
// it is 9-sliced. Authored as a data asset:
//
//     {"type": "Sprite", "fields": {"texture": "sprites/coin.png", "border": [0, 0, 0, 0]}}
//
// Generated shapes (rounded panels, soft shadows) are sprites too, made by ShapeSprites.

#include <glm/glm.hpp>
#include <memory>

#include "platform/content/Asset.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIRect.h"

namespace br {

class Sprite final : public DataAsset {
    BR_TYPE(Sprite)

public:
    std::shared_ptr<Texture> texture;
    // x, y, width, height in pixels from the texture's top left; all zero: the whole texture.
    glm::vec4 rect{0};
    // Pixels kept unstretched on each side: left, bottom, right, top.
    glm::vec4 border{0};
    // Texture pixels per canvas unit, for its natural size and its borders.
    float pixelsPerUnit = 1;
    // Its texture holds only coverage (white everywhere): drawn as the texture's alpha times
    // the colour, which lets it batch with glyphs.
    bool alphaOnly = false;

    // The rectangle in pixels, the whole texture when none is set.
    glm::vec4 pixelRect() const;
    // Its size in canvas units.
    glm::vec2 size() const;
    // Texture coordinates of a point given as a fraction of the rectangle (0, 0 bottom left).
    glm::vec2 UV(glm::vec2 fraction) const;
};

}  // namespace br
