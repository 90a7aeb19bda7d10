/*
 * Deforms a mesh on the CPU by blend shapes and bones, and hands the result to the frame's dynamic
 * buffer. The mesh is set from code or looked up in the model on waking. The first camera to
 * collect the renderer in a frame triggers the skinning, and later cameras in that frame draw the
 * same vertices with index ranges of their own. Skinned vertices are already in world space, so
 * the draws carry no object matrix. Baking goes through the same routine.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Model.h"
#include "platform/render/RenderView.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(SkinnedMeshRenderer,
                      .fields = FieldTable::Of<SkinnedMeshRenderer>()
                                    .Inherit<Renderer>()
                                    .Add("model", &SkinnedMeshRenderer::model)
                                    .Add("meshName", &SkinnedMeshRenderer::meshName)
                                    .Add("bones", &SkinnedMeshRenderer::bones)
                                    .Optional("rootBone", &SkinnedMeshRenderer::rootBone)
                                    .Add("blendShapeWeights",
                                         &SkinnedMeshRenderer::blendShapeWeights))

void SkinnedMeshRenderer::Awake() {
    // A mesh set from code beforehand is kept. With no name given, the model's first mesh is used.
    if (!mesh_ && model) {
        auto found = meshName.empty() ? (model->meshes.empty() ? nullptr : model->meshes.front())
                                      : model->FindMesh(meshName);
        if (!found)
            Log::Warning("{}: the model {} has no mesh \"{}\"; nothing is drawn",
                         gameObject()->name, model->path(), meshName);
        SetSharedMesh(found);
    }
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (!mesh_) return;
    // One weight per shape: authored weights are kept, missing ones start at 0 and extra ones are
    // dropped.
    blendShapeWeights.resize(mesh_->blendShapes.size(), 0.0f);
    if (!mesh_->bindposes.empty() && bones.size() != mesh_->bindposes.size())
        Log::Warning("{}: {} bones for a mesh bound to {}; the missing ones follow the object",
                     gameObject()->name, bones.size(), mesh_->bindposes.size());
}

int SkinnedMeshRenderer::blendShapeCount() const {
    return mesh_ ? mesh_->blendShapeCount() : 0;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    return mesh_ ? mesh_->GetBlendShapeIndex(name) : -1;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || size_t(index) >= blendShapeWeights.size()) return 0;
    return blendShapeWeights[size_t(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!BR_ASSERT(index >= 0 && index < blendShapeCount(), "blend shape index out of range"))
        return;
    blendShapeWeights[size_t(index)] = weight;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!mesh_) return Bounds();
    if (mesh_->bindposes.empty() || bones.empty())
        return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
    // Around every bone, as far out as the mesh reaches from its centre: loose, but it never
    // drops a mesh that the bones have carried somewhere its rest pose does not reach.
    Bounds b;
    // The largest axis scale of any bone, taken as an absolute value because a mirrored bone
    // scales by a negative amount.
    float scale = 0;
    for (const Ref<Transform>& bone : bones)
        if (Transform* t = bone.get()) {
            b.Encapsulate(t->position());
            glm::vec3 s = glm::abs(t->lossyScale());
            scale = std::max(scale, std::max(s.x, std::max(s.y, s.z)));
        }
    if (b.empty()) return mesh_->bounds().Transformed(transform()->localToWorldMatrix());
    const Bounds& local = mesh_->bounds();
    // Extents of (0, 3, 4) about a centre at (0, 1, 0) give a reach of 5 + 1 = 6; with a largest
    // bone scale of 2, Expand gets 2 * 6 * 2 = 24. The small floor on the scale keeps some margin
    // when the bones are scaled to nothing.
    float reach = glm::length(local.extents()) + glm::length(local.center());
    b.Expand(2 * reach * std::max(scale, 1e-3f));
    return b;
}

// Needs a mesh, and `out` must hold at least as many entries as it has vertices. Shapes are
// applied in mesh space first, then the bones or the object's matrix carry the result to world
// space.
void SkinnedMeshRenderer::Skin(std::span<RenderVertex> out) const {
    const Mesh& m = *mesh_;
    const size_t n = m.vertices.size();
    // Optional arrays count only when they match the vertex count; otherwise the normal points up,
    // the uv is zero and the colour is white.
    const bool hasNormals = m.normals.size() == n, hasUv = m.uv.size() == n,
               hasColors = m.colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
        out[i].position = m.vertices[i];
        out[i].normal = hasNormals ? m.normals[i] : glm::vec3(0, 1, 0);
        out[i].uv = hasUv ? m.uv[i] : glm::vec2(0);
        out[i].color = hasColors ? PackColor(m.colors[i]) : 0xffffffffu;
    }
    for (size_t s = 0; s < m.blendShapes.size() && s < blendShapeWeights.size(); ++s) {
        // Weights are percentages: 50 applies half of each delta. The shapes' deltas add up.
        const float w = blendShapeWeights[s] * 0.01f;
        if (w == 0) continue;
        const BlendShape& shape = m.blendShapes[s];
        if (shape.deltaVertices.size() != n) continue;  // a mesh made in code may be short
        for (size_t i = 0; i < n; ++i)
            out[i].position += shape.deltaVertices[i] * w;
        if (shape.deltaNormals.size() == n)
            for (size_t i = 0; i < n; ++i)
                out[i].normal += shape.deltaNormals[i] * w;
    }

    const glm::mat4& object = transform()->localToWorldMatrix();
    if (m.bindposes.empty() || m.boneWeights.size() != n) {
        // The inverse transpose keeps normals perpendicular to the surface when the object is
        // scaled unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(object)));
        for (size_t i = 0; i < n; ++i) {
            out[i].position = glm::vec3(object * glm::vec4(out[i].position, 1));
            out[i].normal = glm::normalize(normalMatrix * out[i].normal);
        }
        return;
    }
    auto& matrices = boneMatrices_;
    matrices.resize(m.bindposes.size());
    for (size_t b = 0; b < m.bindposes.size(); ++b) {
        Transform* bone = b < bones.size() ? bones[b].get() : nullptr;
        // The bind pose takes a vertex from mesh space to the bone's space, and the bone's matrix
        // takes it on to the world. A missing bone uses the object's matrix in its place.
        matrices[b] = (bone ? bone->localToWorldMatrix() : object) * m.bindposes[b];
    }
    // A bone past the bind poses (a mesh made in code) follows the object rather than crash.
    auto bone = [&](uint16_t b) -> const glm::mat4& {
        return b < matrices.size() ? matrices[b] : object;
    };
    for (size_t i = 0; i < n; ++i) {
        const BoneWeight& bw = m.boneWeights[i];
        // The first influence is taken whatever its weight, to start the sum. The four weights
        // need to add up to 1, because the position's w is dropped, not divided out.
        glm::mat4 skin = bone(bw.bones[0]) * bw.weights[0];
        for (int k = 1; k < 4; ++k)
            if (bw.weights[k] > 0) skin += bone(bw.bones[k]) * bw.weights[k];
        out[i].position = glm::vec3(skin * glm::vec4(out[i].position, 1));
        glm::vec3 normal = glm::mat3(skin) * out[i].normal;
        // Opposing bones can cancel a normal to nothing, and dividing by that length would give
        // NaN.
        float length = glm::length(normal);
        out[i].normal = length > 1e-12f ? normal / length : glm::vec3(0, 1, 0);
    }
}

// Positions come out in world space, not the object's. Without a mesh the lists end up empty.
void SkinnedMeshRenderer::BakeMesh(std::vector<glm::vec3>& positions,
                                   std::vector<glm::vec3>* normals) const {
    positions.clear();
    if (normals) normals->clear();
    if (!mesh_) return;
    std::vector<RenderVertex> v(mesh_->vertices.size());
    Skin(v);
    for (const RenderVertex& r : v) {
        positions.push_back(r.position);
        if (normals) normals->push_back(r.normal);
    }
}

void SkinnedMeshRenderer::Collect(RenderView& view) {
    if (!mesh_ || mesh_->vertices.empty()) return;
    const Mesh& m = *mesh_;
    // Skinned once a frame into the shared dynamic buffer; later cameras reuse the vertices.
    if (skinnedFrame_ != view.frame) {
        DynamicRange r = view.Allocate(m.vertices.size(), 0);
        Skin(view.Vertices(r));
        skinnedFrame_ = view.frame;
        skinnedFirstVertex_ = r.firstVertex;
    }
    const Bounds world = bounds();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        SubMesh sub = m.GetSubMesh(s);
        // A sub-mesh reaching past the end of the index list is skipped, so the copy below can't
        // read beyond it.
        if (size_t(sub.firstIndex) + sub.indexCount > m.indices.size()) continue;
        // Indices are copied unchanged because they count from the range's first vertex. This
        // allocation reserves no vertices of its own, so the range is then pointed at the skinned
        // block.
        DynamicRange r = view.Allocate(0, sub.indexCount);
        auto idx = view.Indices(r);
        std::copy(m.indices.begin() + sub.firstIndex,
                  m.indices.begin() + sub.firstIndex + sub.indexCount, idx.begin());
        r.firstVertex = skinnedFirstVertex_;
        r.vertexCount = uint32_t(m.vertices.size());
        const Material& mat = MaterialOf(size_t(s), DefaultMaterials::Lit());
        view.DrawDynamic(r, mat.Shade(&propertyBlock()), mat.queue(), world, sortingOrder,
                         gameObject()->layer());
    }
}

}  // namespace br
