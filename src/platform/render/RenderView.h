#pragma once
// What a renderer component sees of the camera it is being drawn for, and where it puts its
// draws: meshes it owns, or geometry it builds for this frame (particles, lines, skinned
// vertices) in the frame's shared dynamic buffer. Filled by the frame builder, read by the
// backend; game code never touches it.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace br {

// The vertex every backend draws: position, normal, uv and a packed RGBA8 colour.
struct RenderVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    uint32_t color;
};

inline uint32_t PackColor(const Color& c) {
    auto byte = [](float v) { return uint32_t(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A stretch of the frame's dynamic vertices and indices; indices count from firstVertex.
struct DynamicRange {
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;  // null: a range of the frame's dynamic geometry
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;  // dynamic geometry only
    ShadeParams shade;
    glm::mat4 model{1};
    Bounds bounds;  // world space
    int queue = Material::kOpaqueQueue;
    int sortingOrder = 0;
    int layer = 0;
    float distance = 0;  // from the camera, for sorting
    bool decal = false;  // lies on a surface drawn before it: drawn pulled towards the camera
};

class RenderView {
public:
    glm::vec3 cameraPosition{0};
    glm::vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    glm::mat4 worldToClip{1};
    uint64_t frame = 0;  // the frame being built; per-frame caches compare against it

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;

    RenderView(std::vector<RenderVertex>& vertices, std::vector<uint32_t>& indices)
        : vertices_(vertices), indices_(indices) {}

    void DrawMesh(const std::shared_ptr<const Mesh>& mesh, int subMesh, const ShadeParams& shade,
                  int queue, const glm::mat4& model, const Bounds& worldBounds, int sortingOrder,
                  int layer);

    // Room for geometry built this frame; fill it through Vertices and Indices before asking
    // for more.
    DynamicRange Allocate(size_t vertexCount, size_t indexCount);
    std::span<RenderVertex> Vertices(const DynamicRange& r) {
        return {vertices_.data() + r.firstVertex, r.vertexCount};
    }
    std::span<uint32_t> Indices(const DynamicRange& r) {
        return {indices_.data() + r.firstIndex, r.indexCount};
    }
    // Gives back the unused end of the last allocation.
    void Shrink(DynamicRange& r, size_t vertexCount, size_t indexCount);
    void DrawDynamic(const DynamicRange& range, const ShadeParams& shade, int queue,
                     const Bounds& worldBounds, int sortingOrder, int layer);

private:
    void Add(DrawItem item);

    std::vector<RenderVertex>& vertices_;
    std::vector<uint32_t>& indices_;
};

}  // namespace br
