#pragma once
// A ball of `radius` around `center`. The largest axis of the object's scale scales the
// radius: a sphere stays a sphere.

#include "platform/physics/Collider.h"

namespace br {

class SphereCollider final : public Collider {
    BR_TYPE(SphereCollider)

public:
    glm::vec3 center{0};
    float radius = 0.5f;

    void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                              std::vector<int>& indices) const override;
    // The radius in world units.
    float worldRadius() const;

protected:
    ShapeKey shapeKey() const override;
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) override;
    glm::vec3 localCenter() const override { return center; }
    glm::vec3 ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const override;
    float Volume(glm::vec3 scale) const override;
    bool Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
              glm::vec3 scale, ShapeHit& hit) const override;
};

}  // namespace br
