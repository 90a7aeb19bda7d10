/*
 * Declares the box form of Collider: two public fields and overrides of the base's hooks, while
 * joining and leaving the world stay with the base class.
 */
#pragma once
// A box of `size` around `center`, both in the object's local units.

#include "platform/physics/Collider.h"

namespace br {

class BoxCollider final : public Collider {
    BR_TYPE(BoxCollider)

public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
    // shapePosition() puts this point through the transform, so the shape's frame has its origin
    // at `center`, not at the object's origin.
    glm::vec3 localCenter() const override { return center; }
    glm::vec3 ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const override;
    float Volume(glm::vec3 scale) const override;
    bool Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
              glm::vec3 scale, ShapeHit& hit) const override;
};

}  // namespace br
