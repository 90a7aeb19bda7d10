#pragma once
// A collider made of triangles: the `vertices` and `indices` (three per triangle) of its
// fields, in the object's local units, or a built-in shape. Models will feed it their meshes
// once they load; until then content and code give the triangles.
//
// A mesh is a surface, hit from its front side (see Collider::AppendWorldTriangles for the
// winding), unless `convex` asks for the solid hull of its vertices. On a body that moves by
// the simulation only a hull can collide, so such a mesh uses its hull and says so in the log.
// Code that edits the triangles after the collider joined the world calls SetMesh, which is
// how the change is noticed. An empty mesh is out of the world until it has triangles;
// triangles that do not add up (an index past the vertices) are refused with a line in the
// log that names the object and the index.

#include <array>

#include "platform/content/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace br {

// Built-in shapes: a 10 x 10 floor facing up, a 1 x 1 quad facing -Z (towards a camera that
// looks along +Z), a unit cube.
enum class MeshShape { Custom, Plane, Quad, Cube };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array names{"custom", "plane", "quad", "cube"};
};

class MeshCollider final : public Collider {
    BR_TYPE(MeshCollider)

public:
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    bool convex = false;
    MeshShape shape = MeshShape::Custom;

    MeshCollider();
    ~MeshCollider() override;

    void SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices);
    void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
    glm::vec3 ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const override;
    float Volume(glm::vec3 scale) const override;
    bool Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
              glm::vec3 scale, ShapeHit& hit) const override;
    bool Touches(glm::vec3 center, float radius, glm::vec3 scale) const override;
    bool isSolid() const override;

private:
    struct Built;
    // The triangles in use: the fields, or the built-in shape's.
    void Triangles(std::vector<glm::vec3>& outVertices, std::vector<int>& outIndices) const;
    bool Validate(const std::vector<glm::vec3>& v, const std::vector<int>& i) const;
    // Whether a cast along `direction` (in the shape's frame) meets a triangle from behind.
    bool FacesAway(int triangle, glm::vec3 direction) const;

    std::unique_ptr<Built> built_;  // what the current shape was made from
    uint32_t revision_ = 0;
};

}  // namespace br
