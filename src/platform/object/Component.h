#pragma once
// A piece of behaviour or data on a game object. A component overrides only the calls it needs;
// the per-frame ones (FixedUpdate, Update, LateUpdate) cost nothing for a component that leaves
// them alone, because the engine stops calling a hook the first time it reaches the empty base.
//
// Lifecycle, as the engine runs it:
//   Awake       once, when the object is first active (parents before children)
//   OnEnable    each time the component becomes active and enabled
//   Start       once, at the start of the first frame in which it is active and enabled
//   FixedUpdate every fixed step; Update every frame; LateUpdate after the frame's tweens
//   OnDisable   each time it stops being active and enabled (its routines stop here)
//   OnDestroy   once, when it is destroyed, if Awake ran

#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"
#include "platform/routine/Routine.h"

namespace br {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    virtual const TypeInfo& type() const = 0;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    // The switch of this single component; an object's active flag is the other half.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Routines run until they finish, or until this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Which per-frame hooks a component still wants; cleared bit by bit by the empty bases.
    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;

    GameObject* owner_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, the tie-break of execution order
    uint8_t hooks_ = kFixedUpdate | kUpdate | kLateUpdate;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // OnEnable ran and OnDisable has not
    bool listed_ = false;  // in the engine's per-frame list
    bool destroying_ = false;
};

}  // namespace br
