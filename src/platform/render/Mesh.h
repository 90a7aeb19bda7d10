#pragma once
// Triangles to draw: per-vertex positions, normals, uvs and colours, index lists split into
// sub-meshes (one material each), and for skinned meshes the bone weights, bind poses and
// blend shapes. Kept on the CPU side; the backend uploads a mesh when it first draws it and
// again after MarkChanged.
//
// Triangles face the side from which their corners run clockwise, which in the engine's
// left-handed space is the side cross(b - a, c - a) points to.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/render/Bounds.h"
#include "platform/util/Color.h"
#include "platform/util/Result.h"

namespace br {

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Up to four bones per vertex; weights sum to 1.
struct BoneWeight {
    glm::u16vec4 bones{0};
    glm::vec4 weights{0};
};

// A shape the mesh can blend towards: offsets of every vertex (and normal) at full weight.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;  // empty: normals stay as they are
};

class Mesh final : public Asset {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of every index
    std::vector<BoneWeight> boneWeights;
    std::vector<glm::mat4> bindposes;  // per bone: mesh space to the bone's space at rest
    std::vector<BlendShape> blendShapes;

    int vertexCount() const { return int(vertices.size()); }
    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    int blendShapeCount() const { return int(blendShapes.size()); }
    // -1 when the mesh has no blend shape of that name.
    int GetBlendShapeIndex(std::string_view shapeName) const;

    // Local bounds, kept by RecalculateBounds (generators and loaders call it). They include
    // every blend shape at full weight, so culling never drops an inflated shape.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Checks that every array matches the vertex count and every index is in range.
    Result<void> Validate() const;

    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace br
