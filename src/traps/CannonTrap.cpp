/*
 * Fires one physics ball per activation, plays the effects and reports the end of the shot when
 * the barrel has recoiled. ActivateTrapLogics calls FireShell and then Recoil, which leads to
 * EndShot whether or not there is a barrel. The ball's life runs on its own timer and does not
 * hold up the trap. Kills come separately through TriggerEffect.
 */
#include "traps/CannonTrap.h"

#include <optional>
#include <string>

#include "combat/ExplosionShell.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"
#include "platform/util/Rotation.h"
#include "traps/TrapActivator.h"

namespace br {

BR_REGISTER_COMPONENT(
    CannonTrap,
    .fields = FieldTable::Of<CannonTrap>()
                  .Inherit<Trap>()
                  .Add("typeShell", &CannonTrap::typeShell)
                  .Add("shell", &CannonTrap::shell)
                  .Required("shellPos", &CannonTrap::shellPos)
                  .Required("cannon", &CannonTrap::cannon)
                  .Optional("fireFX", &CannonTrap::fireFX)
                  .Add("power", &CannonTrap::power)
                  .Check("shell", [](const CannonTrap& c) -> std::optional<std::string> {
                      // The order matters: the template and its root must exist before the root's
                      // components can be looked up, here and in the next check.
                      if (!c.shell || !c.shell->root() ||
                          !c.shell->root()->GetComponent<Rigidbody>())
                          return "a template of the ball with a Rigidbody at its root";
                      if (c.typeShell == CannonTrap::TypeShell::Explossion &&
                          !c.shell->root()->GetComponentInChildren<ExplosionShell>(true))
                          return "an Explossion cannon's ball carrying an ExplosionShell";
                      return std::nullopt;
                  }))

namespace {
constexpr float kSpinTorque = -1500;
}

void CannonTrap::ActivateTrapLogics() {
    if (typeShell != TypeShell::Explossion && User::instance)
        User::instance->Slowmotion(0.2f, 1.5f, true, 0, false);
    if (trapActivator) trapActivator->StartShake(0.15f, 0.3f, 10, 0.05f);
    // Without a template or muzzle no ball is made, but the recoil below still runs, so the trap
    // still reaches its end.
    if (shell && shellPos) FireShell();
    if (fireFX) fireFX->Play();
    Recoil();
}

void CannonTrap::FireShell() {
    GameObject* ball = Instantiate(*shell, shellPos->position(), Euler(-90, 0, 180));
    const glm::vec3 forward = transform()->forward();
    auto* body = ball->GetComponent<Rigidbody>();
    if (BR_ASSERT(body, "the ball's template was checked for its body at load")) {
        // The sign of forward.x mirrors the spin with the cannon's facing: x = 1 gives -1500, x =
        // -1 gives 1500, and x = 0 gives no spin.
        body->AddTorque({0, 0, forward.x * kSpinTorque});
        body->SetVelocity(forward * float(power));
    }
    if (typeShell == TypeShell::Explossion && !ball->GetComponentInChildren<ExplosionShell>())
        Log::Warning("cannon {}: an Explossion cannon's ball \"{}\" carries no ExplosionShell",
                     gameObject()->name, ball->name);

    // A ball that rolled off the stage would otherwise keep the physics busy for the rest of
    // the level; it shrinks away first so it never just blinks out.
    Tweens::Scale(*ball->transform(), 0.0f, kShellShrinkSeconds)
        .SetDelay(kShellLifetime - kShellShrinkSeconds);
    // With 6 and 0.3 seconds, the shrink starts at 5.7 and finishes as the ball is destroyed.
    Destroy(ball, kShellLifetime);
}

void CannonTrap::Recoil() {
    if (!cannon) return EndShot();
    // Two yoyo loops tip the barrel and bring it back, 0.4 seconds each, so EndShot comes after
    // 0.8 seconds of tween time.
    Tweens::LocalRotate(*cannon, {-15, 0, 0}, 0.4f)
        .SetLoops(2, LoopType::Yoyo)
        .SetLink(this)
        .OnComplete([this] { EndShot(); });
}

void CannonTrap::EndShot() {
    // Raised before the button check, because the listener in Trap::OnEnable is what sets isReady
    // again.
    if (!onlyOneUse) onEndTrapActivate.Raise(this);
    CheckButtonReady();
}

void CannonTrap::TriggerEffect(GameObject* target) {
    // The base effect is not called, so a cannon's kill neither raises onFirstTriggerEffect nor
    // sets isTrigger.
    if (Enemy* enemy = EnemyOf(target)) enemy->Dead();
}

}  // namespace br
