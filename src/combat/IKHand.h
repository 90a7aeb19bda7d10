#pragma once
// The hand that holds an enemy's shield: through the animator's IK pass it puts the right hand
// on the shield, turned towards it, and looks there. It grips over a second when the enemy
// starts; a breaking shield relaxes it over half a second (Relax), and the pass keeps running
// until the hand has let go, so the arm eases back into its animation instead of snapping.
//
// It sits on the object of the animator it drives (the animator calls it in its IK pass), below
// or on the Enemy whose withShield it reads. The animator's ikBones name the right arm.

#include "platform/anim/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;

class IKHand final : public Component, public IAnimatorIK {
    BR_TYPE(IKHand)
public:
    static constexpr float kGripSeconds = 1;
    static constexpr float kRelaxSeconds = 0.5f;

    float handWeight = 0;
    Ref<GameObject> shield;
    Ref<Animator> anim;

    void Start() override;
    void OnAnimatorIK(int layerIndex) override;
    // The shield broke: the hand lets go over kRelaxSeconds.
    void Relax();
};

}  // namespace br
