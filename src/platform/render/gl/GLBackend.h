#pragma once
// The OpenGL 3.3 core backend: draws a prepared frame into the current context's default
// framebuffer (through a multisampled buffer when asked), uploading meshes and textures the
// first time they are drawn and again after they change, and forgetting them when their
// assets are gone. Views of cameras with a target texture draw into a framebuffer of that
// texture's own (multisampled and resolved as the window is), which the interface then
// samples. It needs a current context (the window host makes one) for its whole life.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace br {

struct GLBackendOptions {
    int msaaSamples = 4;  // 0: draw straight into the default framebuffer
};

class GLBackend final : public RenderBackend {
public:
    // Fails with the reason when the context is older than 3.3 or a shader does not build.
    static Result<std::unique_ptr<GLBackend>> Create(GLBackendOptions options = {});
    ~GLBackend() override;

    const char* name() const override { return "opengl"; }
    bool drawsPixels() const override { return true; }
    void Draw(const FramePacket& frame, RenderStats& stats) override;
    Result<std::shared_ptr<Texture>> ReadPixels() override;
    void Finish() override;

    const std::string& device() const { return device_; }

private:
    struct MeshProgram {
        unsigned id = 0;
        int worldToClip, model, normalMatrix, textureST, texture, color, emission, cameraPosition,
            lightDirection, lightColor, ambientSky, ambientEquator, ambientGround, rim, rimPower,
            smoothness, fogMode, fogParams, fogColor, additive, flash, dissolve, dissolveEdge;
    };
    struct SkyProgram {
        unsigned id = 0;
        int clipToWorld, cameraPosition, top, horizon, bottom, panorama, texture, tint;
    };
    struct UiProgram {
        unsigned id = 0;
        int transform, texture, alphaOnly, premultiplied;
    };
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        bool broken = false;  // failed its check; not drawn until it changes
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        uint64_t version = 0;
        unsigned id = 0;
        bool mipmaps = false;
    };
    // The framebuffer of a render texture: `color` is what the interface samples; when
    // multisampled the views draw into `drawFbo` and are resolved into `fbo`.
    struct GpuTarget {
        std::weak_ptr<const Texture> owner;
        int width = 0, height = 0;
        unsigned fbo = 0, color = 0, depth = 0;
        unsigned drawFbo = 0, drawColor = 0, drawDepth = 0;
        bool broken = false;  // the device would not make it; not drawn until it is resized
    };

    explicit GLBackend(GLBackendOptions options) : options_(options) {}
    Result<void> Init();
    void EnsureTarget(int width, int height);
    GpuTarget* RenderTarget(const std::shared_ptr<const Texture>& texture);
    bool MakeRenderTarget(GpuTarget& t);
    void ResolveRenderTarget(const GpuTarget& t);
    static void DeleteRenderTarget(GpuTarget& t);
    void DrawView(const FramePacket& frame, const ViewPacket& view, RenderStats& stats);
    void DrawSky(const FramePacket& frame, const ViewPacket& view);
    void DrawItems(const FramePacket& frame, const ViewPacket& view,
                   const std::vector<DrawItem>& items, bool transparent, RenderStats& stats);
    void DrawInterface(const FramePacket& frame, RenderStats& stats);
    const MeshProgram& ProgramFor(const ShadeParams& shade) const;
    void UseMeshProgram(const MeshProgram& p, const FramePacket& frame, const ViewPacket& view);
    void BindTexture(const std::shared_ptr<const Texture>& texture, int wrap, bool forceFilter);
    unsigned MeshVao(const std::shared_ptr<const Mesh>& mesh);
    unsigned TextureId(const std::shared_ptr<const Texture>& texture, bool& mipmaps);
    void Forget();
    void UploadDynamic(const FramePacket& frame);

    GLBackendOptions options_;
    std::string device_;
    MeshProgram lit_, unlit_, litDissolve_, unlitDissolve_;
    SkyProgram sky_;
    UiProgram ui_;
    unsigned emptyVao_ = 0;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned white_ = 0, clear_ = 0;
    unsigned samplers_[2][2][2] = {};  // [filter point][wrap repeat][mipmaps]
    unsigned fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0, samples_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Texture*, GpuTexture> textures_;
    std::map<const Texture*, GpuTarget> targets_;
    uint64_t framesDrawn_ = 0;
    bool reportedError_ = false;
};

}  // namespace br
