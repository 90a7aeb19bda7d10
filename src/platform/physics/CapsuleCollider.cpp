/*
 * Turns the capsule's fields and a scale into a Bullet shape, a volume, nearest points, cast hits
 * and triangles. These all start from Measure, so they agree on axis, radius and straight part.
 * Queries run in the shape's frame, where the capsule is every point within the radius of the
 * segment from -tip to tip.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ShapeGeometry.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(CapsuleCollider, .executionOrder = -1000,
                      .fields = FieldTable::Of<CapsuleCollider>()
                                    .Inherit<Collider>()
                                    .Add("center", &CapsuleCollider::center)
                                    .Add("radius", &CapsuleCollider::radius)
                                    .Add("height", &CapsuleCollider::height)
                                    .Add("direction", &CapsuleCollider::direction))

CapsuleCollider::Dimensions CapsuleCollider::Measure(glm::vec3 scale) const {
    // Keeps the axis a valid vector index whatever number `direction` holds.
    int axis = std::clamp(int(direction), 0, 2);
    glm::vec3 a = glm::abs(scale);
    // With axis 1 and scale (2, 3, 1), a radius of 0.5 becomes 0.5 * max(1, 2) = 1. The floor
    // keeps the radius above zero.
    float r = std::max(std::abs(radius) * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]), 1e-4f);
    float length = std::abs(height) * a[axis];
    // Half the length less one cap: height 2 scaled by 3 is 6, and with radius 1 the straight half
    // is 6 / 2 - 1 = 2.
    return {axis, r, std::max(0.0f, length * 0.5f - r)};
}

Collider::ShapeKey CapsuleCollider::shapeKey() const {
    return {center.x, center.y, center.z, radius, height, float(direction), 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(glm::vec3 scale) {
    Dimensions d = Measure(scale);
    switch (d.axis) {
        case 0:
            // Bullet's capsules take the length of the straight part, without the caps.
            return std::make_unique<btCapsuleShapeX>(d.radius, d.halfCylinder * 2);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(d.radius, d.halfCylinder * 2);
        default:
            return std::make_unique<btCapsuleShape>(d.radius, d.halfCylinder * 2);
    }
}

glm::vec3 CapsuleCollider::ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const {
    Dimensions d = Measure(scale);
    glm::vec3 tip(0);
    tip[d.axis] = d.halfCylinder;
    glm::vec3 onAxis = ClosestPointOnSegment(p, -tip, tip);
    glm::vec3 out = p - onAxis;
    float len = glm::length(out);
    inside = len <= d.radius;
    // Outside, len is greater than a positive radius, so the division is never by zero.
    return inside ? p : onAxis + out * (d.radius / len);
}

float CapsuleCollider::Volume(glm::vec3 scale) const {
    Dimensions d = Measure(scale);
    float r2 = d.radius * d.radius;
    // The straight cylinder plus the two caps, which make one full ball.
    return Mathf::PI * r2 * (2 * d.halfCylinder) + 4.0f / 3.0f * Mathf::PI * r2 * d.radius;
}

bool CapsuleCollider::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                           glm::vec3 scale, ShapeHit& hit) const {
    Dimensions d = Measure(scale);
    glm::vec3 tip(0);
    tip[d.axis] = d.halfCylinder;
    if (!CastSphereAtCapsule(origin, direction, radius, -tip, tip, d.radius, maxDistance,
                             hit.distance))
        return false;
    glm::vec3 at = origin + direction * hit.distance;
    glm::vec3 out = at - ClosestPointOnSegment(at, -tip, tip);
    // The normal runs from the axis to the ball's centre. A centre on the axis gives no direction,
    // so the normal then faces back along the cast.
    hit.normal = glm::length(out) > 1e-9f ? glm::normalize(out) : -direction;
    // `at` is the centre of the cast ball; the contact lies one ball radius back towards the
    // capsule.
    hit.point = at - hit.normal * radius;
    return true;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                           std::vector<int>& indices) const {
    Dimensions d = Measure(shapeScale());
    AppendRevolved(CapsuleProfile(d.radius, d.halfCylinder), shapePosition(), shapeRotation(),
                   d.axis, vertices, indices);
}

}  // namespace br
