#pragma once
// A fan at the arena's edge: its propeller spins, its kill volume slides out across the path
// and back, and an enemy it catches is held and torn apart blob by blob until it dies. Glass
// in its wind breaks.
//
// The button starts it (Trap); its TrapTrigger volumes hand it what enters them.

#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "traps/Trap.h"

namespace br {

class Enemy;
class ParticleSystem;
class Transform;

class FanTrap final : public Trap {
    BR_TYPE(FanTrap)
public:
    // Local z of the kill volume at rest; it slides to the opposite side while the fan runs.
    static constexpr float kTriggerRestZ = 4.82f;
    static constexpr float kTearStrength = 1.5f;
    static constexpr float kSecondsBeforeTearing = 0.5f;
    static constexpr float kSecondsPerTear = 0.15f;

    Ref<Transform> bodyPropeller;
    Ref<Transform> propeller;
    Ref<Transform> triggerTrap;
    Ref<ParticleSystem> FX;
    float timeTriggerCollMove = 0.3f;
    float duration = 1.5f;       // real seconds
    float timeRotate360 = 0.5f;  // seconds per turn of the propeller

    void GetSettings() override {}
    void ActivateTrapLogics() override;
    void TriggerEffect(GameObject* target) override;

    // One blob hit per hit point, 0.15 s of real time apart, then the enemy's death. A body
    // without parts still waits out its hits; an enemy gone meanwhile ends the series.
    Routine DelayDead(Ref<Enemy> enemy);

private:
    Routine StopAfterDuration();
    Routine TearApart(Ref<Enemy> enemy);
    void HitRandomPart(Enemy& enemy);

    Tween slide_;
};

}  // namespace br
