#pragma once
// A press at the arena's edge: its ram (`axisMove`) stretches along its local z scale across
// the path to `posZMove` and pulls back to where it rested, on real time, so slow motion
// neither slows nor lengthens it. An enemy its volumes meet dies.

#include "platform/object/Ref.h"
#include "platform/tween/Ease.h"
#include "traps/Trap.h"

namespace br {

class Transform;

class JapanPressTrap final : public Trap {
    BR_TYPE(JapanPressTrap)
public:
    Ref<Transform> axisMove;
    float posZMove = 0.45f;  // local z scale at full press
    float posZStart = 0;     // local z scale at rest, captured at set-up
    float speedMove = 1.5f;  // seconds of the press; the return takes half as long again
    Ease curveMove = Ease::Linear;

    void GetSettings() override;
    void ActivateTrapLogics() override;
    void TriggerEffect(GameObject* target) override;

    void MoveAxis();
    void Hit(GameObject* target);
};

}  // namespace br
