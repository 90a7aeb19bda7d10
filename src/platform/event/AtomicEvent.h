#pragma once
// A parameterless event whose subscription list is swapped in with a compare-and-swap loop, so
// another thread may subscribe while the main thread raises. The list itself is immutable:
// every change publishes a new copy.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace br {

class AtomicEvent final {
public:
    using Handler = std::function<void()>;

    void Subscribe(Handler handler) {
        auto item = std::make_shared<const Handler>(std::move(handler));
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            next->push_back(item);
            // On a lost race `current` now holds the list that won; copy that one again.
            if (list_.compare_exchange_weak(current, std::move(next))) return;
        }
    }

    void Raise() const {
        auto snapshot = list_.load();
        if (!snapshot) return;
        for (const auto& h : *snapshot)
            (*h)();
    }

    size_t size() const {
        auto snapshot = list_.load();
        return snapshot ? snapshot->size() : 0;
    }

private:
    using List = std::vector<std::shared_ptr<const Handler>>;
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace br
