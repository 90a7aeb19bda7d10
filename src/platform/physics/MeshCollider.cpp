/*
 * Gives a triangle mesh, custom or built in, to Bullet as a convex hull or as a triangle tree, and
 * answers nearest-point, volume, cast and overlap queries about it. CreateShape checks and scales
 * the triangles and keeps them in built_, which later queries read together with the Bullet shape.
 * Cast needs that built shape; ClosestPointInShape and Touches can fall back on the fields, which
 * Triangles reads unscaled.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ShapeGeometry.h"
#include "platform/util/Log.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace br {

BR_REGISTER_COMPONENT(MeshCollider, .executionOrder = -1000,
                      .fields = FieldTable::Of<MeshCollider>()
                                    .Inherit<Collider>()
                                    .Add("vertices", &MeshCollider::vertices)
                                    .Add("indices", &MeshCollider::indices)
                                    .Add("convex", &MeshCollider::convex)
                                    .Add("shape", &MeshCollider::shape))

// The triangles Bullet holds, scaled into the shape's frame; Bullet reads them in place.
struct MeshCollider::Built {
    // Scale is already applied and the winding already corrected for mirrors, so readers must do
    // neither again.
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    // Set only for a triangle tree. It points into the two vectors above, so they must not be
    // resized once it exists.
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    // What was really built. Code that casts the Bullet shape goes by this and not by `convex`,
    // since a moving body forces a hull.
    bool hull = false;
};

namespace {
constexpr float kHullMargin = 0.01f;

std::vector<glm::vec3> Scaled(const std::vector<glm::vec3>& v, glm::vec3 scale) {
    std::vector<glm::vec3> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] * scale;
    return out;
}

bool Mirrors(glm::vec3 scale) {
    // An odd number of flipped axes mirrors: (-1, 1, 1) does, while (-1, -1, 1) is only a half
    // turn.
    return scale.x * scale.y * scale.z < 0;
}

// Whether triangle t (indices t to t + 2) names vertices that exist.
bool Whole(const std::vector<int>& i, size_t t, size_t vertexCount) {
    // The smallest index is tested against zero and the largest against the count, which covers
    // all three: {0, 1, 4} fails with four vertices.
    return std::min({i[t], i[t + 1], i[t + 2]}) >= 0 &&
           size_t(std::max({i[t], i[t + 1], i[t + 2]})) < vertexCount;
}
}  // namespace

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // Must happen here: built_ is destroyed before the base destructor runs, and the Bullet shape
    // still reads its arrays.
    LeaveWorld();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // The key otherwise holds only the counts, so a new mesh with as many vertices and indices as
    // the old one would not cause a rebuild.
    ++revision_;
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    return {convex ? 1.0f : 0.0f,
            float(shape),
            float(vertices.size()),
            float(indices.size()),
            float(revision_),
            0,
            0,
            0};
}

// Replaces the contents of both vectors. Custom data is copied as it stands, so callers check the
// indices themselves.
void MeshCollider::Triangles(std::vector<glm::vec3>& v, std::vector<int>& i) const {
    switch (shape) {
        case MeshShape::Custom:
            v = vertices;
            i = indices;
            return;
        case MeshShape::Plane:
            // A 10 by 10 square whose front faces +Y: (0, 0, 10) x (10, 0, 10) = (0, 100, 0).
            v = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
            i = {0, 1, 2, 0, 2, 3};
            return;
        case MeshShape::Quad:
            // A unit square whose front faces -Z.
            v = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
            i = {0, 1, 2, 0, 2, 3};
            return;
        case MeshShape::Cube:
            // AppendBox adds to what is there, so the vectors are emptied first.
            v.clear();
            i.clear();
            AppendBox(glm::mat4(1), glm::vec3(0), glm::vec3(0.5f), v, i);
            return;
    }
}

bool MeshCollider::Validate(const std::vector<glm::vec3>& v, const std::vector<int>& i) const {
    const std::string where = detail::DescribeReference(this);
    // CreateShape returns quietly when there are neither vertices nor indices, so an empty list
    // here means vertices without triangles.
    if (i.empty() || i.size() % 3 != 0) {
        Log::Warning(
            "{}: indices: expected three per triangle and at least one triangle, "
            "found {}; the collider stays out of the world",
            where, i.size());
        return false;
    }
    for (size_t k = 0; k < i.size(); ++k)
        if (i[k] < 0 || size_t(i[k]) >= v.size()) {
            // Stops at the first bad index, so a broken mesh logs one warning per attempt and not
            // one per index.
            Log::Warning(
                "{}: indices/{}: expected a vertex index below {}, found {}; the "
                "collider stays out of the world",
                where, k, v.size(), i[k]);
            return false;
        }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(glm::vec3 scale) {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    Triangles(v, i);
    if (v.empty() && i.empty()) return nullptr;  // nothing to collide with yet
    if (!Validate(v, i)) return nullptr;
    auto built = std::make_unique<Built>();
    built->vertices = Scaled(v, scale);
    built->indices = std::move(i);
    if (Mirrors(scale))  // a mirror turns the winding; keep fronts where they were
        for (size_t t = 0; t < built->indices.size(); t += 3)
            std::swap(built->indices[t + 1], built->indices[t + 2]);

    // Bullet's triangle tree is meant for things the simulation does not move, so a dynamic body
    // gets a hull. Static and kinematic colliders keep their triangles unless `convex` is set.
    built->hull = convex || onDynamicBody();
    if (built->hull && !convex)
        Log::Warning(
            "{}: a MeshCollider on a body that physics moves collides as the convex "
            "hull of its vertices; set convex to say so",
            detail::DescribeReference(this));
    std::unique_ptr<btCollisionShape> out;
    if (built->hull) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (glm::vec3 p : built->vertices)
            hull->addPoint(ToBt(p), false);
        // The points were added without updating the bounds (the `false` above), so the bounds are
        // computed once here.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        out = std::move(hull);
    } else {
        // The strides are bytes per triangle and per vertex. Taking vertices[0] needs at least one
        // vertex, which Validate ensures: there is an index and it is in range.
        built->mesh = std::make_unique<btTriangleIndexVertexArray>(
            int(built->indices.size() / 3), built->indices.data(), int(3 * sizeof(int)),
            int(built->vertices.size()), &built->vertices[0].x, int(sizeof(glm::vec3)));
        out = std::make_unique<btBvhTriangleMeshShape>(built->mesh.get(), true);
    }
    // Only the pointer changes hands; the arrays stay where they are in memory, so the addresses
    // given to Bullet remain good.
    built_ = std::move(built);
    return out;
}

glm::vec3 MeshCollider::ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const {
    inside = false;
    const btCollisionShape* shapeInWorld = builtShape();
    // The built hull already contains the scale, so `scale` matters only on the triangle path
    // below.
    if (built_ && built_->hull && shapeInWorld) {
        btGjkEpaSolver2::sResults result;
        btScalar d = btGjkEpaSolver2::SignedDistance(
            ToBt(p), 0, static_cast<const btConvexShape*>(shapeInWorld), btTransform::getIdentity(),
            result);
        // Zero counts as inside, so a point on the surface is returned unchanged.
        inside = d <= 0;
        return inside ? p : ToGlm(result.witnesses[0]);
    }
    std::vector<glm::vec3> v;
    std::vector<int> i;
    Triangles(v, i);
    // With no usable triangle, `p` itself is the answer.
    glm::vec3 best = p;
    float bestDistance = INFINITY;
    // Walks every triangle, so the cost grows with the mesh. An incomplete last triple is passed
    // over.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        if (!Whole(i, t, v.size())) continue;
        glm::vec3 q = ClosestPointOnTriangle(
            p, v[size_t(i[t])] * scale, v[size_t(i[t + 1])] * scale, v[size_t(i[t + 2])] * scale);
        float d = glm::distance(p, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

float MeshCollider::Volume(glm::vec3 scale) const {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    Triangles(v, i);
    if (v.empty()) return 0;
    // A closed mesh's volume by its signed tetrahedra; an open one's by its bounds.
    float volume = 0;
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        if (!Whole(i, t, v.size())) continue;
        // Each triangle forms a tetrahedron with the frame's origin, signed by its winding. For
        // the unit cube, 12 triangles of 1/12 each add up to 1.
        volume += glm::dot(v[size_t(i[t])] * scale,
                           glm::cross(v[size_t(i[t + 1])] * scale, v[size_t(i[t + 2])] * scale)) /
                  6.0f;
    }
    // The sum is negative for a mirrored scale or inward winding, hence abs. Plane and Quad pass
    // through the origin, sum to 0 and go on to the bounds.
    if (std::abs(volume) > 1e-9f) return std::abs(volume);
    glm::vec3 lo = v[0] * scale, hi = lo;
    for (glm::vec3 p : v) {
        lo = glm::min(lo, p * scale);
        hi = glm::max(hi, p * scale);
    }
    // A flat side gets a thickness of 0.001, so an unscaled Plane counts as 10 * 0.001 * 10 = 0.1
    // and not as 0.
    glm::vec3 e = glm::max(hi - lo, glm::vec3(1e-3f));
    return e.x * e.y * e.z;
}

bool MeshCollider::isSolid() const {
    // Once built, the real shape decides; before that, `convex` is the best answer there is.
    return built_ && builtShape() ? built_->hull : convex;
}

bool MeshCollider::FacesAway(int triangle, glm::vec3 localDirection) const {
    // A hull or an index out of range is never reported as facing away, so its hit is kept.
    if (!built_ || built_->hull || triangle < 0 ||
        size_t(triangle) * 3 + 2 >= built_->indices.size())
        return false;
    const auto& v = built_->vertices;
    const int* t = &built_->indices[size_t(triangle) * 3];
    glm::vec3 a = v[size_t(t[0])], b = v[size_t(t[1])], c = v[size_t(t[2])];
    // Moving along the front normal means coming from behind: a ball rising at (0, 1, 0) under a
    // floor facing +Y gives a positive value. Only the sign counts, so the normal needs no unit
    // length.
    return glm::dot(glm::cross(b - a, c - a), localDirection) > 0;
}

bool MeshCollider::Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                        glm::vec3, ShapeHit& hit) const {
    const btCollisionShape* shape = builtShape();
    if (!built_ || !shape) return false;
    // Both ends are in the shape's frame, so the shape's own transforms below are identity. Bullet
    // reports hits as fractions of this path.
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    const btTransform start(btQuaternion::getIdentity(), from),
        end(btQuaternion::getIdentity(), to);
    if (built_->hull) {
        btSphereShape ball(radius);  // a ray is a ball of no size
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(&ball, static_cast<const btConvexShape*>(shape), &simplex);
        btConvexCast::CastResult result;
        result.m_fraction = 1;
        if (!cast.calcTimeOfImpact(start, end, btTransform::getIdentity(),
                                   btTransform::getIdentity(), result) ||
            result.m_fraction > 1)
            return false;
        // A fraction of 0.25 over a maxDistance of 8 is a distance of 2.
        hit.distance = float(result.m_fraction) * maxDistance;
        hit.normal = glm::normalize(ToGlm(result.m_normal));
        hit.point = ToGlm(result.m_hitPoint);
        return true;
    }
    // Bullet's performRaycast and performConvexcast are not const members, hence the const_cast.
    auto* mesh =
        const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape));
    bool found = false;
    if (radius <= 0) {
        struct Ray final : btTriangleRaycastCallback {
            using btTriangleRaycastCallback::btTriangleRaycastCallback;
            ShapeHit* best = nullptr;
            bool* found = nullptr;
            btScalar reportHit(const btVector3& normal, btScalar fraction, int,
                               int triangle) override {
                // Holds the fraction for now; it is turned into a distance after the query.
                best->distance = float(fraction);
                best->normal = glm::normalize(ToGlm(normal));
                best->triangle = triangle;
                *found = true;
                // Bullet takes the returned value as the new limit, so only nearer triangles are
                // reported after this.
                return fraction;
            }
        } ray(from, to, btTriangleRaycastCallback::kF_FilterBackfaces);
        ray.best = &hit;
        ray.found = &found;
        mesh->performRaycast(&ray, from, to);
    } else {
        struct Sweep final : btTriangleConvexcastCallback {
            using btTriangleConvexcastCallback::btTriangleConvexcastCallback;
            const MeshCollider* self = nullptr;
            glm::vec3 direction{0};
            ShapeHit* best = nullptr;
            bool* found = nullptr;
            btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction,
                               int, int triangle) override {
                // Leaves the limit alone, so a back face neither counts as a hit nor hides a front
                // face farther on.
                if (self->FacesAway(triangle, direction)) return m_hitFraction;
                // The convex callback's return value is not used by Bullet as the ray's is, so the
                // limit is lowered here; otherwise a farther triangle visited later could replace
                // a nearer one.
                m_hitFraction = fraction;
                best->distance = float(fraction);
                best->normal = ToGlm(normal);
                best->point = ToGlm(point);
                best->triangle = triangle;
                *found = true;
                return fraction;
            }
        };
        btSphereShape ball(radius);
        Sweep sweep(&ball, start, end, btTransform::getIdentity(), 0);
        sweep.self = this;
        sweep.direction = direction;
        sweep.best = &hit;
        sweep.found = &found;
        // The box is the ball's extent, so the search also finds triangles that only the ball's
        // side would meet.
        mesh->performConvexcast(&sweep, from, to, btVector3(-radius, -radius, -radius),
                                btVector3(radius, radius, radius));
    }
    if (!found) return false;
    hit.distance *= maxDistance;
    // The ray callback is given no point, so it is worked out from the distance; the sweep has
    // already stored its own.
    if (radius <= 0) hit.point = origin + direction * hit.distance;
    return true;
}

bool MeshCollider::Touches(glm::vec3 center, float radius, glm::vec3 scale) const {
    const btCollisionShape* shape = builtShape();
    // Without a built shape the base version answers through ClosestPointInShape, which can work
    // from the fields.
    if (!built_ || !shape) return Collider::Touches(center, radius, scale);
    if (built_->hull) {
        btGjkEpaSolver2::sResults result;
        return btGjkEpaSolver2::SignedDistance(ToBt(center), radius,
                                               static_cast<const btConvexShape*>(shape),
                                               btTransform::getIdentity(), result) <= 0;
    }
    struct Near final : btTriangleCallback {
        glm::vec3 center{0};
        float radius = 0;
        bool touches = false;
        void processTriangle(btVector3* t, int, int) override {
            // The walk has no early exit, so once one triangle touches, the rest are skipped
            // cheaply.
            if (touches) return;
            glm::vec3 q = ClosestPointOnTriangle(center, ToGlm(t[0]), ToGlm(t[1]), ToGlm(t[2]));
            touches = glm::distance(q, center) <= radius;
        }
    } near;
    near.center = center;
    near.radius = radius;
    btVector3 reach(radius, radius, radius);
    // Bullet picks triangles by box, so each still needs the exact distance: for a unit ball, the
    // box corner (1, 1, 1) is about 1.73 from the centre.
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&near, ToBt(center) - reach,
                                                                   ToBt(center) + reach);
    return near.touches;
}

void MeshCollider::AppendWorldTriangles(std::vector<glm::vec3>& out,
                                        std::vector<int>& outIndices) const {
    std::vector<glm::vec3> v;
    std::vector<int> i;
    Triangles(v, i);
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    // A negative determinant means the matrix mirrors, so two corners of each triangle are swapped
    // below to keep fronts outwards.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    // Taken before the vertices are added: with 8 already there, this mesh's index 0 becomes 8.
    const int base = int(out.size());
    for (glm::vec3 p : v)
        out.push_back(glm::vec3(toWorld * glm::vec4(p, 1)));
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        if (!Whole(i, t, v.size())) continue;  // the log said so when the collider joined
        outIndices.insert(outIndices.end(), {base + i[t], base + i[mirrored ? t + 2 : t + 1],
                                             base + i[mirrored ? t + 1 : t + 2]});
    }
}

}  // namespace br
