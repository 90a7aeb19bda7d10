#pragma once
// Draws a mesh bent by bones and blend shapes: each frame its vertices are blended towards
// the weighted shapes and then carried by the bones they are bound to (on the CPU, once per
// frame however many cameras see it). A mesh with blend shapes and no bones works too: it is
// carried by the object's own transform.
//     {"type": "SkinnedMeshRenderer", "fields": {"model": "models/blob.glb",
//      "bones": ["Blob/Root", "Blob/Root/Top"], "rootBone": "Blob/Root",
//      "blendShapeWeights": [0], "materials": ["materials/blob.json"]}}
//
// Blend shape weights are in percent: 0 is the rest shape, 100 the full shape.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/render/Renderer.h"

namespace br {

class Model;
class Mesh;
class Transform;
struct RenderVertex;

class SkinnedMeshRenderer final : public Renderer {
    BR_TYPE(SkinnedMeshRenderer)

public:
    std::shared_ptr<Model> model;
    std::string meshName;  // empty: the model's first mesh
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    std::vector<float> blendShapeWeights;

    std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

    int blendShapeCount() const;
    int GetBlendShapeIndex(std::string_view name) const;  // -1 when the mesh has none of that name
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // The vertices as this frame would draw them, in world space.
    void BakeMesh(std::vector<glm::vec3>& positions,
                  std::vector<glm::vec3>* normals = nullptr) const;

    void Awake() override;
    Bounds bounds() const override;
    void Collect(RenderView& view) override;

private:
    void Skin(std::span<RenderVertex> out) const;

    std::shared_ptr<const Mesh> mesh_;
    uint64_t skinnedFrame_ = 0;
    uint32_t skinnedFirstVertex_ = 0;
    mutable std::vector<glm::mat4> boneMatrices_;  // scratch for one skinning
};

}  // namespace br
