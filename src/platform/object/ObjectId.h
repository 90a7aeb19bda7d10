#pragma once
// Generational ids for engine objects. A slot is reused after its object dies, but with a new
// generation, so an old id never resolves to the newcomer: that is what lets Ref<T> and the
// tween, routine and event systems notice a dead target without holding a pointer to it.

#include <cstdint>
#include <functional>

namespace br {

class Object;

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry final {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id);
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
    static size_t liveCount();
};

}  // namespace br

template <>
struct std::hash<br::ObjectId> {
    size_t operator()(const br::ObjectId& id) const noexcept {
        return (size_t(id.generation) << 32) ^ id.index;
    }
};
