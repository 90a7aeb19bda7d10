#pragma once
// A bed of spikes inside the platform: it rises to `upPos` with its collider live, waits
// `delayUp` up there with the collider off, and sinks back at half the speed, all on real
// time. It shakes the camera once per press. An `onlyOneUse` spike stays spent: it never
// says its motion has ended, so its button never fires it again.

#include "platform/object/Ref.h"
#include "platform/tween/Ease.h"
#include "traps/Trap.h"

#include <glm/glm.hpp>

namespace br {

class Collider;
class Transform;

class SpikeTrap final : public Trap {
    BR_TYPE(SpikeTrap)
public:
    static constexpr float kShakeStrength = 0.15f;
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeDelay = 0.05f;

    Ref<Transform> spike;
    Ref<Collider> spikeCollider;  // the first collider on the trap or below it
    float timeUp = 0.3f;          // seconds of the rise; the descent takes twice as long
    float delayUp = 0;            // seconds up before it sinks
    Ease curveUp = Ease::Linear;
    float upPos = 0.8f;    // local y when raised
    glm::vec3 downPos{0};  // local position at rest, captured at set-up

    void OnEnable() override;
    void GetSettings() override;
    void ActivateTrapLogics() override;
    void TriggerEffect(GameObject* target) override;

private:
    void SetSpikeCollider(bool on);
    void EndSpike();
};

}  // namespace br
