// The shapes of the stage's rules; see Geometry.h.

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/IDamageable.h"
#include "combat/Laser.h"
#include "core/Settings.h"
#include "platform/object/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace stagecheck {

// A collider that yields no vertices leaves the box with `lo` above `hi`, so `empty()` is true;
// callers test that before using its centre or bounds.
Box WorldBox(const br::Collider& collider) {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    collider.AppendWorldTriangles(vertices, indices);
    Box box;
    for (glm::vec3 v : vertices) {
        box.lo = glm::min(box.lo, v);
        box.hi = glm::max(box.hi, v);
    }
    return box;
}

bool Touches(const br::Collider& collider, const EnemyPath& path) {
    const Box box = WorldBox(collider);
    if (box.empty() || path.corners.empty()) return false;
    std::vector<float> heights;
    // A tall body is tried as three spheres, a short one as a single sphere at its middle. With
    // radius 0.2, bottom 0.08 and top 1.28, the height 1.2 exceeds 0.4, so the centres sit at
    // 0.28, 0.68 and 1.08.
    if (path.top - path.bottom > 2 * path.radius)
        heights = {path.bottom + path.radius, (path.bottom + path.top) * 0.5f,
                   path.top - path.radius};
    else
        heights = {(path.bottom + path.top) * 0.5f};
    const auto touches = [&](glm::vec3 feet) {
        for (float h : heights) {
            const glm::vec3 body = feet + glm::vec3(0, h, 0);
            // The box widened by the radius cheaply rules out far probes before the closest point
            // is asked for.
            if (!box.Holds(body, path.radius)) continue;
            if (glm::distance(collider.ClosestPoint(body), body) <= path.radius) return true;
        }
        return false;
    };
    // The loop below starts each stretch at k = 1, so the first corner is tried here; this also
    // covers a walk of one corner.
    if (touches(path.corners.front())) return true;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        // Rounding up keeps probes at most `kPathStep` apart: 0.6 m gives 3 steps of 0.2 m. At
        // least one step avoids dividing by zero when two corners coincide.
        const int steps = std::max(1, int(std::ceil(glm::distance(a, b) / kPathStep)));
        for (int k = 1; k <= steps; ++k)
            if (touches(glm::mix(a, b, float(k) / float(steps)))) return true;
    }
    return false;
}

float FlatDistanceToStretch(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec2 q(p.x, p.z), from(a.x, a.z), to(b.x, b.z);
    const glm::vec2 along = to - from;
    const float length2 = glm::dot(along, along);
    // Clamping keeps the nearest point between the ends; when both ends share x and z, t is 0 and
    // the distance is to `a`.
    const float t = length2 > 0 ? std::clamp(glm::dot(q - from, along) / length2, 0.0f, 1.0f) : 0;
    return glm::distance(q, from + t * along);
}

std::string BeamMiss(const br::IDamageable& aimedAt, glm::vec3 gun, glm::vec3 target,
                     const br::Transform& root) {
    const glm::vec3 towards = target - gun;
    const float distance = glm::length(towards);
    if (distance > br::Laser::kRange)
        return fmt::format("it is {:.1f} m away, the beam reaches {:.0f} m", distance,
                           br::Laser::kRange);
    const uint32_t enemies = 1u << br::Layers::NameToLayer("Enemy");
    br::Physics::SyncTransforms();
    br::RaycastHit hit;
    // The zero distance must be tested first, as the cast's direction divides by it.
    if (distance <= 0 ||
        !br::Physics::SphereCast(gun, br::Laser::kRadius, towards / distance, hit,
                                 br::Laser::kRange, br::Settings::GetSettings().hitMask & ~enemies))
        return "the beam meets nothing on its way";
    const auto* damageable =
        hit.gameObject ? hit.gameObject->GetComponentInParent<br::IDamageable>() : nullptr;
    // Compared by identity, so another damageable of the same kind still counts as in the way.
    if (damageable == &aimedAt) return {};
    return fmt::format("\"{}\" is in the way", hit.gameObject
                                                   ? PathBelow(&root, hit.gameObject->transform())
                                                   : "something");
}

}  // namespace stagecheck
