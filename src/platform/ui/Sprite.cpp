/*
 * Works out which part of a texture a sprite covers, and from that its natural size and its
 * texture coordinates.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_ASSET(Sprite, .fields = FieldTable::Of<Sprite>()
                                        .Add("texture", &Sprite::texture)
                                        .Add("rect", &Sprite::rect)
                                        .Add("border", &Sprite::border)
                                        .Add("pixelsPerUnit", &Sprite::pixelsPerUnit))

glm::vec4 Sprite::pixelRect() const {
    if (rect.z > 0 && rect.w > 0) return rect;
    if (!texture) return glm::vec4(0, 0, 1, 1);
    return glm::vec4(0, 0, float(texture->width()), float(texture->height()));
}

glm::vec2 Sprite::size() const {
    const glm::vec4 r = pixelRect();
    // The floor guards against division by a zero or negative pixelsPerUnit.
    return glm::vec2(r.z, r.w) / std::max(pixelsPerUnit, 1e-6f);
}

glm::vec2 Sprite::UV(glm::vec2 fraction) const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return fraction;
    // For a rect of (64, 0, 32, 32) in a 128 x 128 texture, fraction (0, 0) maps to (0.5, 0.25).
    const glm::vec4 r = pixelRect();
    // Texture rows run top first, so v grows downwards while the fraction grows upwards.
    return {(r.x + fraction.x * r.z) / float(texture->width()),
            (r.y + (1 - fraction.y) * r.w) / float(texture->height())};
}

}  // namespace br
