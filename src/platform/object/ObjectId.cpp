/*
 * Keeps one process-wide table of slots that objects enter on construction and leave on
 * destruction. Freed indices are reused newest first, and an id resolves only while its generation
 * matches the one in the slot.
 */
#include "platform/object/ObjectId.h"

#include <vector>

#include "platform/object/Object.h"
#include "platform/util/Assert.h"

namespace br {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Slots {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: ObjectId{} is "none"
    std::vector<uint32_t> free;
    size_t live = 0;
};

Slots& TheSlots() {
    // Built on first use, so an object constructed during static initialisation finds the table
    // ready.
    static Slots slots;
    return slots;
}

}  // namespace

ObjectId ObjectRegistry::Register(Object* object) {
    Slots& s = TheSlots();
    uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = uint32_t(s.slots.size());
        s.slots.emplace_back();
    }
    s.slots[index].object = object;
    ++s.live;
    return ObjectId{index, s.slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    Slots& s = TheSlots();
    if (!BR_ASSERT(Resolve(id) != nullptr, "unregistering an object that is not registered"))
        return;
    Slot& slot = s.slots[id.index];
    slot.object = nullptr;
    // Bumping at death makes old ids stale at once: when {5, 1} dies, slot 5 is next handed out as
    // {5, 2}.
    ++slot.generation;
    s.free.push_back(id.index);
    --s.live;
}

Object* ObjectRegistry::Resolve(ObjectId id) {
    const Slots& s = TheSlots();
    if (id.index == 0 || id.index >= s.slots.size()) return nullptr;
    const Slot& slot = s.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::liveCount() {
    return TheSlots().live;
}

Object::Object() : id_(ObjectRegistry::Register(this)) {}
// The base destructor runs last, so the id still resolves while derived destructors run.
Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

}  // namespace br
