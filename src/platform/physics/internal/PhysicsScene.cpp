#include "platform/physics/internal/PhysicsScene.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/DebugLineCollector.h"
#include "platform/time/Time.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {

// ---- world set-up and Bullet's callbacks ------------------------------------------------

// Which objects may pair at all. Scenery never needs to meet scenery, the parts of one body do
// not meet each other, and two solids that nothing simulates (static, kinematic) would only
// cost time; the collision matrix has the last word.
class PhysicsScene::PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectTag* t0 = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* t1 = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!t0 || !t1) return false;
        if (!t0->body && !t1->body) return false;
        if (t0->body && t0->body == t1->body) return false;
        if (!t0->trigger && !t1->trigger && !t0->dynamic && !t1->dynamic) return false;
        return LayersMeet(t0->layerBits, t1->layerBits);
    }
};

bool PhysicsScene::LayersMeet(uint32_t bits0, uint32_t bits1) {
    for (int layer = 0; bits0 != 0; ++layer, bits0 >>= 1)
        if ((bits0 & 1u) && (Physics::GetLayerCollisionMask(layer) & bits1)) return true;
    return false;
}

// A body's compound may hold colliders on several layers; the matrix is applied per collider.
bool PhysicsScene::CompoundChildrenMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->state_ || !cb->state_) return true;  // a query's own shape
    return LayersMeet(1u << ca->state_->layer, 1u << cb->state_->layer);
}

Collider* PhysicsScene::ColliderOf(const btCollisionObject* object, int childIndex) {
    const ObjectTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

Collider* PhysicsScene::ColliderOf(const btCollisionObjectWrapper* wrapper) {
    // A triangle of a mesh or a child of a compound arrives as a wrapper of its own; the
    // collider's shape is the first one up the chain that carries a user pointer.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    const ObjectTag* tag = wrapper ? TagOf(wrapper->getCollisionObject()) : nullptr;
    return tag ? tag->collider : nullptr;
}

// Materials are per collider, and Bullet's are per object: every new contact point takes the
// combined values of the two colliders that made it.
bool PhysicsScene::OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                                  int, const btCollisionObjectWrapper* w1, int, int) {
    const Collider* c0 = ColliderOf(w0);
    const Collider* c1 = ColliderOf(w1);
    const PhysicMaterial& m0 = c0 && c0->material ? *c0->material : PhysicMaterial::Default();
    const PhysicMaterial& m1 = c1 && c1->material ? *c1->material : PhysicMaterial::Default();
    point.m_combinedFriction =
        PhysicMaterial::Combine(m0.friction, m0.frictionCombine, m1.friction, m1.frictionCombine);
    point.m_combinedRestitution =
        PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

PhysicsScene::PhysicsScene()
    : filter_(std::make_unique<PairFilter>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    // These hooks are process-wide in Bullet; they only read what our own objects carry.
    gContactAddedCallback = &PhysicsScene::OnContactAdded;
    gCompoundChildShapePairCallback = &PhysicsScene::CompoundChildrenMeet;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(btVector3(0, 0, 0));  // each body carries its own, see ApplySettings
    // Scenery that does not move keeps its bounds; whatever moves it updates them.
    world_->setForceUpdateAllAabbs(false);
    matrixVersion_ = Physics::matrixVersion();
}

PhysicsScene::~PhysicsScene() {
    // Whatever is still in the world leaves it now, joints before the bodies they hold.
    for (Joint* j : std::vector<Joint*>(joints_))
        RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(colliders_))
        RemoveCollider(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        RemoveBody(*b);
}

// ---- membership -------------------------------------------------------------------------

Rigidbody* PhysicsScene::BodyAbove(const Collider& collider) const {
    for (Transform* t = collider.transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject()->GetComponents<Rigidbody>())
            if (b->state_ && b->state_->inWorld) return b;
    return nullptr;
}

void PhysicsScene::AddCollider(Collider& collider) {
    if (collider.state_) return;
    collider.state_ = std::make_unique<ColliderState>();
    collider.state_->session = ++sessions_;
    colliders_.push_back(&collider);
    Attach(collider, BodyAbove(collider));
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (!collider.state_) return;
    Detach(collider);
    contacts_.Forget(collider);
    std::erase(colliders_, &collider);
    collider.state_.reset();
}

void PhysicsScene::Attach(Collider& collider, Rigidbody* body) {
    ColliderState& s = *collider.state_;
    Transform& t = *collider.transform();
    s.body = body;
    s.key = collider.shapeKey();
    s.trigger = collider.isTrigger;
    s.layer = collider.gameObject()->layer();
    s.scale = collider.shapeScale();
    s.matrix = t.localToWorldMatrix();
    s.seenWorld = 0;  // the next sync looks at it in full
    s.shape = collider.CreateShape(s.scale);
    if (!s.shape) {
        s.body = nullptr;  // its own line in the log said why; an edit may bring it back
        return;
    }
    s.shape->setUserPointer(&collider);

    // A body's solid convex colliders become children of its compound; the rest (triggers,
    // and meshes, which a compound of a moving body cannot hold) get an object of their own
    // that follows the transform.
    if (body && !collider.isTrigger && s.shape->isConvex()) {
        BodyState& b = *body->state_;
        s.bodyLocal = BodyLocalPose(collider, *body);
        b.compound->addChildShape(s.bodyLocal, s.shape.get());
        b.colliders.push_back(&collider);
        b.massDirty = true;
        ++membership_;
        treeStale_ = true;
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
    info.m_startWorldTransform = ShapeWorldPose(collider);
    s.object = std::make_unique<btRigidBody>(info);
    s.tag = ObjectTag{&collider, body, 1u << s.layer, collider.isTrigger, false};
    s.object->setUserPointer(&s.tag);
    int flags = s.object->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    s.object->setCollisionFlags(flags);
    s.object->setCustomDebugColor(collider.isTrigger ? btVector3(0.2f, 0.9f, 0.3f)
                                  : body             ? btVector3(0.3f, 0.5f, 1.0f)
                                                     : btVector3(0.6f, 0.6f, 0.6f));
    AddToWorld(*s.object);
    // Triggers are tested afresh at every step (see Step), so they never sleep; neither do
    // objects that follow a body.
    if (body || collider.isTrigger) s.object->forceActivationState(DISABLE_DEACTIVATION);
    if (body) body->state_->colliders.push_back(&collider);
    if (!body) {
        // New scenery may appear where a body sleeps; it has to notice.
        btVector3 aabbMin, aabbMax;
        s.shape->getAabb(info.m_startWorldTransform, aabbMin, aabbMax);
        WakeBodiesIn(aabbMin, aabbMax);
    }
}

void PhysicsScene::Detach(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.object) {
        RemoveFromWorld(*s.object);
        s.object.reset();
    } else if (s.body && s.shape) {
        BodyState& b = *s.body->state_;
        b.compound->removeChildShape(s.shape.get());
        b.massDirty = true;
        ++membership_;
        treeStale_ = true;
    }
    if (s.body) std::erase(s.body->state_->colliders, &collider);
    s.shape.reset();
    s.body = nullptr;
}

void PhysicsScene::Rebuild(Collider& collider) {
    Detach(collider);
    Attach(collider, BodyAbove(collider));
}

void PhysicsScene::AddBody(Rigidbody& body) {
    if (body.state_) return;
    body.state_ = std::make_unique<BodyState>();
    BodyState& s = *body.state_;
    s.compound = std::make_unique<btCompoundShape>(false);
    s.principal.setIdentity();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.compound.get());
    Transform& t = *body.transform();
    info.m_startWorldTransform = ToBt(t.position(), t.rotation());
    // Bullet's defaults put slow bodies to sleep mid-air; these only catch real rest.
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    s.body = std::make_unique<btRigidBody>(info);
    s.tag = ObjectTag{nullptr, &body, 0, false, !body.isKinematic};
    s.body->setUserPointer(&s.tag);
    s.body->setCollisionFlags(s.body->getCollisionFlags() |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s.kinematic = !body.isKinematic;  // so ApplySettings makes the switch it asks for
    s.inWorld = true;
    s.matrix = t.localToWorldMatrix();
    bodies_.push_back(&body);
    ApplySettings(body);
    AddToWorld(*s.body);
    if (s.kinematic) s.body->forceActivationState(DISABLE_DEACTIVATION);

    // It takes over the colliders below it that no nearer body holds.
    std::vector<Collider*> claimed;
    body.gameObject()->VisitHierarchy([&](GameObject* o) {
        if (o != body.gameObject())
            for (Rigidbody* other : o->GetComponents<Rigidbody>())
                if (other->state_ && other->state_->inWorld) return false;
        for (Collider* c : o->GetComponents<Collider>())
            if (c->state_ && c->state_->body != &body) claimed.push_back(c);
        return true;
    });
    for (Collider* c : claimed) {
        Detach(*c);
        Attach(*c, &body);
    }
    RebuildMass(body);
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
    if (!body.state_) return;
    BodyState& s = *body.state_;
    s.inWorld = false;
    for (Joint* j : joints_)
        if (j->state_ && (j->state_->a == &body || j->state_->b == &body)) Disconnect(*j);
    // Its colliders go to the next body up, or become scenery; those that are leaving with
    // it (a whole object going dark) only let go.
    for (Collider* c : std::vector<Collider*>(s.colliders)) {
        Detach(*c);
        if (c->isActiveAndEnabled()) Attach(*c, BodyAbove(*c));
    }
    RemoveFromWorld(*s.body);
    std::erase(bodies_, &body);
    body.state_.reset();
}

void PhysicsScene::AddJoint(Joint& joint) {
    if (joint.state_) return;
    joint.state_ = std::make_unique<JointState>();
    joints_.push_back(&joint);
}

void PhysicsScene::RemoveJoint(Joint& joint) {
    if (!joint.state_) return;
    Disconnect(joint);
    std::erase(joints_, &joint);
    joint.state_.reset();
}

void PhysicsScene::Disconnect(Joint& joint) {
    JointState& s = *joint.state_;
    if (s.constraint) world_->removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.a = s.b = nullptr;
}

// ---- stepping ---------------------------------------------------------------------------

void PhysicsScene::Step(float dt) {
    if (dt <= 0) return;
    lastStep_ = dt;
    Sync(true);
    ForgetTriggerContacts();
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    WriteBack();
    querySynced_ = false;
    treeStale_ = true;
    contacts_.Update(*dispatcher_);
}

void PhysicsScene::ForgetTriggerContacts() {
    // Bullet keeps contacts from one step to the next and drops one only when its points
    // drift apart sideways or separate; a visitor passing straight through a trigger does
    // neither, so a kept point would hold the pair open after it has left. A trigger's
    // contacts are therefore found anew at every step.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const ObjectTag* a = TagOf(m->getBody0());
        const ObjectTag* b = TagOf(m->getBody1());
        if ((a && a->trigger) || (b && b->trigger)) m->clearManifold();
    }
}

void PhysicsScene::AddToWorld(btRigidBody& object) {
    world_->addRigidBody(&object);
    ++membership_;
    treeStale_ = true;
}

void PhysicsScene::RemoveFromWorld(btRigidBody& object) {
    world_->removeRigidBody(&object);
    ++membership_;
    treeStale_ = true;
}

void PhysicsScene::SyncForQuery() {
    if (!querySynced_ || querySyncFrame_ != Time::frameCount) {
        Sync(false);
        querySynced_ = true;
        querySyncFrame_ = Time::frameCount;
    }
    if (treeStale_) {
        queryTree_.Refresh(colliders_, membership_);
        treeStale_ = false;
    }
}

void PhysicsScene::CollectDebugLines(std::vector<PhysicsDebugLine>& out) {
    SyncForQuery();
    DebugLineCollector collector(out);
    world_->setDebugDrawer(&collector);
    world_->debugDrawWorld();
    world_->setDebugDrawer(nullptr);
}

}  // namespace br
