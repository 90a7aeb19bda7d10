#pragma once
// A texture shown as it is, without a sprite: the render target of a 3D preview (the shop's
// turning character), a photo. uvRect picks the part shown, as fractions of the texture from
// its bottom left.

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace br {

class RawImage final : public Graphic {
    BR_TYPE(RawImage)

public:
    std::shared_ptr<Texture> texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height

    void Populate(UIMeshWriter& out, const UIRect& rect) override;
};

}  // namespace br
