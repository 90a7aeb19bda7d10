/*
 * Carries the activation cycle shared by the trap kinds. The first enabling captures settings and
 * subscribes the listeners; ActivateTrap then clears isReady, waits, notifies the hub and starts
 * the motion. When the motion ends, onEndTrapActivate restores the flags for the next activation.
 */
#include "traps/Trap.h"

#include "enemies/Enemy.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/services/Haptics.h"
#include "platform/util/Log.h"
#include "traps/TrapActivator.h"
#include "traps/TrapsManager.h"

namespace br {

BR_REGISTER_COMPONENT(Trap, .fields = FieldTable::Of<Trap>()
                                          .Add("delayStart", &Trap::delayStart)
                                          .Add("onlyOneUse", &Trap::onlyOneUse)
                                          .Optional("trapActivator", &Trap::trapActivator)
                                          .Add("isReady", &Trap::isReady)
                                          .Add("isTrigger", &Trap::isTrigger))

void Trap::OnEnable() {
    // Enabling again must not subscribe the listeners twice or capture a rest pose in mid-motion.
    if (setUp_) return;
    setUp_ = true;
    GetSettings();
    onEndTrapActivate.Subscribe([this](Trap*) {
        isReady = true;
        isTrigger = false;
    });
    onFirstTriggerEffect.Subscribe([] {
        Haptics::MediumImpact();
        Log::Line("Medium");
    });
}

Routine Trap::ActivateTrap() {
    // Cleared ahead of the delay, so the trap already counts as busy while it waits.
    isReady = false;
    // The routine belongs to the button, so it may outlive this trap.
    const Ref<Trap> self(this);
    co_await Wait::Seconds(delayStart);
    if (!self) co_return;
    if (TrapsManager::instance)
        TrapsManager::instance->onActivateTrap.Raise(this);
    else
        Log::Line("trap {}: no TrapsManager in the scene, its volumes stay off", name());
    ActivateTrapLogics();
}

void Trap::TriggerEffect(GameObject*) {
    if (!isTrigger) onFirstTriggerEffect.Raise();
    // Stays set until onEndTrapActivate, so later targets in the same activation do not raise the
    // event again.
    isTrigger = true;
}

void Trap::EndTrapActivate() {
    // Must come before the button check, which would otherwise find isReady still false.
    onEndTrapActivate.Raise(this);
    CheckButtonReady();
}

void Trap::CheckButtonReady() {
    if (trapActivator) trapActivator->CheckReadyTraps();
}

Enemy* Trap::EnemyOf(GameObject* target) {
    return target ? target->GetComponentInParent<Enemy>(true) : nullptr;
}

}  // namespace br
