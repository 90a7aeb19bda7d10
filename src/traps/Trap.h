#pragma once
// What every trap kind shares: a button (TrapActivator) fires it, it waits `delayStart`,
// switches its kill volumes (TrapTrigger) on through the hub, runs its own motion, and at the
// end raises onEndTrapActivate (volumes off, ready again) and asks its button whether to reset.
//
// A kind fills in GetSettings (its rest pose, captured once), ActivateTrapLogics (the motion)
// and, as a rule, TriggerEffect (what an enemy entering a live volume suffers).
//
// Callers: the button starts ActivateTrap as a routine of its own; the volumes call
// TriggerEffect; the stage generator's TrapCreator names the kinds by TypeTrap.

#include <array>

#include "platform/content/FieldCodec.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class Enemy;
class GameObject;
class TrapActivator;

class Trap : public Component {
    BR_TYPE(Trap)
public:
    enum class TypeTrap { Spike, Axe, Cannon, Knife, Hammer, JapanPress, BigCannon, FanTrap };

    Event<> onFirstTriggerEffect;      // once per activation, the first time the effect lands
    Event<Trap*> onEndTrapActivate;    // the kind's motion has ended
    float delayStart = 0;              // seconds of game time between the press and the motion
    bool onlyOneUse = false;           // left out of the button's readiness wait
    Ref<TrapActivator> trapActivator;  // the button that fired it last
    bool isReady = true;
    bool isTrigger = false;

    void OnEnable() override;

    // The activation: not ready, the delay, the hub's onActivateTrap, then the motion.
    virtual Routine ActivateTrap();
    // Base effect: the first one of an activation raises onFirstTriggerEffect.
    virtual void TriggerEffect(GameObject* target);
    virtual void GetSettings() = 0;
    virtual void ActivateTrapLogics() = 0;

protected:
    // The end every kind performs after its motion: ready again, volumes off, button asked.
    void EndTrapActivate();
    // Only the button's readiness check, for the kinds that stay spent after one use.
    void CheckButtonReady();
    // The enemy on the target or one of its parents, if any.
    static Enemy* EnemyOf(GameObject* target);

private:
    bool setUp_ = false;  // the base set-up runs when the trap is first enabled, once
};

template <>
struct EnumNames<Trap::TypeTrap> {
    static constexpr std::array names{"Spike",  "Axe",        "Cannon",    "Knife",
                                      "Hammer", "JapanPress", "BigCannon", "FanTrap"};
};

}  // namespace br
