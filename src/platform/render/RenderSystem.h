#pragma once
// Drawing, as the engine's frame meets it: in the render phase (after destruction) the frame
// is prepared on the CPU side (cameras, culling, skinning, particles, lines, decals, sorting)
// and handed to the backend, the interface's list last, on top of the 3D scene. Screenshots
// are read back right after a frame is drawn.
//
// The interface hands over its list in one of two ways:
//   SetUIProvider(fill)  `fill` is called during the render phase, every frame, to fill the
//                        frame's list (the interface toolkit registers itself once)
//   SubmitUI(list)       appends a list to the next frame drawn (one-off overlays, tests)
// Both may be used; submitted lists land on top of the provider's. A frame that draws nothing
// (headless, or skipped before a screenshot) calls the interface's layout hook instead of its
// provider, when it has one: the interface stays laid out without building unseen geometry.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/FramePacket.h"
#include "platform/render/RenderBackend.h"
#include "platform/util/Result.h"

namespace br {

class Assets;

// Teaches an asset store to read textures (".png") and models (".glb"). The render system does
// it for the engine's store when it starts; a store made without one can call it too.
void RegisterRenderLoaders(Assets& assets);

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    static RenderSystem& Get();
    static RenderSystem* Find();  // none when the engine runs without rendering

    const char* name() const override { return "render"; }
    void Render() override;

    // ---- the interface ------------------------------------------------------------------
    using UIProvider = std::function<void(DrawList2D& list)>;
    void SetUIProvider(UIProvider provider) { uiProvider_ = std::move(provider); }
    using UILayout = std::function<void()>;
    void SetUILayout(UILayout layout) { uiLayout_ = std::move(layout); }
    void SubmitUI(const DrawList2D& list);

    // ---- frames -------------------------------------------------------------------------
    RenderBackend& backend() { return *backend_; }
    bool drawsPixels() const { return backend_->drawsPixels(); }
    // A screenshot run skips drawing the frames before the one it keeps.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // The two halves of Render, for the benchmark to time on their own.
    void PrepareFrame();
    void DrawFrame();
    const FramePacket& lastFrame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    // ---- screenshots --------------------------------------------------------------------
    // Writes the last frame drawn to a PNG file.
    Result<void> SaveScreenshot(const std::filesystem::path& file);
    // Writes the next frame drawn, then calls `done` (if given) with the outcome.
    void RequestScreenshot(std::filesystem::path file,
                           std::function<void(const Result<void>&)> done = nullptr);

private:
    void FillInterface();

    std::unique_ptr<RenderBackend> backend_;
    FrameBuilder builder_;
    FramePacket frame_;
    RenderStats stats_;
    UIProvider uiProvider_;
    UILayout uiLayout_;
    DrawList2D submitted_;
    bool drawing_ = true;
    bool frameDrawn_ = false;
    struct PendingShot {
        std::filesystem::path file;
        std::function<void(const Result<void>&)> done;
    };
    std::vector<PendingShot> pendingShots_;
};

}  // namespace br
