/*
 * Keeps the state flags of components and objects in step with the callbacks they receive.
 * Activation collects components down a hierarchy and Wake gives them Awake and OnEnable; those
 * left live wait in pendingStart_ until RunStarts calls Start and sorts them into live_, the list
 * the per-frame passes walk. Leaving that list makes a hole, which RunDestructions closes after
 * freeing what is due. Callbacks can re-enter these methods, so flags such as awoken_, live_ and
 * started_ change before the call they guard, and Wake, Deactivate and RunStarts go through
 * handles.
 */
#include "platform/object/Lifecycle.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/util/Assert.h"

namespace br {
namespace {
Lifecycle* g_lifecycle = nullptr;

int OrderOf(const Component& c) {
    return c.type().executionOrder;
}
}  // namespace

// Sequence numbers are handed out on attachment, so equal orders fall back to age: (-10, 9) comes
// before (0, 2), which comes before (0, 7).
bool Lifecycle::EntryBefore(const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

Lifecycle::Lifecycle() {
    BR_ASSERT(g_lifecycle == nullptr, "one lifecycle at a time");
    g_lifecycle = this;
}

Lifecycle::~Lifecycle() {
    if (g_lifecycle == this) g_lifecycle = nullptr;
}

Lifecycle& Lifecycle::Get() {
    BR_REQUIRE(g_lifecycle != nullptr, "objects need a running engine");
    return *g_lifecycle;
}

// ---- activation -------------------------------------------------------------------------

void Lifecycle::CollectActivated(GameObject& o, std::vector<Component*>& out) {
    Transform* parent = o.transform()->parent();
    // A root object takes its state from the scene, others from the parent's flag. That flag must
    // be current, which is why the walk goes from parent to child and sets an object's flag before
    // descending.
    bool active = o.activeSelf_ && !o.destroying_ &&
                  (parent ? parent->gameObject()->activeInHierarchy_ : o.scene_->isLive());
    if (!active || o.activeInHierarchy_) return;
    o.activeInHierarchy_ = true;
    // A transform has no calls of its own; it stays out of the per-frame list.
    for (size_t i = 1; i < o.components_.size(); ++i)
        out.push_back(o.components_[i].get());
    for (Transform* child : o.transform()->children())
        CollectActivated(*child->gameObject(), out);
}

void Lifecycle::Activate(GameObject& root) {
    std::vector<Component*> woken;
    CollectActivated(root, woken);
    // The activity flags are already set at this point, even in an open batch; just the callbacks
    // wait for EndBatch.
    if (batchDepth_ > 0)
        batch_.insert(batch_.end(), woken.begin(), woken.end());
    else
        Wake(woken);
}

void Lifecycle::Wake(std::vector<Component*>& components) {
    std::stable_sort(components.begin(), components.end(),
                     [](Component* a, Component* b) { return OrderOf(*a) < OrderOf(*b); });
    // A callback may destroy or deactivate what comes later in the list: hold handles.
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (!c || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!ref || !c->owner_->activeInHierarchy_) continue;
        }
        if (c->enabled_ && !c->live_) {
            c->live_ = true;
            c->OnEnable();
            if (ref && c->live_) Join(*c);
        }
    }
}

void Lifecycle::Deactivate(GameObject& root) {
    std::vector<Ref<Component>> going;
    // The flags of the whole branch drop before the first OnDisable runs, so callbacks see all of
    // it inactive. enabled_ and awoken_ are left alone, which lets a later Wake switch the same
    // components on again without a second Awake.
    root.VisitHierarchy([&](GameObject* o) {
        if (!o->activeInHierarchy_) return false;
        o->activeInHierarchy_ = false;
        for (size_t i = 1; i < o->components_.size(); ++i)
            going.emplace_back(o->components_[i].get());
        return true;
    });
    for (auto& ref : going)
        if (Component* c = ref.get()) Disable(*c);
}

void Lifecycle::ComponentAttached(Component& c) {
    c.sequence_ = nextSequence_++;
    if (!c.owner_->activeInHierarchy_) return;  // wakes when the object does
    if (batchDepth_ > 0) {
        batch_.push_back(&c);
        return;
    }
    std::vector<Component*> one{&c};
    Wake(one);
}

void Lifecycle::ComponentEnabled(Component& c) {
    if (!c.owner_->activeInHierarchy_ || !c.awoken_ || c.live_ || c.destroying_) return;
    c.live_ = true;
    c.OnEnable();
    if (c.live_) Join(c);
}

void Lifecycle::ComponentDisabled(Component& c) {
    Disable(c);
}

void Lifecycle::Disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    Leave(c);
    RoutineScheduler::Get().StopAll(c.id());
    c.OnDisable();
}

void Lifecycle::BeginBatch() {
    ++batchDepth_;
}

void Lifecycle::EndBatch() {
    BR_ASSERT(batchDepth_ > 0, "EndBatch without BeginBatch");
    if (--batchDepth_ > 0) return;
    std::vector<Component*> woken;
    // Emptied before waking, since a callback may open a batch of its own and collect into batch_.
    // With nested batches, a depth of 2 drops to 1 and returns above; the outermost end does the
    // waking.
    woken.swap(batch_);
    Wake(woken);
}

// ---- the per-frame list -----------------------------------------------------------------

void Lifecycle::Join(Component& c) {
    pendingStart_.emplace_back(&c);
}

void Lifecycle::Leave(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    // Switched off and on within a frame, a component has a hole and its live entry under the
    // same key until the holes are compacted; look through all of them.
    Entry key{OrderOf(c), c.sequence_, nullptr};
    auto [from, to] = std::equal_range(live_.begin(), live_.end(), key, EntryBefore);
    auto it = std::find_if(from, to, [&c](const Entry& e) { return e.component == &c; });
    if (BR_ASSERT(it != to, "a listed component missing")) {
        it->component = nullptr;
        liveHasHoles_ = true;
    }
}

void Lifecycle::RunStarts() {
    // A Start may activate further components, which land in the emptied pendingStart_. The loop
    // goes on until none are left, so they start within the same call.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            return a && b && OrderOf(*a) < OrderOf(*b);
        });
        for (auto& ref : batch) {
            Component* c = ref.get();
            // Switching off and on before this point queues a component twice; listed_ drops the
            // second handle.
            if (!c || !c->live_ || c->listed_) continue;
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (!ref || !c->live_ || c->listed_) continue;
            }
            Entry e{OrderOf(*c), c->sequence_, c};
            // With (0, 2) and (0, 7) in the list, an entry (0, 4) goes between them, which keeps
            // live_ sorted for the binary search in Leave.
            auto at =
                std::upper_bound(live_.begin(), live_.end(), e, [](const Entry& a, const Entry& b) {
                    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
                });
            live_.insert(at, e);
            c->listed_ = true;
        }
    }
}

// A component switched off during a pass has its entry nulled rather than erased, so indexes stay
// put and no later component is skipped.
template <class F>
void Lifecycle::ForEachLive(F&& call) {
    // Entries are only appended by RunStarts, never during these passes; holes are skipped.
    for (size_t i = 0; i < live_.size(); ++i)
        if (Component* c = live_[i].component) call(*c);
}

void Lifecycle::RunFixedUpdate() {
    ForEachLive([](Component& c) {
        if (c.hooks_ & Component::kFixedUpdate) c.FixedUpdate();
    });
}

void Lifecycle::RunUpdate() {
    ForEachLive([](Component& c) {
        if (c.hooks_ & Component::kUpdate) c.Update();
    });
}

void Lifecycle::RunLateUpdate() {
    ForEachLive([](Component& c) {
        if (c.hooks_ & Component::kLateUpdate) c.LateUpdate();
    });
}

void Lifecycle::ApplicationPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Lifecycle::ApplicationQuit() {
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

size_t Lifecycle::liveCount() const {
    return size_t(std::count_if(live_.begin(), live_.end(),
                                [](const Entry& e) { return e.component != nullptr; }));
}

// ---- destruction ------------------------------------------------------------------------

void Lifecycle::Destroy(GameObject& object, float delay) {
    // With clock at 10 and a delay of 2.5 the object is due at 12.5; a negative delay counts as
    // zero.
    pendingDestroy_.push_back({clock + std::max(0.0f, delay), Ref<GameObject>(&object), {}});
}

void Lifecycle::Destroy(Component& component, float delay) {
    pendingDestroy_.push_back({clock + std::max(0.0f, delay), {}, Ref<Component>(&component)});
}

void Lifecycle::RunDestructions(double now) {
    // Set before the loop, so a Destroy without delay from a callback is due at now and is reached
    // later in this loop.
    clock = now;
    // Destroying may queue more; those due now go in this same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (pendingDestroy_[i].at > now) continue;
        // Taken out by value: a callback that queues another destruction can grow the vector and
        // move its elements.
        PendingDestroy p = std::move(pendingDestroy_[i]);
        pendingDestroy_[i].at = -1;  // spent
        if (GameObject* o = p.object.get()) DestroyImmediate(*o);
        if (Component* c = p.component.get()) DestroyImmediate(*c);
    }
    std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.at < 0; });
    // Erasing shifts the entries, so it must not happen while ForEachLive walks live_ by index.
    if (liveHasHoles_) {
        std::erase_if(live_, [](const Entry& e) { return e.component == nullptr; });
        liveHasHoles_ = false;
    }
}

void Lifecycle::DestroyImmediate(Component& component) {
    if (component.destroying_) return;
    if (!BR_ASSERT(&component != component.owner_->transform(),
                   "a Transform goes only with its object"))
        return;
    Disable(component);
    component.destroying_ = true;
    // Disable does nothing for a component that was not live, and OnDisable may have started a
    // routine, so stop them again.
    RoutineScheduler::Get().StopAll(component.id());
    if (component.awoken_) component.OnDestroy();
    component.owner_->Detach(&component);  // frees it
}

void Lifecycle::Teardown(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    root.VisitHierarchy([&](GameObject* o) {
        o->destroying_ = true;
        objects.emplace_back(o);
        return true;
    });
    // The destroying_ flags are up by now, so CollectActivated refuses to bring these objects back
    // if an OnDisable tries to.
    if (root.activeInHierarchy_) Deactivate(root);
    for (auto& ref : objects) {
        GameObject* o = ref.get();
        if (!o) continue;
        for (auto& c : o->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            RoutineScheduler::Get().StopAll(c->id());
            if (c->awoken_ && c.get() != o->transform_) c->OnDestroy();
        }
    }
}

void Lifecycle::DestroyImmediate(GameObject& object) {
    if (object.destroying_) return;
    Teardown(object);
    // Detach from the hierarchy, then free every object of the subtree, leaves first.
    Transform* t = object.transform();
    // The list is found through parent_, so this must happen before parent_ is cleared.
    auto& siblings = t->SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
    // Gathered in full before the first Release, because the walk needs the objects it passes
    // through still alive.
    std::vector<GameObject*> order;
    object.VisitHierarchy([&](GameObject* o) {
        order.push_back(o);
        return true;
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->scene_->Release(*o);  // the unique_ptr dies here
    }
}

}  // namespace br
