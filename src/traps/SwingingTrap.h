#pragma once
// What the knife, the axe and the hammer share: a part (`axisRotate`) that swings about its
// local x axis in two halves, the first over `speedRotate` seconds with `curveRotate`, the
// second half as long again and a half, linear, both on game time so slow motion slows them.
// Each kind says which way its halves turn for its side; an enemy its volumes meet dies, and
// each kill slows the game down.

#include <functional>

#include "platform/object/Ref.h"
#include "platform/tween/Ease.h"
#include "traps/Trap.h"

namespace br {

class Transform;

class SwingingTrap : public Trap {
    BR_TYPE(SwingingTrap)
public:
    // The turns about x of the two halves, in degrees.
    struct Swing {
        float first;
        float second;
    };

    static constexpr float kSlowmotionValue = 0.2f;
    static constexpr float kSlowmotionSeconds = 1.5f;

    Ref<Transform> axisRotate;
    float speedRotate = 1.5f;  // seconds of the first half
    Ease curveRotate = Ease::Linear;

    void GetSettings() override {}
    void ActivateTrapLogics() override;
    void TriggerEffect(GameObject* target) override;

    void RotateAxis();
    void Hit(GameObject* target);

protected:
    virtual Swing SideSwing() const = 0;

private:
    void TurnAxis(float degrees, float seconds, Ease ease, std::function<void()> then);
};

}  // namespace br
