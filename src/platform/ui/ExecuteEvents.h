#pragma once
// Finding and calling event handlers on objects. A handler counts when its component is active
// and enabled; the call goes to every such handler of that kind on the object.

#include "platform/object/GameObject.h"

namespace br {

struct ExecuteEvents final {
    template <class Handler>
    static bool Has(const GameObject& o) {
        for (const auto& c : o.components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The object itself or the nearest one above it with such a handler; null when none.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* o) {
        for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
            if (Has<Handler>(*t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls `call(handler)` on each such handler of `o`; true when there was one.
    template <class Handler, class Call>
    static bool Execute(GameObject* o, Call&& call) {
        if (!o) return false;
        // Handles, since a handler may destroy or switch off another component of the object.
        std::vector<Ref<Component>> handlers;
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled())
                handlers.emplace_back(c.get());
        for (auto& ref : handlers)
            if (Component* c = ref.get(); c && c->isActiveAndEnabled())
                call(*dynamic_cast<Handler*>(c));
        return !handlers.empty();
    }

    // Sends to the nearest handler at or above `o`; the object that took it, or null.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* o, Call&& call) {
        GameObject* target = GetEventHandler<Handler>(o);
        Execute<Handler>(target, call);
        return target;
    }
};

}  // namespace br
