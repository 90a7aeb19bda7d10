/*
 * Plays a swing as two chained turns whose angles come from the derived class through SideSwing.
 * RotateAxis starts the first turn, its completion starts the second, and that one's completion
 * ends the activation. TriggerEffect runs the base effect, then the kill, then the slow motion.
 */
#include "traps/SwingingTrap.h"

#include "core/User.h"
#include "enemies/Enemy.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(SwingingTrap, .fields = FieldTable::Of<SwingingTrap>()
                                                  .Inherit<Trap>()
                                                  .Required("axisRotate", &SwingingTrap::axisRotate)
                                                  .Add("speedRotate", &SwingingTrap::speedRotate)
                                                  .Add("curveRotate", &SwingingTrap::curveRotate))

void SwingingTrap::ActivateTrapLogics() {
    RotateAxis();
}

void SwingingTrap::RotateAxis() {
    // Read once and captured by value, so both halves use the same pair even if the side changes
    // mid-swing.
    const Swing swing = SideSwing();
    TurnAxis(swing.first, speedRotate, curveRotate, [this, swing] {
        // At the default 1.5 seconds this half takes 2.25, so the whole swing lasts 3.75.
        TurnAxis(swing.second, speedRotate * 1.5f, Ease::Linear, [this] { EndTrapActivate(); });
    });
}

// Each half starts from the angles the engine reports at that moment, so a swing that does
// not come back to its rest pose starts the next firing from where it stopped.
void SwingingTrap::TurnAxis(float degrees, float seconds, Ease ease, std::function<void()> then) {
    if (!axisRotate) {
        Log::Line("trap {}: its swinging part is gone", name());
        // Continuing the chain at once still brings a trap without its part to EndTrapActivate.
        then();
        return;
    }
    glm::vec3 euler = axisRotate->localEulerAngles();
    euler.x += degrees;
    Tweens::LocalRotate(*axisRotate, euler, seconds, RotateMode::Fast)
        .SetEase(ease)
        .SetLink(this)
        .OnComplete(std::move(then));
}

void SwingingTrap::TriggerEffect(GameObject* target) {
    // Other objects leave here, so they cause neither the first-trigger event nor slow motion.
    if (!EnemyOf(target)) return;
    Trap::TriggerEffect(target);
    Hit(target);
    if (User::instance)
        User::instance->Slowmotion(kSlowmotionValue, kSlowmotionSeconds, true, 0, false);
}

void SwingingTrap::Hit(GameObject* target) {
    if (Enemy* enemy = EnemyOf(target)) enemy->Dead();
}

}  // namespace br
