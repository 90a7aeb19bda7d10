#pragma once
// Multicast callbacks raised synchronously in subscription order. Raising walks a snapshot of
// the list, so a handler may subscribe or unsubscribe (itself included) while it runs; a
// handler removed during a raise is not called later in that raise.
//
// SubscribeFor ties a subscription to an object: once the object is destroyed the handler is
// dropped, so a long-lived event (a static one that survives scene loads) never calls into a
// dead component.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object/ObjectId.h"

namespace br {

using SubscriptionToken = int;

template <class... Args>
class Event final {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionToken Subscribe(Handler handler) { return Add(std::move(handler), ObjectId{}); }

    SubscriptionToken SubscribeFor(const Object* owner, Handler handler);

    void Unsubscribe(SubscriptionToken token) {
        for (auto& e : entries_)
            if (e->token == token) e->removed = true;
        std::erase_if(entries_, [token](const auto& e) { return e->token == token; });
    }

    void Clear() {
        for (auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }

    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        bool sawDead = false;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->owner && !ObjectRegistry::IsAlive(e->owner)) {
                e->removed = sawDead = true;
                continue;
            }
            e->handler(args...);
        }
        if (sawDead) std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }

private:
    struct Entry {
        SubscriptionToken token;
        Handler handler;
        ObjectId owner;
        bool removed = false;
    };

    SubscriptionToken Add(Handler handler, ObjectId owner) {
        entries_.push_back(std::make_shared<Entry>(Entry{next_, std::move(handler), owner}));
        return next_++;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    SubscriptionToken next_ = 1;
};

}  // namespace br

#include "platform/object/Object.h"

namespace br {
template <class... Args>
SubscriptionToken Event<Args...>::SubscribeFor(const Object* owner, Handler handler) {
    return Add(std::move(handler), owner ? owner->id() : ObjectId{});
}
}  // namespace br
