/*
 * Each update flows through four lists: manifold points become sorted points_, runs of equal keys
 * become pairs in current_, a merge against touching_ yields events_, and those are delivered to
 * both sides. Pairs refer to their contacts by index, so points_ must stay untouched until
 * delivery ends. Collider handles carry session numbers, which is how a queued event notices that
 * its collider has left or rejoined in the meantime.
 */
#include "platform/physics/internal/ContactTracker.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/internal/PhysicsScene.h"

namespace br {

void ContactTracker::Update(btDispatcher& dispatcher) {
    Collect(dispatcher);
    Compare();
    Dispatch();
}

// Erasing keeps the order of touching_, which the merge in Compare relies on. Events already
// queued are copies and are stopped by Live instead.
void ContactTracker::Forget(const Collider& collider) {
    std::erase_if(touching_, [&](const Pair& p) {
        return p.a.id() == collider.id() || p.b.id() == collider.id();
    });
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    points_.clear();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            Collider* c0 = PhysicsScene::ColliderOf(manifold->getBody0(), pt.m_index0);
            Collider* c1 = PhysicsScene::ColliderOf(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->state_ || !c1->state_) continue;
            // Bullet's body order is arbitrary, so each point is turned to put the earlier-made
            // collider in a. With orders 7 and 3 the key is {3, 7}, the colliders swap and the
            // normal is negated.
            bool flip = c0->order_ > c1->order_;
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from body 1 towards body 0
            points_.push_back(Point{
                Key{std::min(c0->order_, c1->order_), std::max(c0->order_, c1->order_)},
                flip ? c1 : c0, flip ? c0 : c1,
                ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5)),
                flip ? -normal : normal, float(pt.getDistance()), float(pt.getAppliedImpulse())});
        }
    }
    // One pair may have points in several manifolds; sorting brings them together, and stability
    // keeps their order within the pair.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& x, const Point& y) { return x.key < y.key; });
}

void ContactTracker::Compare() {
    current_.clear();
    for (size_t i = 0; i < points_.size();) {
        size_t end = i;
        float nearest = points_[i].distance;
        while (end < points_.size() && points_[end].key == points_[i].key)
            nearest = std::min(nearest, points_[end++].distance);
        const Point& p = points_[i];
        bool trigger = p.a->state_->trigger || p.b->state_->trigger;
        // A solid pair counts even across a gap, a trigger pair only once its nearest point
        // reaches zero: at 0.01 the solid touches and the trigger does not.
        bool touching = !trigger || nearest <= 0;
        if (touching)
            current_.push_back(Pair{p.key, Ref<Collider>(p.a), Ref<Collider>(p.b),
                                    p.a->state_->session, p.b->state_->session, trigger, i,
                                    end - i});
        i = end;
    }

    events_.clear();
    size_t before = 0, now = 0;
    // Both lists are sorted by key, so one pass pairs them up. For triggers, old {(1,2), (1,3)}
    // against new {(1,3), (2,4)} gives Exit, Stay, Enter. Solid pairs only produce Enter.
    while (before < touching_.size() || now < current_.size()) {
        if (now == current_.size() ||
            (before < touching_.size() && touching_[before].key < current_[now].key)) {
            if (touching_[before].trigger) events_.push_back({Kind::Exit, touching_[before]});
            ++before;
        } else if (before == touching_.size() || current_[now].key < touching_[before].key) {
            events_.push_back({Kind::Enter, current_[now++]});
        } else {
            if (current_[now].trigger) events_.push_back({Kind::Stay, current_[now]});
            ++before;
            ++now;
        }
    }
    // Follows the declaration order of Kind; stability keeps pairs in key order within each kind.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& x, const Event& y) { return x.kind < y.kind; });
    // Done before any handler runs, so a Forget from a handler edits this step's pairs and no Exit
    // follows next step.
    touching_.swap(current_);
}

// Having state is not enough: a collider that left and joined again has a new session, and the old
// event is not for it.
bool ContactTracker::Live(const Ref<Collider>& collider, uint32_t session) {
    const Collider* c = collider.get();
    return c && c->state_ && c->state_->session == session;
}

void ContactTracker::Dispatch() {
    // Handlers may leave or join colliders, which edits touching_ but never this list.
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        Deliver(e, true);
        Deliver(e, false);
    }
    // Drops the handles, then gives the storage back for the next step.
    events.clear();
    events_.swap(events);
}

// Adds the spin about the centre of mass: angular (0, 0, 2) at offset (1, 0, 0) contributes (0, 2,
// 0). Without a body the result is zero.
glm::vec3 ContactTracker::VelocityAt(const Collider& collider, glm::vec3 point) {
    const Rigidbody* body = collider.state_ ? collider.state_->body : nullptr;
    if (!body || !body->state_) return glm::vec3(0);
    const BodyState& s = *body->state_;
    // A dynamic body's velocity as the step began; a kinematic one's is that of its move.
    glm::vec3 linear = s.kinematic ? ToGlm(s.body->getLinearVelocity()) : s.stepLinear;
    glm::vec3 angular = s.kinematic ? ToGlm(s.body->getAngularVelocity()) : s.stepAngular;
    return linear + glm::cross(angular, point - ToGlm(s.body->getCenterOfMassPosition()));
}

void ContactTracker::Deliver(const Event& e, bool sideA) {
    const Pair& pair = e.pair;
    if (!Live(pair.a, pair.sessionA) || !Live(pair.b, pair.sessionB)) return;
    Collider& self = sideA ? *pair.a : *pair.b;
    Collider& other = sideA ? *pair.b : *pair.a;

    // Gathered as handles before the first call, because handlers may change the component lists.
    std::vector<Ref<Component>> receivers;
    for (auto& c : self.gameObject()->components())
        receivers.emplace_back(c.get());
    if (Rigidbody* body = self.attachedRigidbody(); body && body->gameObject() != self.gameObject())
        for (auto& c : body->gameObject()->components())
            receivers.emplace_back(c.get());

    Collision collision;
    if (e.kind == Kind::Enter && !pair.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.gameObject = other.gameObject();
        collision.transform = other.transform();
        // Stored normals point towards a, so side B needs them reversed; each side then sees
        // normals and impulse pointing towards itself.
        float sign = sideA ? 1.0f : -1.0f;
        for (size_t i = pair.firstPoint; i < pair.firstPoint + pair.pointCount; ++i) {
            const Point& p = points_[i];
            collision.contacts.push_back({p.position, p.normal * sign, p.distance, &self, &other});
            collision.impulse += p.normal * sign * p.impulse;
        }
        // A pair is built from at least one point, so front() exists.
        glm::vec3 at = collision.contacts.front().point;
        collision.relativeVelocity = VelocityAt(other, at) - VelocityAt(self, at);
    }

    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The previous handler may have removed either collider, which ends this side's calls; a
        // disabled component is merely skipped.
        if (!Live(pair.a, pair.sessionA) || !Live(pair.b, pair.sessionB)) return;
        switch (e.kind) {
            case Kind::Exit:
                c->OnTriggerExit(other);
                break;
            case Kind::Stay:
                c->OnTriggerStay(other);
                break;
            case Kind::Enter:
                if (pair.trigger)
                    c->OnTriggerEnter(other);
                else
                    c->OnCollisionEnter(collision);
                break;
        }
    }
}

}  // namespace br
