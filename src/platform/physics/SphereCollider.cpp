/*
 * Answers contact, query, mass and drawing requests for a ball, working in a frame whose origin is
 * the ball's centre. The Bullet shape, closest point, volume, cast and triangles all take their
 * radius from one helper, so simulation and queries agree on the size.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ShapeGeometry.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(SphereCollider, .executionOrder = -1000,
                      .fields = FieldTable::Of<SphereCollider>()
                                    .Inherit<Collider>()
                                    .Add("center", &SphereCollider::center)
                                    .Add("radius", &SphereCollider::radius))

namespace {
// Signs in radius and scale are dropped: radius 0.5 under scale (1, -3, 2) gives 1.5. The floor
// keeps a zero radius or scale from making an empty shape.
float ScaledRadius(float radius, glm::vec3 scale) {
    glm::vec3 a = glm::abs(scale);
    return std::max(std::abs(radius) * std::max({a.x, a.y, a.z}), 1e-4f);
}
}  // namespace

float SphereCollider::worldRadius() const {
    return ScaledRadius(radius, shapeScale());
}

Collider::ShapeKey SphereCollider::shapeKey() const {
    return {center.x, center.y, center.z, radius, 0, 0, 0, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale) {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

glm::vec3 SphereCollider::ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const {
    float r = ScaledRadius(radius, scale);
    float d = glm::length(p);
    inside = d <= r;
    // Outside, d exceeds r, which is at least 1e-4, so the division cannot hit zero; a point at
    // the centre counts as inside.
    return inside ? p : p * (r / d);
}

float SphereCollider::Volume(glm::vec3 scale) const {
    float r = ScaledRadius(radius, scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

bool SphereCollider::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                          glm::vec3 scale, ShapeHit& hit) const {
    float r = ScaledRadius(this->radius, scale);
    if (!CastSphereAtSphere(origin, direction, radius, glm::vec3(0), r, maxDistance, hit.distance))
        return false;
    glm::vec3 at = origin + direction * hit.distance;
    // The normal runs from this ball's centre to the caster's centre at impact; when the two
    // coincide it has no direction, so the cast's reverse stands in.
    hit.normal = glm::length(at) > 1e-9f ? glm::normalize(at) : -direction;
    hit.point = hit.normal * r;
    return true;
}

void SphereCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                          std::vector<int>& indices) const {
    AppendRevolved(BallProfile(worldRadius()), shapePosition(), shapeRotation(), 1, vertices,
                   indices);
}

}  // namespace br
