/*
 * Raises and lowers the spikes with two chained tweens, the descent being started from the
 * completion of the rise. The collider is switched on before the rise and off at the top, and
 * EndSpike closes the activation once the spikes are down. GetSettings records the rest position
 * that the descent returns to.
 */
#include "traps/SpikeTrap.h"

#include "core/AudioHandler.h"
#include "enemies/Enemy.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "traps/TrapActivator.h"

namespace br {

BR_REGISTER_COMPONENT(SpikeTrap, .fields = FieldTable::Of<SpikeTrap>()
                                               .Inherit<Trap>()
                                               .Required("spike", &SpikeTrap::spike)
                                               .Optional("spikeCollider", &SpikeTrap::spikeCollider)
                                               .Add("timeUp", &SpikeTrap::timeUp)
                                               .Add("delayUp", &SpikeTrap::delayUp)
                                               .Add("curveUp", &SpikeTrap::curveUp)
                                               .Add("upPos", &SpikeTrap::upPos))

void SpikeTrap::OnEnable() {
    // On the first enabling this also calls GetSettings, so downPos is captured before the spikes
    // can move.
    Trap::OnEnable();
    // Only fills a gap: a collider assigned in the data is kept.
    if (!spikeCollider) spikeCollider = GetComponentInChildren<Collider>(true);
}

void SpikeTrap::GetSettings() {
    if (spike) downPos = spike->localPosition();
}

void SpikeTrap::ActivateTrapLogics() {
    SetSpikeCollider(true);
    if (trapActivator)
        trapActivator->StartShake(kShakeStrength, kShakeSeconds, kShakeVibrato, kShakeDelay);
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("spike_end");
    if (!spike) return EndSpike();
    Tweens::LocalMoveY(*spike, upPos, timeUp)
        .SetEase(curveUp)
        .SetUpdate(true)
        .SetLink(this)
        .OnComplete([this] {
            SetSpikeCollider(false);
            if (!spike) return EndSpike();
            // With timeUp 0.3 and delayUp 0.5, the rise ends at 0.3 seconds, the descent starts at
            // 0.8 and ends at 1.4.
            Tweens::LocalMoveY(*spike, downPos.y, timeUp * 2)
                .SetDelay(delayUp)
                .SetEase(curveUp)
                .SetUpdate(true)
                .SetLink(this)
                .OnComplete([this] { EndSpike(); });
        });
}

void SpikeTrap::EndSpike() {
    // Skipping the event leaves isReady false for a single-use trap; the button is still asked to
    // check.
    if (!onlyOneUse) onEndTrapActivate.Raise(this);
    CheckButtonReady();
}

void SpikeTrap::TriggerEffect(GameObject* target) {
    if (Enemy* enemy = EnemyOf(target)) enemy->Dead();
}

void SpikeTrap::SetSpikeCollider(bool on) {
    if (spikeCollider) spikeCollider->SetEnabled(on);
}

}  // namespace br
