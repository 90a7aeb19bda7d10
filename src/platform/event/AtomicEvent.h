#pragma once
// A parameterless event whose subscription list may be changed from any thread: the list is
// an immutable snapshot swapped in with compare-and-swap, so a subscriber on another thread
// never races a raise on the main thread. Raising calls the snapshot in subscription order, so
// a handler may unsubscribe itself (or another) while it runs; the change shows from the next
// raise on.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace br {

class AtomicEvent final {
public:
    using Handler = std::function<void()>;
    using Token = int;

    Token Subscribe(Handler handler) {
        const Token token = next_.fetch_add(1);
        Swap([&](List& list) { list.push_back({token, handler}); });
        return token;
    }

    void Unsubscribe(Token token) {
        Swap([&](List& list) {
            std::erase_if(list, [&](const Entry& e) { return e.token == token; });
        });
    }

    void Clear() {
        Swap([](List& list) { list.clear(); });
    }

    void Raise() const {
        const std::shared_ptr<const List> snapshot = list_.load();
        if (!snapshot) return;
        for (const Entry& e : *snapshot)
            e.handler();
    }

    size_t size() const {
        const std::shared_ptr<const List> snapshot = list_.load();
        return snapshot ? snapshot->size() : 0;
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // Copies the current list, edits the copy and publishes it only if no one else published
    // in between; otherwise starts again from the newer list.
    template <class Edit>
    void Swap(Edit edit) {
        std::shared_ptr<const List> seen = list_.load();
        while (true) {
            auto next = std::make_shared<List>(seen ? *seen : List{});
            edit(*next);
            std::shared_ptr<const List> published = std::move(next);
            if (list_.compare_exchange_weak(seen, published)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> next_{1};
};

}  // namespace br
