#pragma once
// What draws a prepared frame: the OpenGL backend on a device, the null backend where there
// is none (headless runs). The render system talks to either through this.

#include <memory>

#include "platform/render/FramePacket.h"
#include "platform/render/Texture.h"
#include "platform/util/Result.h"

namespace br {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // False for the null backend: nothing is prepared for it and nothing can be read back.
    virtual bool drawsPixels() const = 0;
    virtual void Draw(const FramePacket& frame, RenderStats& stats) = 0;
    // The pixels of the last frame drawn, rows top first.
    virtual Result<std::shared_ptr<Texture>> ReadPixels() = 0;
    // Waits until the device has finished every command given so far.
    virtual void Finish() {}
};

// No device: frames are counted, not drawn.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void Draw(const FramePacket&, RenderStats&) override { ++framesSeen; }
    Result<std::shared_ptr<Texture>> ReadPixels() override {
        return Error{"a headless run has no pixels to read (it draws with the null renderer)"};
    }
    uint64_t framesSeen = 0;
};

}  // namespace br
