#pragma once
// Keeps an active ragdoll upright: every physics step it pushes chosen body parts upwards.
// A hard knock (the hip moving faster than a threshold) starts a 3 s wait, restarted by every
// further knock; with tryToStand, the end of the wait turns the pushes on again, so a body
// knocked over gets back up once the knocks stop. Nothing turns the pushes off: a body that
// starts without them stands up 3 s after its first knock.

#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class FieldTable;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;

class ProceduralRagdoll final : public Component {
    BR_TYPE(ProceduralRagdoll)
public:
    static constexpr float kStandUpSeconds = 3;

    struct BodyPart {
        Ref<Rigidbody> rg;
        float force = 0;  // upward, every physics step
        static const FieldTable& Fields();
    };

    Ref<SkinnedMeshRenderer> render;
    Ref<Transform> ragdoll;
    Ref<Transform> ragdollHip;
    std::vector<BodyPart> partsForBalance;
    Ref<Rigidbody> hip;
    bool tryToStand = false;
    float breakBalanceMagnitude = 0;  // squared hip speed that counts as a knock
    bool balance = true;
    bool destoroyed = false;
    float resetBalanceTime = 0;

    void FixedUpdate() override { Balance(); }
    void Balance();
};

}  // namespace br
