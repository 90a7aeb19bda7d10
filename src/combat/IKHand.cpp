/*
 * Blends the right hand and the gaze onto the shield through one shared number, handWeight. Start
 * tweens it up to 1, Relax replaces that tween with one down to 0, and OnAnimatorIK applies
 * whatever value it finds. Both tweens carry this component as their target, which is how Relax
 * can kill the first.
 */
#include "combat/IKHand.h"

#include "enemies/Enemy.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Rotation.h"

namespace br {

BR_REGISTER_COMPONENT(IKHand, .fields = FieldTable::Of<IKHand>()
                                            .Add("handWeight", &IKHand::handWeight)
                                            .Required("shield", &IKHand::shield)
                                            .Optional("anim", &IKHand::anim))

void IKHand::Start() {
    if (!anim) anim = GetComponent<Animator>();
    Tweens::To([this] { return handWeight; }, [this](float w) { handWeight = w; }, 1, kGripSeconds)
        .SetTarget(this)
        .SetLink(this);
}

void IKHand::Relax() {
    Tweens::Kill(*this);  // a shield broken within the first second stops the grip
    // The tween starts from the current weight: a grip broken at 0.4 eases from 0.4 to 0, still
    // over half a second.
    Tweens::To([this] { return handWeight; }, [this](float w) { handWeight = w; }, 0, kRelaxSeconds)
        .SetTarget(this)
        .SetLink(this);
}

void IKHand::OnAnimatorIK(int layerIndex) {
    (void)layerIndex;
    if (!shield || !anim) return;
    const Enemy* enemy = GetComponentInParent<Enemy>(true);
    const bool holding = enemy && enemy->withShield;
    if (!holding && handWeight <= 0) return;

    const glm::vec3 at = shield->transform()->position();
    anim->SetLookAtPosition(at);
    anim->SetLookAtWeight(handWeight);
    const glm::vec3 hand = anim->GetIKPosition(AvatarIKGoal::RightHand);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, handWeight);
    // A hand already on the shield, within 1e-6 units, gives no direction to turn to, so the
    // rotation goal is not written in that pass.
    if (glm::dot(at - hand, at - hand) > 1e-12f)
        anim->SetIKRotation(AvatarIKGoal::RightHand, LookRotation(at - hand, glm::vec3(0, 1, 0)));
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, handWeight);
    anim->SetIKPosition(AvatarIKGoal::RightHand, at);
}

}  // namespace br
