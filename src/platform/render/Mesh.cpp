/*
 * Answers lookups on a mesh's arrays, derives its bounds and normals from them, and checks that
 * they agree. Nothing here runs by itself: code that changes vertices or blend shapes calls the
 * recalculating methods afterwards. RecalculateNormals marks the mesh as changed, but
 * RecalculateBounds does not.
 */
#include "platform/render/Mesh.h"

#include <fmt/format.h>

namespace br {

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) return SubMesh{0, uint32_t(indices.size())};
    if (!BR_ASSERT(index >= 0 && index < int(subMeshes.size()), "sub-mesh index out of range"))
        return SubMesh{};
    return subMeshes[size_t(index)];
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return int(i);
    return -1;
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds();
    for (const glm::vec3& v : vertices)
        bounds_.Encapsulate(v);
    // Each shape is added alone at full weight; the box does not allow for several shapes at once.
    for (const BlendShape& shape : blendShapes)
        for (size_t i = 0; i < shape.deltaVertices.size() && i < vertices.size(); ++i)
            bounds_.Encapsulate(vertices[i] + shape.deltaVertices[i]);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product is as long as twice the triangle's area, so summing it unnormalised
        // lets larger triangles count for more at a shared vertex.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float length = glm::length(n);
        // A vertex with no triangles, or whose normals cancel out, gets straight up, as dividing
        // by a length near zero would give NaN or wild values.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

Result<void> Mesh::Validate() const {
    const size_t n = vertices.size();
    auto fail = [&](const std::string& what) {
        return Error{fmt::format("mesh \"{}\": {}", name, what)};
    };
    if (!normals.empty() && normals.size() != n) return fail("a normal for every vertex");
    if (!uv.empty() && uv.size() != n) return fail("a uv for every vertex");
    if (!colors.empty() && colors.size() != n) return fail("a colour for every vertex");
    if (!boneWeights.empty() && boneWeights.size() != n)
        return fail("bone weights for every vertex");
    if (indices.size() % 3 != 0) return fail("indices in threes (triangles)");
    for (uint32_t i : indices)
        if (i >= n) return fail(fmt::format("indices below the vertex count {} ({} is not)", n, i));
    // Widened before adding, since a 32-bit sum could wrap round and pass.
    for (const SubMesh& s : subMeshes)
        if (size_t(s.firstIndex) + s.indexCount > indices.size())
            return fail("sub-meshes inside the index list");
    // Without bind poses there is no bone count to test against. Slots of zero weight are passed
    // over, so their bone numbers may hold anything.
    if (!bindposes.empty())
        for (const BoneWeight& w : boneWeights)
            for (int k = 0; k < 4; ++k)
                if (w.weights[k] > 0 && w.bones[k] >= bindposes.size())
                    return fail(fmt::format("bones below the bone count {}", bindposes.size()));
    for (const BlendShape& s : blendShapes) {
        if (s.deltaVertices.size() != n)
            return fail(fmt::format("blend shape \"{}\" with an offset for every vertex", s.name));
        if (!s.deltaNormals.empty() && s.deltaNormals.size() != n)
            return fail(
                fmt::format("blend shape \"{}\" with a normal offset for every vertex", s.name));
    }
    return Ok();
}

}  // namespace br
