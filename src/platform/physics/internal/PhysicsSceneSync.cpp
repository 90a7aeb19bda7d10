/*
 * Carries component fields and transforms into Bullet before a step or query, and carries
 * simulated poses back to the transforms after a step. The passes hand work on through marks:
 * settings and collider changes set massDirty, RebuildMass clears it and raises revision, and
 * SyncJoint rebuilds a constraint whose revisions are behind, so their order in Sync matters.
 * Bullet keeps a body's origin at its centre of mass, so poses going in are multiplied by
 * principal and poses coming out by its inverse. The matrix and lastPose kept for each body tell
 * an outside move from the engine's own write.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/PhysicsScene.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// Drag as game code means it, v / (1 + drag * dt) each step, in Bullet's damping terms,
// v * (1 - damping)^dt.
btScalar DragToDamping(float drag, float dt) {
    // The negated tests also turn NaN into no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Raised to dt, the power becomes 1 / (1 + drag * dt). With drag 1 and dt 0.02, 1.02^-50 is
    // about 0.371, so damping is about 0.629, and 0.371^0.02 gives back 1 / 1.02.
    return btClamped(btScalar(1 - std::pow(1 + drag * dt, -1 / dt)), btScalar(0), btScalar(1));
}

// Bullet multiplies motion by these factors axis by axis, so 0 freezes an axis: freezing only y
// gives (1, 0, 1).
btVector3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return btVector3(HasFlag(c, x) ? 0 : 1, HasFlag(c, y) ? 0 : 1, HasFlag(c, z) ? 0 : 1);
}

// The joint's frame: X along the axis, Z along the second axis made square to it.
btMatrix3x3 JointBasis(glm::vec3 axis, glm::vec3 secondary) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    // Taking away the part along x leaves nothing when the two axes are parallel or the second is
    // zero, hence the fallback below.
    glm::vec3 z = secondary - glm::dot(secondary, x) * x;
    if (glm::length(z) < 1e-6f) {
        // The helper axis must not lie along x: for x = (0, 1, 0) the test picks (1, 0, 0), and
        // the cross product is (0, 0, -1).
        z = glm::cross(x, std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    z = glm::normalize(z);
    glm::vec3 y = glm::cross(z, x);
    // Bullet takes the values row by row, so the three axes end up as columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Scale is left out because a Bullet transform is rigid; shapes take their scale when they are
// created.
btTransform TransformPose(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

}  // namespace

void PhysicsScene::Sync(bool forStep) {
    treeStale_ = true;
    if (Physics::matrixVersion() != matrixVersion_) {
        // The matrix changed: every pair is judged again.
        matrixVersion_ = Physics::matrixVersion();
        // Bullet asks the pair filter when a pair forms, not at each step, so pairs already cached
        // would go on obeying the old matrix.
        for (int i = 0; i < world_->getNumCollisionObjects(); ++i)
            world_->refreshBroadphaseProxy(world_->getCollisionObjectArray()[i]);
    }
    for (Rigidbody* b : bodies_)
        SyncBody(*b, forStep);
    for (size_t i = 0; i < colliders_.size(); ++i)
        SyncCollider(*colliders_[i]);
    // Waiting until all colliders are synced means one rebuild per body, however many of its parts
    // changed. Joints come after it because their frames depend on the new principal frames.
    for (Rigidbody* b : bodies_)
        if (b->state_->massDirty) RebuildMass(*b);
    for (Joint* j : joints_)
        SyncJoint(*j);
}

// The body must have joined the scene, since its state is used unchecked. Transform changes are
// not picked up here unless a mass rebuild places the body again.
void PhysicsScene::ApplyBody(Rigidbody& body) {
    ApplySettings(body);
    if (body.state_->massDirty) RebuildMass(body);
}

// ---- bodies -----------------------------------------------------------------------------

void PhysicsScene::SyncBody(Rigidbody& body, bool forStep) {
    if (!body.isActiveAndEnabled()) return;
    BodyState& s = *body.state_;
    Transform& t = *body.transform();
    ApplySettings(body);
    // A query's sync leaves requested moves pending; they are used up by the next step.
    if (forStep && (s.movePosition || s.moveRotation)) {
        t.SetPositionAndRotation(s.movePosition.value_or(t.position()),
                                 s.moveRotation.value_or(t.rotation()));
        s.movePosition.reset();
        s.moveRotation.reset();
        // Recording the matrix keeps the next sync from taking this move for a second one made
        // from outside.
        s.matrix = t.localToWorldMatrix();
        PlaceBody(body, !s.kinematic);
    } else if (const glm::mat4& m = t.localToWorldMatrix(); m != s.matrix) {
        s.matrix = m;
        PlaceBody(body, !s.kinematic);
    }
    // Read before stepSimulation, so these are the velocities the body enters the step with, not
    // what contacts leave it.
    if (forStep) {
        s.stepLinear = ToGlm(s.body->getLinearVelocity());
        s.stepAngular = ToGlm(s.body->getAngularVelocity());
    }
}

void PhysicsScene::PlaceBody(Rigidbody& body, bool teleport) {
    BodyState& s = *body.state_;
    btTransform pose = TransformPose(*body.transform()) * s.principal;
    s.body->setWorldTransform(pose);
    // A kinematic move keeps where it came from, so that Bullet gives it the velocity of the
    // move and it carries what it touches; a teleport leaves no such trace.
    if (teleport) {
        s.body->setInterpolationWorldTransform(pose);
        s.body->activate(true);
    }
    // The world does not refresh the bounds of inactive objects by itself, so a moved body would
    // be looked for at its old place. Without a broadphase handle the body is not in the world
    // yet.
    if (s.body->getBroadphaseHandle()) world_->updateSingleAabb(s.body.get());
}

void PhysicsScene::ApplySettings(Rigidbody& body) {
    BodyState& s = *body.state_;
    // Goes first because the wake-ups below depend on s.kinematic.
    if (body.isKinematic != s.kinematic) SwitchKinematic(body, body.isKinematic);

    float mass = body.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!s.warnedMass)
            Log::Warning("{}: Rigidbody mass must be a number above 0 (it is {}); it weighs 1 kg",
                         detail::DescribeReference(&body), mass);
        s.warnedMass = true;
        mass = 1;
    }
    // Only marked here: the inertia depends on the colliders too, so RebuildMass sets both
    // together.
    if (mass != s.mass) {
        s.mass = mass;
        s.massDirty = true;
    }
    // Damping is worked out for one step length, so a change of step calls for new values even
    // when the drag is the same.
    if (body.drag != s.drag || body.angularDrag != s.angularDrag || lastStep_ != s.dragStep) {
        s.drag = body.drag;
        s.angularDrag = body.angularDrag;
        s.dragStep = lastStep_;
        s.body->setDamping(DragToDamping(body.drag, lastStep_),
                           DragToDamping(body.angularDrag, lastStep_));
    }
    glm::vec3 gravity = body.useGravity ? Physics::gravity : glm::vec3(0);
    if (gravity != s.gravity) {
        s.gravity = gravity;
        s.body->setGravity(ToBt(gravity));
        // A sleeping body would otherwise ignore the new gravity and hang where it is.
        if (!s.kinematic) s.body->activate(true);
    }
    // The flag forces the first pass through, when the stored value may already equal the field
    // although Bullet has been told nothing.
    if (!s.constraintsApplied || body.constraints != s.constraints) {
        using C = RigidbodyConstraints;
        s.constraints = body.constraints;
        s.constraintsApplied = true;
        s.body->setLinearFactor(
            FreeAxes(s.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
        s.body->setAngularFactor(
            FreeAxes(s.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
        if (!s.kinematic) s.body->activate(true);
    }
}

void PhysicsScene::SwitchKinematic(Rigidbody& body, bool kinematic) {
    BodyState& s = *body.state_;
    // AddBody calls this before the body is in the world and adds it afterwards; adding it here as
    // well would enter it twice. A body already inside must leave and rejoin, because Bullet sorts
    // bodies by their flags on joining and pairs must be filtered by the new tag.
    bool inBullet = s.body->getBroadphaseHandle() != nullptr;
    if (inBullet) RemoveFromWorld(*s.body);
    s.kinematic = kinematic;
    s.tag.dynamic = !kinematic;
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
    int flags = s.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        // Zero mass makes Bullet flag the body static; the flags written below replace that with
        // kinematic.
        s.body->setMassProps(0, btVector3(0, 0, 0));
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    s.body->setCollisionFlags(flags);
    s.body->setCustomDebugColor(btVector3(0.3f, 0.5f, 1.0f));
    if (!kinematic) s.body->removeCustomDebugColor();
    // A body turned dynamic gets its mass back in RebuildMass. NaN equals nothing, not even
    // itself, so writing it into a mesh's key makes the next SyncCollider see a changed shape and
    // rebuild it.
    s.massDirty = true;
    // A mesh collides as a surface on a kinematic body and as its hull on a dynamic one.
    for (Collider* c : s.colliders)
        if (dynamic_cast<MeshCollider*>(c)) c->state_->key[0] = NAN;
    if (inBullet) AddToWorld(*s.body);
    // Forced, because a plain setActivationState is ignored once deactivation has been disabled.
    s.body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    s.body->setDeactivationTime(0);
}

void PhysicsScene::RebuildMass(Rigidbody& body) {
    BodyState& s = *body.state_;
    btCompoundShape& compound = *s.compound;
    const int n = compound.getNumChildShapes();
    // The mass spreads over the colliders by volume; the principal frame puts the body's
    // origin at the centre of mass, turned to the axes of its inertia.
    std::vector<btScalar> masses(static_cast<size_t>(n), 0);
    std::vector<btTransform> locals(static_cast<size_t>(n));
    btScalar volume = 0;
    for (int i = 0; i < n; ++i) {
        auto* c = static_cast<Collider*>(compound.getChildShape(i)->getUserPointer());
        // The floor keeps the total above zero, so the division below is defined even for flat or
        // empty shapes.
        masses[size_t(i)] = std::max(btScalar(c->Volume(c->state_->scale)), btScalar(1e-9));
        volume += masses[size_t(i)];
        locals[size_t(i)] = c->state_->bodyLocal;
        // Children still sit in the previous principal frame; they return to the body's own frame
        // before the new centre is computed, or the old offset would be counted again.
        compound.updateChildTransform(i, locals[size_t(i)], false);
    }
    btTransform principal;
    principal.setIdentity();
    // From 2/5 * m * r^2 with r = 0.5, so 10 kg gives 1 on each axis. It stands when the compound
    // has no children, as with a body that has only triggers.
    btVector3 inertia = btVector3(1, 1, 1) * btScalar(0.1f * s.mass);  // a ball of 0.5 m
    if (n > 0) {
        // Volumes 1 and 3 in a body of 8 kg become 2 kg and 6 kg.
        for (auto& m : masses)
            m *= btScalar(s.mass) / volume;
        compound.recalculateLocalAabb();
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // The inverse cancels the principal frame in the body's pose, so the colliders stay where
        // they were in the world.
        btTransform toPrincipal = principal.inverse();
        for (int i = 0; i < n; ++i)
            compound.updateChildTransform(i, toPrincipal * locals[size_t(i)], false);
    }
    compound.recalculateLocalAabb();
    s.principal = principal;
    if (!s.kinematic) {
        // Bullet reads zero inertia as an infinite one and would never turn the body about that
        // axis.
        inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
        s.body->setMassProps(btScalar(s.mass), inertia);
    }
    btTransform pose = TransformPose(*body.transform()) * principal;
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.body->updateInertiaTensor();
    // Computed by the same products as in WriteBack, rounding included, so a body that has not
    // moved compares exactly equal there and its transform is left alone.
    s.lastPose = pose * principal.inverse();
    if (s.body->getBroadphaseHandle()) world_->updateSingleAabb(s.body.get());
    UpdateLayerBits(body);
    // Tells SyncJoint that frames built on the old principal frame are out of date.
    ++s.revision;
    s.massDirty = false;
    if (!s.kinematic) s.body->activate(true);
}

// The union lets a pair through if any child could meet the other object; CompoundChildrenMeet
// then decides child by child. Layers 0 and 3 give 1 | 8 = 9, and a body without children gets 0
// and meets nothing.
void PhysicsScene::UpdateLayerBits(Rigidbody& body) {
    BodyState& s = *body.state_;
    uint32_t bits = 0;
    for (int i = 0; i < s.compound->getNumChildShapes(); ++i)
        bits |= 1u << static_cast<Collider*>(s.compound->getChildShape(i)->getUserPointer())
                          ->state_->layer;
    if (bits == s.tag.layerBits) return;
    s.tag.layerBits = bits;
    if (s.body->getBroadphaseHandle()) world_->refreshBroadphaseProxy(s.body.get());
}

// ---- colliders --------------------------------------------------------------------------

btTransform PhysicsScene::ShapeWorldPose(const Collider& c) const {
    return ToBt(c.shapePosition(), c.shapeRotation());
}

btTransform PhysicsScene::BodyLocalPose(const Collider& c, const Rigidbody& body) const {
    // Built from the local values between the two, not from world matrices, so that it comes
    // out bit for bit the same however the body moves. The centre is carried up the chain
    // point by point: every sync asks this of every part of every body.
    glm::vec3 position = c.localCenter();
    glm::quat rotation(1, 0, 0, 0);
    // The body must be on the collider's object or above it, or the walk runs past the root.
    // SyncCollider rebuilds colliders that have left their body before asking for this pose.
    for (const Transform* t = c.transform(); t != body.transform(); t = t->parent()) {
        // Scale, then rotation, then offset: centre (1, 0, 0) under scale 2 and position (0, 3,
        // 0), unrotated, becomes (2, 3, 0).
        position = t->localPosition() + t->localRotation() * (t->localScale() * position);
        rotation = t->localRotation() * rotation;
    }
    // The walk stops below the body, so its own scale is still missing, and Bullet's pose for the
    // body cannot supply it.
    position = body.transform()->lossyScale() * position;
    return ToBt(position, glm::normalize(rotation));
}

void PhysicsScene::SyncCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (!c.isActiveAndEnabled()) return;
    Transform& t = *c.transform();
    // Nothing in the transform's chain changed since the last look: neither its scale, its
    // pose nor its place under the body can have, which spares most colliders every sync.
    const uint64_t version = t.worldVersion();
    const bool moved = version != s.seenWorld;
    // Key and trigger are compared even when nothing moved, since editing a field does not have to
    // touch the transform.
    if (c.shapeKey() != s.key || c.isTrigger != s.trigger || (moved && c.shapeScale() != s.scale)) {
        Rebuild(c);
        return;
    }
    if (!s.shape) return;
    if (moved && s.body && !t.IsChildOf(*s.body->transform())) {
        Rebuild(c);  // moved out from under its body
        return;
    }
    if (int layer = c.gameObject()->layer(); layer != s.layer) {
        s.layer = layer;
        if (s.object) {
            s.tag.layerBits = 1u << layer;
            world_->refreshBroadphaseProxy(s.object.get());
        } else if (s.body) {
            UpdateLayerBits(*s.body);
        }
    }
    if (!moved) return;
    s.seenWorld = version;
    // A part carried along by its body keeps the same local pose, so the exact comparison spares a
    // mass rebuild; only a shift relative to the body needs one.
    if (!s.object) {
        btTransform local = BodyLocalPose(c, *s.body);
        if (!(local == s.bodyLocal)) {
            s.bodyLocal = local;
            s.body->state_->massDirty = true;
        }
        return;
    }
    const glm::mat4& m = t.localToWorldMatrix();
    if (m == s.matrix) return;
    s.matrix = m;
    btVector3 oldMin, oldMax, newMin, newMax;
    // The old bounds have to be read before the new pose overwrites them.
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), oldMin, oldMax);
    btTransform pose = ShapeWorldPose(c);
    s.object->setWorldTransform(pose);
    // An object that follows a body keeps its earlier interpolation pose, from which Bullet
    // derives the velocity of a kinematic move.
    if (!s.body) s.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(s.object.get());
    if (!s.body) {
        // Scenery that moves must wake what rested on it or now lies in its way.
        s.object->getCollisionShape()->getAabb(pose, newMin, newMax);
        // One box spans both places: a move from x 0..1 to 5..6 wakes bodies anywhere in 0..6.
        oldMin.setMin(newMin);
        oldMax.setMax(newMax);
        WakeBodiesIn(oldMin, oldMax);
    }
}

void PhysicsScene::WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (const ObjectTag* t = TagOf(o); t && t->dynamic) o->activate(true);
            return true;
        }
    } waker;
    broadphase_->aabbTest(aabbMin, aabbMax, waker);
}

// ---- joints -----------------------------------------------------------------------------

void PhysicsScene::SyncJoint(Joint& joint) {
    JointState& s = *joint.state_;
    if (!joint.isActiveAndEnabled()) return;
    Rigidbody* a = joint.GetComponent<Rigidbody>();
    Rigidbody* b = joint.connectedBody.get();
    // A connected body that was set and has died leaves the joint broken, not pinned.
    bool wantsB = bool(joint.connectedBody.id());
    // A joint that is not ready is looked at again at every sync, so its bodies may join later and
    // in either order.
    bool ready = a && a->state_ && a->state_->inWorld &&
                 (!wantsB || (b && b != a && b->state_ && b->state_->inWorld));
    if (!ready) {
        // Disconnect also clears the remembered bodies, so a later reconnection takes a new rest
        // pose.
        if (s.constraint) Disconnect(joint);
        if (!a && !s.warned)
            Log::Warning("{}: a joint needs a Rigidbody on its own object",
                         detail::DescribeReference(&joint));
        s.warned = s.warned || !a;
        return;
    }
    bool sameBodies = s.constraint && s.a == a && s.b == b;
    // A rebuilt mass moves the principal frame, which leaves the constraint's frames wrong even
    // though the bodies are the same.
    if (sameBodies && s.revisionA == a->state_->revision &&
        (!b || s.revisionB == b->state_->revision))
        return;
    if (s.constraint) world_->removeConstraint(s.constraint.get());
    s.constraint.reset();
    // For the same bodies localA and localB are kept, so rebuilding after a mass change does not
    // take the current, perhaps bent, pose as rest.
    if (!sameBodies) {
        // The rest pose is the one the bodies have now.
        const Transform& ta = *a->transform();
        btTransform frame(
            JointBasis(ta.rotation() * joint.axis, ta.rotation() * joint.secondaryAxis()),
            ToBt(ta.TransformPoint(joint.anchor)));
        s.localA = TransformPose(ta).inverse() * frame;
        // Without a second body the joint is pinned to the world, and the world frame serves as it
        // is.
        s.localB = b ? TransformPose(*b->transform()).inverse() * frame : frame;
    }
    // Bullet measures from the centre of mass: with that at (0, 1, 0), an anchor at the body's
    // origin becomes (0, -1, 0).
    btTransform frameA = a->state_->principal.inverse() * s.localA;
    btTransform frameB = b ? b->state_->principal.inverse() * s.localB : s.localB;
    s.constraint = joint.CreateConstraint(*a->state_->body, b ? b->state_->body.get() : nullptr,
                                          frameA, frameB);
    // Bullet's argument asks whether to disable collisions between the two, hence the negation.
    world_->addConstraint(s.constraint.get(), !joint.enableCollision);
    s.a = a;
    s.b = b;
    s.revisionA = a->state_->revision;
    s.revisionB = b ? b->state_->revision : 0;
}

// ---- writing back -----------------------------------------------------------------------

void PhysicsScene::WriteBack() {
    writeOrder_.clear();
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies are led by their transforms, so nothing is written back to them.
        if (b->state_->kinematic || !b->isActiveAndEnabled()) continue;
        int depth = 0;
        for (Transform* t = b->transform()->parent(); t; t = t->parent())
            ++depth;
        writeOrder_.emplace_back(depth, b);
    }
    // Parents first: a child's world pose is written through its parent's.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_) {
        BodyState& s = *b->state_;
        btTransform pose = s.body->getWorldTransform() * s.principal.inverse();
        // Writing a parent drags the child's transform along, so a child must be written again
        // even if its own simulated pose is unchanged. This relies on the parents' written flags
        // still being set.
        bool parentMoved = false;
        for (Transform* t = b->transform()->parent(); t && !parentMoved; t = t->parent())
            if (Rigidbody* above = t->gameObject()->GetComponent<Rigidbody>())
                parentMoved = above->state_ && above->state_->written;
        if (pose == s.lastPose && !parentMoved) continue;
        b->transform()->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        s.lastPose = pose;
        s.written = true;
    }
    // A second pass, because children read their parents' flags during the first. Storing the
    // matrix now keeps the next sync from taking these writes for teleports.
    for (auto& [depth, b] : writeOrder_) {
        BodyState& s = *b->state_;
        if (!s.written) continue;
        s.written = false;
        s.matrix = b->transform()->localToWorldMatrix();
    }
}

}  // namespace br
