/*
 * Drives a press as two chained scale tweens, out and back, the second started by the first one's
 * completion. GetSettings stores the rest scale that the return aims for, so it must run before
 * the first press. Each path through MoveAxis, even with the ram missing, finishes in
 * EndTrapActivate.
 */
#include "traps/JapanPressTrap.h"

#include "enemies/Enemy.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace br {

BR_REGISTER_COMPONENT(JapanPressTrap, .fields = FieldTable::Of<JapanPressTrap>()
                                                    .Inherit<Trap>()
                                                    .Required("axisMove", &JapanPressTrap::axisMove)
                                                    .Add("posZMove", &JapanPressTrap::posZMove)
                                                    .Add("speedMove", &JapanPressTrap::speedMove)
                                                    .Add("curveMove", &JapanPressTrap::curveMove))

void JapanPressTrap::GetSettings() {
    if (axisMove) posZStart = axisMove->localScale().z;
}

void JapanPressTrap::ActivateTrapLogics() {
    MoveAxis();
}

void JapanPressTrap::MoveAxis() {
    if (!axisMove) {
        EndTrapActivate();
        return;
    }
    Tweens::ScaleZ(*axisMove, posZMove, speedMove)
        .SetEase(curveMove)
        .SetUpdate(true)
        .SetLink(this)
        .OnComplete([this] {
            // The ram may have gone during the press, so it is tested again before the return.
            if (!axisMove) return EndTrapActivate();
            // At the default 1.5 seconds the return takes 2.25, making 3.75 for the whole cycle.
            Tweens::ScaleZ(*axisMove, posZStart, speedMove * 1.5f)
                .SetEase(Ease::Linear)
                .SetUpdate(true)
                .SetLink(this)
                .OnComplete([this] { EndTrapActivate(); });
        });
}

void JapanPressTrap::TriggerEffect(GameObject* target) {
    // Leaves before the base effect, so something other than an enemy cannot use up the
    // activation's first trigger.
    if (!EnemyOf(target)) return;
    Trap::TriggerEffect(target);
    Hit(target);
}

void JapanPressTrap::Hit(GameObject* target) {
    if (Enemy* enemy = EnemyOf(target)) enemy->Dead();
}

}  // namespace br
