#pragma once
// A handle to another object (a game object, a component, or an interface a component
// implements). It reads as empty once its target is destroyed, so code that keeps a reference
// across frames checks it instead of trusting a pointer.

#include <type_traits>

#include "platform/object/Object.h"
#include "platform/util/Assert.h"

namespace br {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), id_(IdOf(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && ObjectRegistry::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        BR_REQUIRE(p != nullptr, "use of an empty or dead Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // Equality is identity of the target; two dead handles to different objects differ.
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    ObjectId id() const { return id_; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // The object behind a target, which for an interface is the component implementing it.
    static const Object* ObjectOf(const T* target) {
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(target);
        } else {
            const Object* o = dynamic_cast<const Object*>(target);
            BR_ASSERT(o != nullptr, "a Ref to an interface needs an object behind it");
            return o;
        }
    }

private:
    static ObjectId IdOf(const T* target) {
        const Object* o = ObjectOf(target);
        return o ? o->id() : ObjectId{};
    }

    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace br
