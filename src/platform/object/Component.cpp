/*
 * Connects a component to its owner, to Lifecycle and to the routine scheduler. Switching it on or
 * off goes through Lifecycle, which decides whether callbacks run, and routines are filed under
 * the component's id so that they can be stopped together.
 */
#include "platform/object/Component.h"

#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/util/Log.h"

namespace br {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before Lifecycle is told, so that OnEnable and OnDisable already see the new value.
    enabled_ = enabled;
    if (enabled)
        Lifecycle::Get().ComponentEnabled(*this);
    else
        Lifecycle::Get().ComponentDisabled(*this);
}

bool Component::isActiveAndEnabled() const {
    // owner_ is null until the component is attached to an object, for instance in its
    // constructor.
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("{}: a routine cannot start on an inactive or disabled component",
                     owner_ ? owner_->name : std::string("?"));
        return {};
    }
    return RoutineScheduler::Get().Start(id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Get().Stop(handle);
}
void Component::StopAllRoutines() {
    RoutineScheduler::Get().StopAll(id());
}

void Component::FixedUpdate() {
    // Lifecycle tests this bit before each call. An override that calls this base clears it too
    // and is not called again.
    hooks_ &= uint8_t(~kFixedUpdate);
}
void Component::Update() {
    hooks_ &= uint8_t(~kUpdate);
}
void Component::LateUpdate() {
    hooks_ &= uint8_t(~kLateUpdate);
}

}  // namespace br
