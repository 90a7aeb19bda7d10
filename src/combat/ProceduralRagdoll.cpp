#include "combat/ProceduralRagdoll.h"

#include <glm/glm.hpp>

#include "platform/object/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/Time.h"

namespace br {

const FieldTable& ProceduralRagdoll::BodyPart::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<BodyPart>().Required("rg", &BodyPart::rg).Add("force", &BodyPart::force);
    return *table;
}

BR_REGISTER_COMPONENT(ProceduralRagdoll,
                      .fields = FieldTable::Of<ProceduralRagdoll>()
                                    .Optional("render", &ProceduralRagdoll::render)
                                    .Optional("ragdoll", &ProceduralRagdoll::ragdoll)
                                    .Optional("ragdollHip", &ProceduralRagdoll::ragdollHip)
                                    .Add("partsForBalance", &ProceduralRagdoll::partsForBalance)
                                    .Required("hip", &ProceduralRagdoll::hip)
                                    .Add("tryToStand", &ProceduralRagdoll::tryToStand)
                                    .Add("breakBalanceMagnitude",
                                         &ProceduralRagdoll::breakBalanceMagnitude)
                                    .Add("balance", &ProceduralRagdoll::balance)
                                    .Add("destoroyed", &ProceduralRagdoll::destoroyed))

void ProceduralRagdoll::Balance() {
    if (destoroyed) return;
    if (balance)
        for (const BodyPart& part : partsForBalance)
            if (part.rg) part.rg->AddForce(glm::vec3(0, 1, 0) * part.force);
    if (hip) {
        const glm::vec3 v = hip->velocity();
        if (glm::dot(v, v) > breakBalanceMagnitude) resetBalanceTime = kStandUpSeconds;
    }
    if (tryToStand && resetBalanceTime > 0) {
        resetBalanceTime -= Time::fixedDeltaTime;
        if (resetBalanceTime <= 0) balance = true;
    }
}

}  // namespace br
