/*
 * Opens and closes a trap's collider with the trap's motion and passes on what touches it. Awake
 * settles which trap it serves, and Start ties the collider to two events: the hub's broadcast
 * opens it, the trap's own end event closes it. Contacts then go through layer and tag tests to
 * TriggerEffect.
 */
#include "traps/TrapTrigger.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/util/Log.h"
#include "traps/Trap.h"
#include "traps/TrapsManager.h"

namespace br {

BR_REGISTER_COMPONENT(TrapTrigger, .fields = FieldTable::Of<TrapTrigger>()
                                                 .Optional("currentTrap", &TrapTrigger::currentTrap)
                                                 .Add("layerTrigger", &TrapTrigger::layerTrigger))

void TrapTrigger::Awake() {
    // A trap set by hand wins; the search only fills an empty field.
    if (!currentTrap) currentTrap = GetComponentInParent<Trap>(true);
}

void TrapTrigger::Start() {
    // Comes before the early return, so a volume without a trap is left switched off as well.
    SetVolume(false);
    if (!currentTrap) {
        Log::Line("trap volume {}: no Trap on it or above it, it stays off", name());
        return;
    }
    // Bound in the start step: by then the hub of this volume's own scene is the instance,
    // even when the stage was reloaded while the last scene's hub was still going away.
    if (TrapsManager::instance) {
        TrapsManager::instance->onActivateTrap.SubscribeFor(this, [this](Trap* trap) {
            // The hub raises this event for whichever trap starts, so each volume has to pick out
            // its own.
            if (currentTrap == trap) SetVolume(true);
        });
    } else {
        Log::Line("trap volume {}: no TrapsManager in the scene, it stays off", name());
    }
    currentTrap->onEndTrapActivate.SubscribeFor(this, [this](Trap*) { SetVolume(false); });
}

void TrapTrigger::OnTriggerEnter(Collider& other) {
    if (!currentTrap) return;
    GameObject* object = other.gameObject();
    if (object->layer() == kAlwaysTriggerLayer) currentTrap->TriggerEffect(object);
    // layerTrigger holds one bit per layer: 1024 admits layer 10, as 1024 >> 10 is 1, and refuses
    // layer 9, as 1024 >> 9 is 2, whose lowest bit is 0.
    if (InLayerTrigger(object->layer())) currentTrap->TriggerEffect(object);
}

void TrapTrigger::OnCollisionEnter(const Collision& collision) {
    if (!currentTrap || !collision.gameObject) return;
    GameObject* object = collision.gameObject;
    // Glass on layer 15 is left to the mask below; glass on another layer gets through here
    // whatever the mask says.
    if (object->CompareTag("Glass") && object->layer() != kGlassLayer)
        currentTrap->TriggerEffect(object);
    if (InLayerTrigger(object->layer())) currentTrap->TriggerEffect(object);
}

void TrapTrigger::SetVolume(bool live) {
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(live);
}

}  // namespace br
