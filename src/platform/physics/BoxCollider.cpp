/*
 * Supplies the box geometry behind a collider: the Bullet shape, and closest-point, volume and
 * sphere-cast answers. These share HalfExtents, so they agree on the scaled size, and they work in
 * a space centred on the box.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ShapeGeometry.h"

namespace br {

BR_REGISTER_COMPONENT(BoxCollider, .executionOrder = -1000,
                      .fields = FieldTable::Of<BoxCollider>()
                                    .Inherit<Collider>()
                                    .Add("center", &BoxCollider::center)
                                    .Add("size", &BoxCollider::size))

namespace {
glm::vec3 HalfExtents(glm::vec3 size, glm::vec3 scale) {
    // abs accepts mirrored scales, and the floor gives a flat box some thickness: size (2, 0, 2)
    // at scale 1 becomes (1, 0.0001, 1).
    return glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
}
}  // namespace

Collider::ShapeKey BoxCollider::shapeKey() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale) {
    glm::vec3 half = HalfExtents(size, scale);
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet rounds a box's edges by its margin, inside the extents; a thin box keeps a
    // thinner rounding.
    float thinnest = std::min({half.x, half.y, half.z});
    // A thinnest half extent of 0.1 gives 0.025; from 0.16 up the cap of 0.04 holds.
    shape->setMargin(std::min(0.04f, thinnest * 0.25f));
    return shape;
}

glm::vec3 BoxCollider::ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const {
    glm::vec3 half = HalfExtents(size, scale);
    // A point on the surface counts as inside, and an inside point comes back unchanged from the
    // clamp.
    inside = glm::all(glm::lessThanEqual(glm::abs(p), half));
    return glm::clamp(p, -half, half);
}

float BoxCollider::Volume(glm::vec3 scale) const {
    glm::vec3 extents = HalfExtents(size, scale) * 2.0f;
    return extents.x * extents.y * extents.z;
}

bool BoxCollider::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                       glm::vec3 scale, ShapeHit& hit) const {
    glm::vec3 half = HalfExtents(size, scale);
    if (!CastSphereAtBox(origin, direction, radius, half, maxDistance, hit.distance, hit.normal))
        return false;
    // Steps back from the sphere's centre to the contact: radius 1 against a face at x = 2 stops
    // at x = 3, giving 2. The clamp keeps the point on the box despite rounding.
    hit.point = glm::clamp(origin + direction * hit.distance - hit.normal * radius, -half, half);
    return true;
}

void BoxCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                       std::vector<int>& indices) const {
    // The matrix already carries the scale, so the plain half size is passed; HalfExtents would
    // apply it twice.
    AppendBox(transform()->localToWorldMatrix(), center, size * 0.5f, vertices, indices);
}

}  // namespace br
