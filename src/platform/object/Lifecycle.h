#pragma once
// Runs the component lifecycle: Awake and OnEnable when objects become active, Start at the
// start of a frame, the per-frame calls in execution order, OnDisable, and destruction at the
// end of the frame. The one place that knows the order of these calls; game objects and
// components only tell it what changed.

#include <cstdint>
#include <vector>

#include "platform/object/Ref.h"

namespace br {

class Component;
class GameObject;

class Lifecycle final {
public:
    Lifecycle();
    ~Lifecycle();
    static Lifecycle& Get();

    // A hierarchy came alive or went dark (SetActive, a parent change, a scene load).
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    // A single component was attached to an active object, or switched on or off.
    void ComponentAttached(Component& c);
    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);

    // While a batch is open (a scene or prefab being built), Activate only collects; the
    // batch's end wakes everything at once in hierarchy and execution order.
    void BeginBatch();
    void EndBatch();

    void Destroy(GameObject& object, float delay);
    void Destroy(Component& component, float delay);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // The phases of a frame.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestructions(double now);
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    size_t liveCount() const;
    double clock = 0;  // scaled time, for delayed destruction

private:
    struct Entry {
        int order;
        uint64_t sequence;
        Component* component;  // null once the component left; compacted at the end of a frame
    };
    struct PendingDestroy {
        double at;
        Ref<GameObject> object;
        Ref<Component> component;
    };

    static bool EntryBefore(const Entry& a, const Entry& b);
    void Wake(std::vector<Component*>& components);
    void Join(Component& c);
    void Leave(Component& c);
    void Disable(Component& c);
    template <class F>
    void ForEachLive(F&& call);
    void CollectActivated(GameObject& o, std::vector<Component*>& out);
    void Teardown(GameObject& object);

    std::vector<Entry> live_;  // sorted by (order, sequence)
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    bool liveHasHoles_ = false;
    uint64_t nextSequence_ = 1;
};

}  // namespace br
