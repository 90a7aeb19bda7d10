#pragma once
// The shape an object has for the physics world. A collider without a Rigidbody on its object
// or above it is static scenery (moving its transform moves it, at a cost); under a Rigidbody
// it moves with that body. A trigger collider stops nothing: it only reports what enters,
// stays in and leaves it (OnTriggerEnter/Stay/Exit), and only for visitors where at least one
// of the two has a Rigidbody, kinematic or not.
//
// A collider is in the world while it is active and enabled: it joins in OnEnable and leaves
// in OnDisable (which also runs when it or its object is destroyed). Its fields are read again
// at every physics step, so an edit made while playing (a new radius, isTrigger switched on)
// applies from the next step. A transform's lossy scale scales the shape.

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/physics/PhysicMaterial.h"

class btCollisionShape;

namespace br {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
    BR_TYPE(Collider)

public:
    using ShapeKey = std::array<float, 8>;

    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> material;  // none: PhysicMaterial::Default()

    ~Collider() override;

    // The body this collider moves with while it is in the world; null when it is static.
    Rigidbody* attachedRigidbody() const;
    // The point of this collider nearest to `position`; `position` itself when it is inside.
    glm::vec3 ClosestPoint(glm::vec3 position) const;

    // The collider's surface as world-space triangles, appended (indices count from the
    // vertices already there). Fronts face outwards: (v1 - v0) x (v2 - v0) points out of the
    // shape, so a floor's top triangles point up. Boxes give 12 triangles, spheres and capsules
    // a coarse tessellation, meshes their own triangles.
    virtual void AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                      std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

    // A summary of the fields that shape the collider; a change rebuilds its shape.
    virtual ShapeKey shapeKey() const = 0;
    // The shape in its own frame (at localCenter, turned as the object), scaled by `scale`.
    virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) = 0;
    virtual glm::vec3 localCenter() const { return glm::vec3(0); }
    // The nearest point of the shape to `p`, both in the shape's frame; `inside` tells whether
    // `p` is in the solid (always false for surfaces).
    virtual glm::vec3 ClosestPointInShape(glm::vec3 p, glm::vec3 scale, bool& inside) const = 0;
    virtual float Volume(glm::vec3 scale) const = 0;
    // A sphere of `radius` (0 for a ray) cast from `origin` along unit `direction`, all in
    // the shape's frame: where it first meets the shape within `maxDistance`. It starts clear
    // of the shape (queries deal with starts inside before asking).
    struct ShapeHit {
        float distance = 0;
        glm::vec3 point{0}, normal{0};
        int triangle = -1;
    };
    virtual bool Cast(glm::vec3 origin, glm::vec3 direction, float radius, float maxDistance,
                      glm::vec3 scale, ShapeHit& hit) const = 0;
    // Whether a ball of `radius` at `center` (in the shape's frame) touches the shape.
    virtual bool Touches(glm::vec3 center, float radius, glm::vec3 scale) const;
    // Whether the shape is solid (a ray from inside it does not hit it).
    virtual bool isSolid() const { return true; }

    // The shape's frame in the world and the positive scale its dimensions take.
    glm::vec3 shapePosition() const;
    glm::quat shapeRotation() const;
    glm::vec3 shapeScale() const;

    // The Bullet shape while the collider is in the world, for subclasses that query it.
    const btCollisionShape* builtShape() const;
    // Whether the collider is joining a body that the simulation moves (not kinematic).
    bool onDynamicBody() const;
    // Takes it out of the world at once; subclasses whose shape uses their own members call
    // it first in their destructor.
    void LeaveWorld();

private:
    friend class PhysicsScene;
    friend class ContactTracker;
    friend class PhysicsQuery;
    friend class QueryTree;

    std::unique_ptr<ColliderState> state_;
    uint64_t order_;  // creation order: the tie-break that keeps events and results stable
};

}  // namespace br
