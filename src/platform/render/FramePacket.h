#pragma once
// One frame as the backend draws it: the look shared by all cameras, each camera's sorted
// draws, the dynamic geometry built this frame, and the interface on top. The frame builder
// fills it on the CPU side; the backend only reads it.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderView.h"

namespace br {

struct EnvironmentPacket {
    bool hasLight = false;
    glm::vec3 lightDirection{0, -1, 0};  // the way the light travels
    Color lightColor = Color::black();   // colour times intensity
    Color ambientSky, ambientEquator, ambientGround;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 1;
    Color skyTop, skyHorizon, skyBottom;
    std::optional<ShadeParams> skybox;
};

struct ViewPacket {
    std::shared_ptr<const RenderTexture> target;  // null: the window
    glm::vec4 viewport{0};                        // pixels from the bottom left
    glm::mat4 worldToClip{1};
    glm::vec3 cameraPosition{0};
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background;
    std::vector<DrawItem> opaque;       // front to back
    std::vector<DrawItem> transparent;  // by queue, sorting order, then back to front
};

struct RenderStats {
    int views = 0;
    int drawCalls = 0;
    int64_t triangles = 0;
    int opaqueItems = 0;
    int transparentItems = 0;
    int uiCommands = 0;
    size_t dynamicVertices = 0;
};

struct FramePacket {
    uint64_t frame = 0;
    int width = 0, height = 0;
    EnvironmentPacket environment;
    std::vector<ViewPacket> views;
    std::vector<RenderVertex> vertices;  // dynamic geometry of every view
    std::vector<uint32_t> indices;
    DrawList2D ui;
    bool uiHasCamera = false;  // world-space interface batches need the main camera
    glm::mat4 uiWorldToClip{1};
    glm::vec4 uiViewport{0};

    void Clear() {
        views.clear();
        vertices.clear();
        indices.clear();
        ui.Clear();
        uiHasCamera = false;
    }
};

}  // namespace br
