#pragma once
// An image the renderer can draw: pixels kept on the CPU side (RGBA, 8 bits a channel, rows
// top first), uploaded by the backend when it first draws it or after a change. Sprites, the
// font atlas and render targets read back for screenshots all use it. Loaded from PNG files
// by the asset store; made in code for generated images. A RenderTexture is a texture whose
// pixels live on the device only: a camera draws into it and the interface shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/Asset.h"

namespace br {

enum class TextureFilter { Linear, Point };
enum class TextureWrap { Clamp, Repeat };

class Texture : public virtual Asset {
public:
    Texture() = default;
    Texture(int width, int height) { Resize(width, height); }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(size_t(width) * size_t(height) * 4, 0);
        ++version_;
    }
    // Writable pixels; call MarkChanged when done so the backend uploads them again.
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }
    // Bumped by every change; the backend compares it with what it uploaded.
    uint64_t version() const { return version_; }
    // True for a RenderTexture: its pixels() stay empty, the backend draws into it.
    virtual bool isRenderTarget() const { return false; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;

protected:
    int width_ = 0, height_ = 0;

private:
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace br
