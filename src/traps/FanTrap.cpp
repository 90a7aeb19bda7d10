/*
 * Runs a timed fan and, separately, a series of hits on each enemy it catches. ActivateTrapLogics
 * starts the endless spin and the volume's slide, and StopAfterDuration ends both, sends the
 * volume home and closes the activation. TriggerEffect breaks glass at once, or claims an enemy
 * through cancelTrigger and hands it to TearApart and DelayDead. Those routines hold a Ref and
 * test it again after waiting, as the enemy may die or vanish meanwhile.
 */
#include "traps/FanTrap.h"

#include "core/AudioHandler.h"
#include "enemies/BlobLogics.h"
#include "enemies/Enemy.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Random.h"
#include "traps/BreakObject.h"
#include "traps/TrapActivator.h"

namespace br {

namespace {
// Gone from the scene, or already killed by something else while it was held.
bool Alive(const Ref<Enemy>& enemy) {
    // The Ref must be tested first, since dead can be read only from an enemy that still exists.
    return enemy && !enemy->dead;
}
}  // namespace

BR_REGISTER_COMPONENT(FanTrap,
                      .fields = FieldTable::Of<FanTrap>()
                                    .Inherit<Trap>()
                                    .Required("bodyPropeller", &FanTrap::bodyPropeller)
                                    .Required("propeller", &FanTrap::propeller)
                                    .Required("triggerTrap", &FanTrap::triggerTrap)
                                    .Optional("FX", &FanTrap::FX)
                                    .Add("timeTriggerCollMove", &FanTrap::timeTriggerCollMove)
                                    .Add("duration", &FanTrap::duration)
                                    .Add("timeRotate360", &FanTrap::timeRotate360))

void FanTrap::ActivateTrapLogics() {
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("fan_start");
    if (trapActivator) trapActivator->StartSlowmotion(0.1f, 1, true, 0);
    if (FX) FX->Play();

    // Each turn is relative to where the blades stand now, so a fan stopped mid-turn by its
    // last firing still spins whole turns.
    if (propeller) {
        const glm::vec3 euler = propeller->localEulerAngles();
        // From z = 30 the target is 390, a whole turn. The incremental loop adds another turn each
        // time and has no end of its own, so StopAfterDuration has to kill it.
        Tweens::LocalRotate(*propeller, {euler.x, euler.y, euler.z + 360}, timeRotate360,
                            RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
    // The handle is kept so that this slide alone can be stopped before the volume is sent back.
    if (triggerTrap) slide_ = Tweens::LocalMoveZ(*triggerTrap, -kTriggerRestZ, timeTriggerCollMove);

    StartRoutine(StopAfterDuration());
}

Routine FanTrap::StopAfterDuration() {
    co_await Wait::RealSeconds(duration);
    if (FX) FX->Stop();
    if (bodyPropeller) Tweens::Kill(*bodyPropeller);
    if (propeller) Tweens::Kill(*propeller);
    // Under slow motion the slide may still be running; left alone it would carry the volume
    // back out after the return.
    slide_.Kill();
    if (triggerTrap) Tweens::LocalMoveZ(*triggerTrap, kTriggerRestZ, 0.1f);
    EndTrapActivate();
}

void FanTrap::TriggerEffect(GameObject* target) {
    if (auto* glass = target ? target->GetComponentInParent<BreakObject>(true) : nullptr) {
        // Glass is handled before enemies and through Break directly, so the check in TakeHit does
        // not apply.
        glass->Break();
        return;
    }
    Enemy* enemy = EnemyOf(target);
    if (!enemy || enemy->cancelTrigger) return;
    // Marks the enemy as caught, so entering another volume, or this one again, does not start a
    // second series of hits.
    enemy->cancelTrigger = true;
    Trap::TriggerEffect(target);
    StartRoutine(TearApart(enemy));
}

Routine FanTrap::TearApart(Ref<Enemy> enemy) {
    co_await Wait::RealSeconds(kSecondsBeforeTearing);
    co_await DelayDead(enemy);
}

Routine FanTrap::DelayDead(Ref<Enemy> enemy) {
    // With maxHP 3 the hits fall at 0, 0.15 and 0.3 seconds and death at 0.45; a maxHP of 2.5 also
    // gives three hits.
    for (int i = 0; Alive(enemy) && float(i) < enemy->maxHP; ++i) {
        HitRandomPart(*enemy);
        co_await Wait::RealSeconds(kSecondsPerTear);
    }
    if (Alive(enemy)) enemy->Dead();
}

void FanTrap::HitRandomPart(Enemy& enemy) {
    BlobLogics* blob = enemy.blobLogics.get();
    if (!blob || blob->blobParts.empty()) return;
    const auto& part = blob->blobParts[Random::Range(0, int(blob->blobParts.size()))];
    // A slot whose part is gone simply wastes this hit; no other part is drawn, and DelayDead
    // still waits its interval.
    if (part.part) blob->HitPart(part.part.get(), kTearStrength);
}

}  // namespace br
