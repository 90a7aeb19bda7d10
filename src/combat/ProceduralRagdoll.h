#pragma once
// Keeps an active ragdoll upright: every physics step it pushes chosen body parts upwards.
// A hard knock (the hip moving faster than a threshold) starts a 3 s wait, restarted by every
// further knock; with tryToStand, the end of the wait turns the pushes on again, so a body
// knocked over gets back up once the knocks stop. Nothing turns the pushes off: a body that
// starts without them stands up 3 s after its first knock.
//
// A ragdoll built from a model file gets its bodies only when its Ragdoll prepares them, after
// the content file is read, so content names those bodies by bone instead: `hipBone` and each
// part's `bone` are looked up among the bodies of the Ragdoll on this object when it starts.
// A body already pointed at is kept.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class FieldTable;
class Ragdoll;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;

class ProceduralRagdoll final : public Component {
    BR_TYPE(ProceduralRagdoll)
public:
    static constexpr float kStandUpSeconds = 3;

    struct BodyPart {
        Ref<Rigidbody> rg;
        float force = 0;   // upward, every physics step
        std::string bone;  // names rg among the ragdoll's bodies
        static const FieldTable& Fields();
    };

    Ref<SkinnedMeshRenderer> render;
    Ref<Transform> ragdoll;
    Ref<Transform> ragdollHip;
    std::vector<BodyPart> partsForBalance;
    Ref<Rigidbody> hip;
    std::string hipBone;  // names hip among the ragdoll's bodies
    bool tryToStand = false;
    float breakBalanceMagnitude = 0;  // squared hip speed that counts as a knock
    bool balance = true;
    bool destoroyed = false;
    float resetBalanceTime = 0;

    void Start() override;
    void FixedUpdate() override { Balance(); }
    void Balance();

private:
    void FindBodies();
};

}  // namespace br
