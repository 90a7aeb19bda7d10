#include "platform/physics/internal/PhysicsQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsScene.h"
#include "platform/physics/internal/ShapeGeometry.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

// A collider as a query meets it: where its shape's frame is, and how it is scaled.
struct PhysicsQuery::Shape {
    Collider* collider;
    btTransform frame;
    glm::vec3 scale;

    glm::vec3 ToLocal(glm::vec3 p) const { return ToGlm(frame.invXform(ToBt(p))); }
    glm::vec3 ToLocalDirection(glm::vec3 d) const {
        return ToGlm(frame.getBasis().transpose() * ToBt(d));
    }
    glm::vec3 ToWorld(glm::vec3 p) const { return ToGlm(frame * ToBt(p)); }
    glm::vec3 ToWorldDirection(glm::vec3 d) const { return ToGlm(frame.getBasis() * ToBt(d)); }
};

namespace {

constexpr float kSurfaceTolerance = 1e-5f;

// A direction made unit and a distance made finite, or false when there is nothing to cast.
bool Normalise(glm::vec3& direction, float& maxDistance) {
    float length = glm::length(direction);
    if (!(length > 1e-8f)) return false;
    direction /= length;
    maxDistance = std::isnan(maxDistance) ? -1 : std::min(maxDistance, Physics::MaxQueryDistance);
    return maxDistance >= 0;
}

}  // namespace

bool PhysicsQuery::Filter::Accepts(const QueryTree::Leaf& leaf) const {
    return (leaf.layerBit & layerMask) != 0 &&
           (!leaf.trigger || triggers == QueryTriggerInteraction::Collide);
}

PhysicsScene* PhysicsQuery::Scene() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        static bool said = false;
        if (!said)
            Log::Warning("Physics: a query ran with no physics world installed; it finds nothing");
        said = true;
        return nullptr;
    }
    world->scene().SyncForQuery();
    return &world->scene();
}

bool PhysicsQuery::Better(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->order_ < b.collider->order_;
}

RaycastHit PhysicsQuery::MakeHit(Collider& c, glm::vec3 point, glm::vec3 normal, float distance,
                                 int triangle) {
    // The collider's body and object are filled in once the winners are known.
    float n = glm::length(normal);
    RaycastHit hit;
    hit.point = point;
    hit.normal = n > 0 ? normal / n : glm::vec3(0);
    hit.distance = distance;
    hit.collider = &c;
    hit.triangleIndex = triangle;
    return hit;
}

void PhysicsQuery::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                        Filter filter, bool all, std::vector<RaycastHit>& out) {
    out.clear();
    PhysicsScene* scene = Scene();
    if (!scene || std::isnan(radius)) return;
    radius = std::max(radius, 0.0f);
    const bool casts = Normalise(direction, maxDistance);
    if (!casts && (radius == 0 || glm::length(direction) <= 1e-8f)) return;
    if (!casts) maxDistance = 0;

    // The nearest first: a cast after its first hit is done once no box left can hold a
    // nearer one. Ties go to the collider made first, whatever the order of the walk.
    float reach = maxDistance;
    float enter = 0;  // where the cast enters the box of the object being visited
    auto visit = [&](const Shape& s) {
        Collider& c = *s.collider;
        glm::vec3 o = s.ToLocal(origin);
        glm::vec3 d = s.ToLocalDirection(direction);
        RaycastHit hit;
        if (enter > 0) {
            // It starts outside the object's box, so outside the object.
        } else if (radius == 0) {
            // A ray leaves the solid it starts in, or on, unseen.
            bool inside = false;
            glm::vec3 nearest = c.ClosestPointInShape(o, s.scale, inside);
            if (c.isSolid() && (inside || glm::distance(nearest, o) <= kSurfaceTolerance)) return;
        } else if (c.Touches(o, radius, s.scale)) {
            bool inside = false;
            glm::vec3 nearest = c.ClosestPointInShape(o, s.scale, inside);
            hit = MakeHit(c, inside ? origin : s.ToWorld(nearest), -direction, 0, -1);
        }
        if (!hit.collider) {
            Collider::ShapeHit h;
            if (!c.Cast(o, d, radius, reach, s.scale, h)) return;
            hit = MakeHit(c, s.ToWorld(h.point), s.ToWorldDirection(h.normal), h.distance,
                          h.triangle);
        }
        if (all) {
            out.push_back(hit);
        } else if (out.empty() || Better(hit, out.front())) {
            out.assign(1, hit);
            reach = hit.distance;
        }
    };

    scene->queryTree().Cast(origin, direction, radius, reach,
                            [&](const QueryTree::Leaf& leaf, float at) {
                                if (!filter.Accepts(leaf)) return;
                                enter = at;
                                visit(Shape{leaf.collider, leaf.frame, leaf.scale});
                            });
    if (all) std::sort(out.begin(), out.end(), Better);
    for (RaycastHit& hit : out) {
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.gameObject = hit.collider->gameObject();
        hit.transform = hit.collider->transform();
    }
}

void PhysicsQuery::Overlap(glm::vec3 center, float radius, Filter filter,
                           std::vector<Collider*>& out) {
    out.clear();
    PhysicsScene* scene = Scene();
    if (!scene || std::isnan(radius)) return;
    radius = std::max(radius, 0.0f);
    const glm::vec3 reach(std::max(radius, 1e-6f));
    scene->queryTree().Overlap(center - reach, center + reach, [&](const QueryTree::Leaf& leaf) {
        if (!filter.Accepts(leaf)) return;
        Shape s{leaf.collider, leaf.frame, leaf.scale};
        if (s.collider->Touches(s.ToLocal(center), radius, s.scale)) out.push_back(s.collider);
    });
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace br
