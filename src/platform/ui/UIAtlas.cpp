/*
 * Packs images left to right on shelves, each as high as its tallest image. Reserve finds a place,
 * doubling the texture through Grow until the image fits or the largest size is reached, and Write
 * then fills in the alpha there. Clear starts the packing over and raises the generation.
 */
#include "platform/ui/UIAtlas.h"

#include <algorithm>
#include <cstring>

namespace br {
namespace {
// Clear pixels on each side of an image: one of 10×12 takes up 12×14, and the place handed out is
// the corner inside that border.
constexpr int kGutter = 1;

void WhiteClear(Texture& t) {
    auto& px = t.mutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // Clear pixels are white too, so filtering at an image's edge blends only the alpha and
        // does not darken the colour.
        px[i] = px[i + 1] = px[i + 2] = 255;
        px[i + 3] = 0;
    }
}
}  // namespace

UIAtlas::UIAtlas(int width, int height, int maxSize)
    : texture_(std::make_shared<Texture>(width, height)), maxSize_(maxSize) {
    texture_->mipmaps = false;
    WhiteClear(*texture_);
    texture_->MarkChanged();
}

std::optional<glm::ivec2> UIAtlas::Reserve(int w, int h) {
    const int needW = w + 2 * kGutter, needH = h + 2 * kGutter;
    for (;;) {
        const int width = texture_->width(), height = texture_->height();
        // An image wider than the whole texture skips the shelves and goes straight to Grow.
        if (needW <= width) {
            if (cursorX_ + needW > width) {  // next shelf
                shelfY_ += shelfHeight_;
                shelfHeight_ = 0;
                cursorX_ = 0;
            }
            if (shelfY_ + needH <= height) {
                glm::ivec2 at(cursorX_ + kGutter, shelfY_ + kGutter);
                cursorX_ += needW;
                shelfHeight_ = std::max(shelfHeight_, needH);
                return at;
            }
        }
        if (!Grow()) return std::nullopt;
    }
}

bool UIAtlas::Grow() {
    const int width = texture_->width(), height = texture_->height();
    // The shorter side grows first: 256×256 becomes 512×256, then 512×512.
    const bool taller = height < width && height * 2 <= maxSize_;
    if (!taller && width * 2 > maxSize_) return false;
    // Resized in place, so the texture's version only ever goes up and the backend uploads it.
    const std::vector<uint8_t> old = texture_->pixels();
    texture_->Resize(taller ? width : width * 2, taller ? height * 2 : height);
    WhiteClear(*texture_);
    const size_t newWidth = size_t(texture_->width());
    // Copied row by row, because a wider texture has a longer stride.
    for (int y = 0; y < height; ++y)
        std::memcpy(&texture_->mutablePixels()[size_t(y) * newWidth * 4],
                    &old[size_t(y) * size_t(width) * 4], size_t(width) * 4);
    if (!taller) {
        // The shelves so far could now run on to the right; a fresh one keeps it simple.
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    texture_->MarkChanged();
    return true;
}

void UIAtlas::Write(glm::ivec2 at, int w, int h, const uint8_t* coverage, int pitch) {
    auto& px = texture_->mutablePixels();
    const size_t width = size_t(texture_->width());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[((size_t(at.y + y)) * width + size_t(at.x + x)) * 4 + 3] =
                coverage[size_t(y) * size_t(pitch) + size_t(x)];
    texture_->MarkChanged();
}

void UIAtlas::Clear() {
    WhiteClear(*texture_);
    texture_->MarkChanged();
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    // Growing does not raise this: pixel places stay valid, though their texture coordinates, as
    // fractions of the size, change.
    ++generation_;
}

}  // namespace br
