#pragma once
// A texture that small coverage images are packed into, row by row: the glyphs of every font
// and size, and the generated shapes. Pixels are white with the coverage in alpha, so whatever
// shares an atlas draws in one batch. When full it grows (rows keep their place, so what is
// already packed stays valid) up to its largest size; past that, Reserve gives nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/render/Texture.h"

namespace br {

class UIAtlas {
public:
    UIAtlas(int width, int height, int maxSize);

    // Room for a w×h image, with a clear pixel around it so neighbours never bleed together.
    std::optional<glm::ivec2> Reserve(int w, int h);
    // Coverage rows (one byte a pixel, `pitch` bytes apart) into the reserved place.
    void Write(glm::ivec2 at, int w, int h, const uint8_t* coverage, int pitch);
    // Forgets everything packed; generation() tells holders of old places.
    void Clear();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    uint32_t generation() const { return generation_; }

private:
    bool Grow();

    std::shared_ptr<Texture> texture_;
    int maxSize_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    uint32_t generation_ = 1;
};

}  // namespace br
