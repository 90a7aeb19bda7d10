/*
 * Holds what the collider kinds share: entering and leaving the physics scene, the shape's frame
 * in the world, and nearest-point queries. World points are taken into that frame, given to the
 * subclass's ClosestPointInShape, and brought back. state_ exists only for a collider the scene
 * knows, so accessors test it first.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsScene.h"

namespace br {
namespace {
uint64_t g_nextOrder = 1;
constexpr float kMinScale = 1e-4f;  // a flat axis still leaves Bullet a shape to work with
}  // namespace

BR_REGISTER_COMPONENT(Collider, .executionOrder = -1000,
                      .fields = FieldTable::Of<Collider>()
                                    .Add("isTrigger", &Collider::isTrigger)
                                    .Add("material", &Collider::material))

Collider::Collider() : order_(g_nextOrder++) {}

Collider::~Collider() {
    LeaveWorld();
}

void Collider::LeaveWorld() {
    // No state means nothing to take out, so OnDisable and the destructors can call this without
    // checking.
    if (!state_) return;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().AddCollider(*this);
    else
        PhysicsWorld::ReportMissing();
}

void Collider::OnDisable() {
    LeaveWorld();
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_ ? state_->body : nullptr;
}

glm::vec3 Collider::ClosestPoint(glm::vec3 position) const {
    glm::vec3 origin = shapePosition();
    glm::quat rotation = shapeRotation();
    bool inside = false;
    // Only offset and rotation are undone; the scale is passed on, because the shape's dimensions
    // take it themselves.
    glm::vec3 local =
        ClosestPointInShape(glm::inverse(rotation) * (position - origin), shapeScale(), inside);
    return inside ? position : origin + rotation * local;
}

bool Collider::Touches(glm::vec3 center, float radius, glm::vec3 scale) const {
    bool inside = false;
    glm::vec3 nearest = ClosestPointInShape(center, scale, inside);
    return inside || glm::distance(nearest, center) <= radius;
}

glm::vec3 Collider::shapePosition() const {
    return transform()->TransformPoint(localCenter());
}
glm::quat Collider::shapeRotation() const {
    return transform()->rotation();
}

glm::vec3 Collider::shapeScale() const {
    glm::vec3 s = transform()->lossyScale();
    for (int i = 0; i < 3; ++i)
        s[i] = std::copysign(std::max(std::abs(s[i]), kMinScale), s[i]);
    // The sign survives the floor: -2 stays -2, while 0 becomes 0.0001.
    return s;
}

const btCollisionShape* Collider::builtShape() const {
    return state_ ? state_->shape.get() : nullptr;
}

bool Collider::onDynamicBody() const {
    // A static collider has no body, and a body may have no state of its own; both count as not
    // dynamic.
    return state_ && state_->body && state_->body->state_ && !state_->body->state_->kinematic;
}

}  // namespace br
