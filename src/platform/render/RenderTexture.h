#pragma once
// A texture a camera draws into (Camera::targetTexture) and the interface shows (a RawImage
// whose texture it is): the shop's turning 3D preview. Its pixels live on the device only;
// the backend makes a framebuffer for it the first time it is drawn or shown, multisampled and
// resolved when the window is, and the interface shows the latest frame drawn into it. A frame
// that draws nothing (headless) never makes one. Authored as a data asset so that a camera and
// the image that shows it name the same one:
//
//     {"type": "RenderTexture", "fields": {"width": 512, "height": 512}}
//
// What a camera draws into it is premultiplied by its alpha (a clear of alpha 0 leaves the
// rest transparent), and the interface composes it so.

#include "platform/content/Asset.h"
#include "platform/render/Texture.h"

namespace br {

class RenderTexture final : public Texture, public DataAsset {
    BR_TYPE(RenderTexture)

public:
    RenderTexture() : RenderTexture(256, 256) {}
    RenderTexture(int width, int height);

    bool isRenderTarget() const override { return true; }
};

}  // namespace br
