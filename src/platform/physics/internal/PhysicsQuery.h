#pragma once
// The work behind Physics' queries, with the rules for starting inside (see Physics.h).
//
// The query tree finds the candidates, nearest box first, so a cast that wants only its first
// hit stops as soon as nothing nearer can be left. The shapes then answer for themselves
// (Collider::Cast and Touches): exact for boxes, spheres and capsules, Bullet's own triangle and
// hull casts for meshes.

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/QueryTree.h"

namespace br {

class PhysicsScene;

class PhysicsQuery final {
public:
    struct Filter {
        uint32_t layerMask;
        QueryTriggerInteraction triggers;
        bool Accepts(const QueryTree::Leaf& leaf) const;
    };

    // A ray is a cast of radius 0: it skips solids it starts in. A wider cast reports what it
    // starts in at distance 0.
    static void Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                     Filter filter, bool all, std::vector<RaycastHit>& out);
    static void Overlap(glm::vec3 center, float radius, Filter filter, std::vector<Collider*>& out);

private:
    struct Shape;

    // The installed world brought up to date, or null (said once in the log).
    static PhysicsScene* Scene();
    static bool Better(const RaycastHit& a, const RaycastHit& b);
    static RaycastHit MakeHit(Collider& collider, glm::vec3 point, glm::vec3 normal, float distance,
                              int triangle);
};

}  // namespace br
