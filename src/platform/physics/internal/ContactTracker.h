#pragma once
// Turns Bullet's contact manifolds into the trigger and collision hooks of components.
//
// After each step it lists the pairs of colliders that touch (a trigger pair overlaps; a solid
// pair touches while Bullet holds a contact for it, which it does within its 2 cm contact
// margin, so the step that reports a collision is the one in which it is first pushed
// back, and a body at rest does not flicker in and out of touch), compares the list with the last
// step's, and calls, in this order:
//   OnTriggerExit for pairs that stopped overlapping,
//   OnTriggerEnter / OnCollisionEnter for pairs that began,
//   OnTriggerStay for trigger pairs that began in an earlier step and go on.
// Within each group pairs go in the order their colliders were made, and each pair calls the
// earlier-made collider's side first. A side is every component of the collider's object,
// and of its Rigidbody's object when that is another one.
//
// A collider that leaves the world (switched off, deactivated, destroyed) ends its pairs
// there without Exit calls on either side, and takes part in nothing from then on, also not
// in calls still queued for the same step. Joining again inside a trigger gives a fresh Enter.
// Handlers may destroy or deactivate anything: calls are made through handles that are
// checked before each call.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Ref.h"

class btDispatcher;

namespace br {

class Collider;

class ContactTracker final {
public:
    void Update(btDispatcher& dispatcher);
    void Forget(const Collider& collider);
    void Clear() { touching_.clear(); }

private:
    struct Key {
        uint64_t a = 0, b = 0;  // creation orders, a < b
        auto operator<=>(const Key&) const = default;
    };
    struct Point {
        Key key;
        Collider* a;
        Collider* b;
        glm::vec3 position, normal;  // normal points from b towards a
        float distance, impulse;
    };
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        uint32_t sessionA = 0, sessionB = 0;
        bool trigger = false;
        size_t firstPoint = 0, pointCount = 0;  // into points_, for this step's pairs
    };
    enum class Kind { Exit, Enter, Stay };
    struct Event {
        Kind kind;
        Pair pair;
    };

    void Collect(btDispatcher& dispatcher);
    void Compare();
    void Dispatch();
    void Deliver(const Event& e, bool sideA);
    static bool Live(const Ref<Collider>& collider, uint32_t session);
    static glm::vec3 VelocityAt(const Collider& collider, glm::vec3 point);

    std::vector<Point> points_;   // this step's contacts, grouped by pair
    std::vector<Pair> touching_;  // pairs touching after the last step, sorted by key
    std::vector<Pair> current_;
    std::vector<Event> events_;
};

}  // namespace br
